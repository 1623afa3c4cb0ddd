#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <memory>

namespace tour {

namespace {
// The text a label of the view shows; "" when it is not shown.
std::string textIn(const std::string& view, const std::string& name)
{
    auto* text = dynamic_cast<engine::ui::Text*>(findVisible(name, findVisible(view)));
    return text ? text->getString() : "";
}
} // namespace

// The material gift bag of the entry, put off for the day; the recharge panel from the
// HUD's recharge button, with the server's products and the player's VIP progress; the
// first-recharge, VIP and level-pack windows from their buttons; each closed again.
void addRechargeSteps(std::vector<TourStep>& steps)
{
    // The material gift bag the backend offers at every entry, put off for the day.
    steps.push_back({"material gift bag",
                     [] { return findVisible("btn_close", findVisible("Widget_MaterialGiftBag")) != nullptr; },
                     [] {
                         tapNamedIn("CheckBox_Prompt", "Widget_MaterialGiftBag");
                         tapNamedIn("btn_close", "Widget_MaterialGiftBag");
                     }});
    auto opened = std::make_shared<bool>(false);
    steps.push_back({"recharge",
                     [opened] {
                         if (!*opened && shown("Button_recharge") && !shown("RechargeView"))
                             *opened = tapNamed("Button_recharge");
                         // The products and the change record have come.
                         return !textIn("RechargeView", "text_ybNum").empty() &&
                                textIn("RechargeView", "text_needRecharge") != "再充值200元可成为";
                     },
                     [] { tapNamedIn("Button_close", "RechargeView"); }});
    auto firstOpened = std::make_shared<bool>(false);
    steps.push_back({"first recharge",
                     [firstOpened] {
                         if (!*firstOpened && !shown("RechargeView") && shown("btn_sc"))
                             *firstOpened = tapNamed("btn_sc");
                         return findVisible("btn_cz", findVisible("FirstRechargeView")) ||
                                findVisible("btn_lq", findVisible("FirstRechargeView"));
                     },
                     [] { tapNamedIn("btn_close", "FirstRechargeView"); }});
    auto vipOpened = std::make_shared<bool>(false);
    steps.push_back({"vip",
                     [vipOpened] {
                         if (!*vipOpened && !shown("FirstRechargeView") && shown("btn_vip"))
                             *vipOpened = tapNamed("btn_vip");
                         // The rows and the first change record have come.
                         return !textIn("VipView", "Text_1").empty() && findVisible("img_quality", findVisible("VipView"));
                     },
                     [] { tapNamedIn("btn_close", "VipView"); }});
    // The level packs from the reward group's button, the second tab picked.
    auto packsOpened = std::make_shared<bool>(false);
    steps.push_back({"level packs",
                     [packsOpened] {
                         if (!*packsOpened && !shown("VipView") && shown("LevelBuy"))
                             *packsOpened = tapNamed("LevelBuy");
                         return !textIn("Widget_LevelBuy", "texlAtlas_price").empty();
                     },
                     [] { tapNamedIn("btn_close", "Widget_LevelBuy"); }});
}

} // namespace tour
