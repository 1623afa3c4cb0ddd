// Observing a cast member on the real client against the real backend: "观察" from the
// action menu of his world line opens his equipment with the suit of his job, his
// mounted gems arrive, and each gem tap opens exactly one detail pop-up of that gem.
#include "core/game/ItemInfo.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"
#include "support/GameScenario.h"

namespace {

class Observe : public testsupport::GameScenario {
protected:
    PlayerEquipInfoView* view()
    {
        auto* ui = UIRootView::getInstance();
        return ui ? dynamic_cast<PlayerEquipInfoView*>(ui->getChildByTag(UIRootChildTag::playerEquipInfoViewTag))
                  : nullptr;
    }
    static engine::Node* gemIn(PlayerEquipInfoView* v, int slot)
    {
        engine::Node* bg = engine::childOf(v->getSlot(slot), "gem_bg");
        return bg && engine::childOf(bg, "gem") ? bg : nullptr;
    }
    // Pop-ups of the view: its children built from the detail layout.
    static int popups(PlayerEquipInfoView* v)
    {
        int n = 0;
        for (const auto& child : v->getChildren()) n += engine::childOf(child.get(), "Image_1") != nullptr;
        return n;
    }
};

TEST_F(Observe, ACastMemberFromTheActionMenuWithOnePopupPerGemTap)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("ChatMsgView")) << tree();
    tap("ChatMsgView", "Panel_3");
    auto* chat = dynamic_cast<ChatView*>(UIRootView::getInstance()->getChatView());
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(waitFor([chat] { return chat->isVisible() && chat->lineCount(2) > 0; })) << tree();
    const std::string castName = chat->line(2, 0)->getMsgSender();
    engine::Node* name = tour::findVisible("lab_name", chat->listView(1));
    ASSERT_NE(name, nullptr) << tree();
    tour::tapNode(name);
    ASSERT_TRUE(waitFor("Dlg_SNS_Action")) << tree();
    tap("Dlg_SNS_Action", "Button_gc");
    ASSERT_TRUE(waitFor([this] { return view() != nullptr; })) << tree();
    PlayerEquipInfoView* v = view();
    EXPECT_EQ(v->getMessage()->getName(), castName);
    EXPECT_EQ(textOf("PlayerEquipInfoView", "Text_name"), castName);

    // Dressed in twelve pieces, eight of them the suit of his job, all glowing.
    int worn = 0, glowing = 0;
    for (int slot = 1; slot <= PlayerEquipInfoView::kSlots; ++slot) {
        worn += v->getEquipInfoWithPos(slot - 1) != nullptr;
        glowing += engine::childOf(v->getSlot(slot), "suit_glow") != nullptr;
    }
    EXPECT_EQ(worn, 12);
    EXPECT_EQ(glowing, 8);

    // His four gems; each tap opens one pop-up of the tapped gem, replacing the last.
    ASSERT_TRUE(waitFor([&] {
        int gems = 0;
        for (int slot = 1; slot <= PlayerEquipInfoView::kSlots; ++slot) gems += gemIn(v, slot) != nullptr;
        return gems == 4;
    })) << tree();
    for (int slot = 1; slot <= 4; ++slot) {
        engine::Node* before = v->getDetailPopup();
        tour::tapNode(gemIn(v, slot));
        ASSERT_TRUE(waitFor([&] { return v->getDetailPopup() && v->getDetailPopup() != before; })) << slot;
        advance(0.5);
        EXPECT_EQ(popups(v), 1) << slot;
        auto* bound = engine::seekChild<engine::ui::Text>(v->getDetailPopup(), "Text_IsBinding");
        ASSERT_NE(bound, nullptr);
        // The helmet's gem (slot 1) is the bound one.
        EXPECT_EQ(bound->getString(), slot == 1 ? "已绑定" : "未绑定") << slot;
    }

    tap("PlayerEquipInfoView", "Button_1");
    EXPECT_TRUE(waitFor([this] { return view() == nullptr; }));
}

} // namespace
