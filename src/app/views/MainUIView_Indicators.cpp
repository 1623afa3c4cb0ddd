// The in-game screen's auto-fight and path-finding indicators, and the fly shoe that
// the path-finding one offers.
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/PanelID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/MainView_HotPoint.h"
#include "src/app/views/common/FloatDialog.h"

using engine::Node;
using engine::RefPtr;

namespace {

// Counts from 0 to this offer VIP 1's unlimited shoes.
constexpr long long kFewShoes = 10;

// A sprite of the frame, or of the image file of that name when no loaded list holds it.
RefPtr<engine::ui::Sprite> frameOrFile(const std::string& name)
{
    // The frame list is asked first, so a name it lacks goes straight to the image file. A frame
    // that fails to become a sprite takes the same way out.
    if (engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(name))
        if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName(name)) return sprite;
    return engine::ui::Sprite::create(name);
}

// A message of another type reads as switched off, so both state handlers then take their
// indicator down.
bool switchedOn(tolv::MsgObject* msg)
{
    auto* state = tolv::msgCast<tolv::LM_AutoStateUpdate>(msg);
    return state && state->getIsSwitchOn();
}

// The path-finding indicator: shows the fly-shoe count the main scene hands it.
class AutoPathFindingNode : public Node, public ModuleInfoWidget {
public:
    // Set by the screen when the main view exists, and empty otherwise, which is why it is tested
    // at each tap.
    std::function<void()> onTap;

    // Must be called with a loaded layout before the first changeModule, which searches it for the
    // parts to fill.
    void setLayout(RefPtr<Node> layout)
    {
        layout_ = std::move(layout);
        addChild(layout_.get());
    }

    // Redraws the indicator from a fly-shoe record; one without a numeric count leaves it
    // unchanged. A count of 5 shows "X 5" with itm0001.png, while a negative count hides the
    // number and shows itm0002.png.
    void changeModule(const nlohmann::json& info) override
    {
        if (!info.is_object() || !info.contains("count") || !info["count"].is_number()) return;
        const long long count = info["count"].get<long long>();
        if (auto* text = engine::seekChild<engine::ui::Text>(layout_.get(), "count")) {
            text->setVisible(count >= 0);
            if (count >= 0) text->setString("X " + std::to_string(count));
        }
        if (Node* icon = engine::seekChild(layout_.get(), "icon")) {
            // Each record adds a new shoe picture, so the previous one is cleared first or they
            // would pile up.
            icon->removeAllChildren();
            auto shoe = frameOrFile(count < 0 ? "itm0002.png" : "itm0001.png");
            shoe->setName("shoe");
            icon->addChild(shoe.get());
        }
        if (auto* panel = engine::seekChild<engine::ui::Widget>(layout_.get(), "touchPanel")) {
            // Touch is enabled here, so the indicator answers taps only once a usable record has
            // arrived.
            panel->setTouchEnabled(true);
            panel->addClickEventListener([this](engine::Ref*) {
                if (onTap) onTap();
            });
        }
    }
    std::string typeName() const override { return "AutoPathFindingNode"; }

private:
    RefPtr<Node> layout_;
};

// The centre of the visible area across, at a fixed height. The origin is added because the
// visible area need not start at 0: an origin of 20 and a width of 960 give 500.
engine::Vec2 indicatorPlace()
{
    auto* director = engine::Director::getInstance();
    return {director->getVisibleOrigin().x + director->getVisibleSize().width / 2, MainUIView::kIndicatorY};
}

// Loops "animation0" of the layout's timeline on the node. The timeline is attached before it is
// played, and a layout without one just stays still.
void playLooping(Node* node, const char* layout)
{
    if (auto timeline = engine::LayoutLoader::createTimeline(layout)) {
        node->runAction(timeline.get());
        timeline->play("animation0", true);
    }
}

} // namespace

// The stored node doubles as the state: set means showing. Repeated "on" messages therefore add
// nothing, and "off" clears it so that the next "on" can build a new one.
void MainUIView::onAutoFightingStateUpdate(tolv::MsgObject* msg)
{
    if (!switchedOn(msg)) {
        if (autoFightAnimationNode) autoFightAnimationNode->removeFromParent();
        autoFightAnimationNode = nullptr;
        return;
    }
    if (autoFightAnimationNode) return;
    RefPtr<Node> node = engine::LayoutLoader::createNode(kAutoFightLayout);
    if (!node) return;
    node->setPosition(indicatorPlace());
    // Order -1 draws the indicator behind the screen's children of order 0.
    addChild(node.get(), -1);
    playLooping(node.get(), kAutoFightLayout);
    autoFightAnimationNode = node;
}

// Works like the auto-fight indicator, with a fly-shoe count and a tap added. Without a main view
// the indicator still appears, but has neither.
void MainUIView::onPathFindingStateUpdate(tolv::MsgObject* msg)
{
    if (!switchedOn(msg)) {
        if (autoPathFindAnimationNode) autoPathFindAnimationNode->removeFromParent();
        autoPathFindAnimationNode = nullptr;
        return;
    }
    if (autoPathFindAnimationNode) return;
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kAutoPathFindLayout);
    if (!layout) return;
    auto node = engine::makeRef<AutoPathFindingNode>();
    node->setName("autoPathFinding");
    node->setLayout(layout);
    node->setPosition(indicatorPlace());
    addChild(node.get(), -1);
    if (MainView* main = MainView::getInstance()) {
        node->onTap = [this] { onFlyingShoesTapped(); };
        // The record already held fills the indicator at once. A fresh one is then requested, and
        // the node is registered with the main view to be given later records.
        if (const nlohmann::json* record = main->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES))
            node->changeModule(*record);
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_FLYINGSHOES, MODULE_FLYINGSHOES_FUNCTION::SEND_QUERYINFO,
                                 nlohmann::json::object());
        main->addModuleWidget(ModuleID::MODULE_ID_FLYINGSHOES, node.get());
    }
    // The timeline belongs to the loaded layout, so it runs on that and not on the node wrapped
    // around it.
    playLooping(layout.get(), kAutoPathFindLayout);
    autoPathFindAnimationNode = node;
}

// Uses a shoe first, then decides from the main view's record whether to offer the upgrade. A
// missing or unreadable count stops only the offer.
void MainUIView::onFlyingShoesTapped()
{
    if (tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance()) player->usingFlyingShoes();
    MainView* main = MainView::getInstance();
    const nlohmann::json* record = main ? main->getModuleInfo(ModuleID::MODULE_ID_FLYINGSHOES) : nullptr;
    if (!record || !record->is_object() || !record->contains("count") || !(*record)["count"].is_number())
        return;
    const long long count = (*record)["count"].get<long long>();
    // The offer appears for counts 0 to 10: at 11 there are enough shoes, and a negative count is
    // excluded.
    if (count < 0 || count > kFewShoes || hasOpenFloatDlg_flyShoes) return;
    // Set before the dialog opens, so further taps while it is set do not open another.
    hasOpenFloatDlg_flyShoes = true;
    FloatDialogInfo info;
    info.titles = {{"您的小飞鞋即将用完，升级到", {255, 255, 255, 255}},
                   {"VIP1", {255, 168, 0, 255}},
                   {"即可无限次使用，是否前往升级？", {255, 255, 255, 255}}};
    // The first button's action is empty because the flag set above already holds back the next
    // offer. The second opens the recharge panel.
    info.buttons = {{"不再提示", [] {}},
                    {"前往升级", [this] { doAction_gotoView(PanelID::RechargePanel, nullptr, true); }}};
    info.pos = engine::Vec2{-83, 159};
    FloatDialog::showFloatDialog(std::move(info));
}
