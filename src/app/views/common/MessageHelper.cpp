/*
 * Builds the rich-text questions asked before an item is destroyed, dropped or decomposed, and
 * puts two message boxes on screen. The four text makers all go through confirmation, which joins
 * coloured runs and leaves showing the result to the caller. showDayPrompt and buyLessResDialog
 * instead fill a messageBoxInfo and hand it to showOnTopLayer, with the caller's plain callbacks
 * adapted by ignoringReply. The first shows text, the second a panel taken out of a loaded layout
 * and filled in here. Neither waits for an answer: the callbacks carry the rest of the flow.
 */
#include "src/app/views/common/MessageHelper.h"

#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/MessageBoxView.h"

using engine::Node;
using engine::RefPtr;

namespace {
constexpr const char* kRunOpen = "<font size='20' color='0xFFFFE8AB'>";
constexpr const char* kRunClose = "</font>";
constexpr const char* kBreak = "</br>";

std::string run(const std::string& text)
{
    return kRunOpen + text + kRunClose;
}

std::string confirmation(const char* lead, const std::string& itemName, int quality, const char* warning,
                         const char* question)
{
    // The colour table is read one past the item's quality, so quality 2 takes entry 3. A quality
    // without an entry falls back to opaque white.
    const engine::Color4B colour = EquipColor::at(quality + 1).value_or(engine::Color4B{255, 255, 255, 255});
    std::string text = run(lead);
    // The name is the one part that comes from data, so it is escaped; a "<" in it would otherwise
    // be read as markup. The other runs are literals of this file.
    text += "<font size='20' color='" + c4bToHexStr(colour) + "'>" + escapeRichText(itemName) + kRunClose;
    text += kBreak;
    // A null warning drops its line break as well, so the plain texts have two lines and the hero
    // stone text has three.
    if (warning) text += run(warning) + kBreak;
    return text + run(question);
}

// Row of the missing-resources dialog.
constexpr float kFirstSpace = 4;
// Wider than the first space because it has to part a picture from the amount label of the entry
// before it.
constexpr float kNextSpace = 30;
constexpr float kPictureScale = 0.8f;
constexpr float kPictureGap = 8;
} // namespace

std::string MessageHelper::makeDestroyItemTipRichText(const std::string& itemName, int quality)
{
    return confirmation("当前销毁的物品是：", itemName, quality, nullptr, "是否确定销毁？");
}

std::string MessageHelper::makeDropItemTipRichText(const std::string& itemName, int quality)
{
    return confirmation("当前丢弃的物品是：", itemName, quality, nullptr, "是否确定丢弃？");
}

std::string MessageHelper::makeDecomposeItemTipRichText(const std::string& itemName, int quality)
{
    return confirmation("当前分解的物品是：", itemName, quality, nullptr, "是否确定分解？");
}

std::string MessageHelper::makeDecomposeHeroStoneTipRichText(const std::string& itemName, int quality)
{
    return confirmation("当前分解的物品是：", itemName, quality, "（该英雄尚未招募，建议不要分解）",
                        "是否确定分解？");
}

namespace {
void showOnTopLayer(messageBoxInfo info)
{
    // The UI root's top layer is where boxes without a parent go.
    MessageBoxView::showMessageBoxView(std::move(info));
}

std::function<void(const MessageBoxReply&)> ignoringReply(std::function<void()> fn)
{
    // An empty callback stays empty instead of being wrapped. The wrapper would count as a set
    // function, and calling the empty one inside it would throw std::bad_function_call.
    if (!fn) return nullptr;
    return [fn = std::move(fn)](const MessageBoxReply&) { fn(); };
}
} // namespace

bool MessageHelper::showDayPrompt(const std::string& promptKey, const std::string& text,
                                  std::function<void()> onConfirm, std::function<void()> onCancel)
{
    // The record is a date string, so a prompt silenced yesterday no longer equals today's text
    // and is asked again without anything being cleared. When the dates match, neither callback
    // runs; the return value alone tells the caller to go on.
    const std::string stored =
        engine::UserDefault::getInstance().getStringForKey(DayPrompt::storeKey(promptKey));
    if (stored == DayPrompt::today()) return false;
    messageBoxInfo info;
    info.text = text;
    // Nothing here writes the day record; the key travels with the box.
    info.promptKey = promptKey;
    info.buttonsInfo = {{"取  消", ignoringReply(std::move(onCancel))},
                        {"确  定", ignoringReply(std::move(onConfirm))}};
    showOnTopLayer(std::move(info));
    return true;
}

void MessageHelper::buyLessResDialog(long long ingots, const std::vector<std::pair<int, long long>>& missing,
                                     std::function<void()> onConfirm)
{
    auto loaded = engine::LayoutLoader::createNode("equip_dlg_noResStrengthen.csb");
    // The reference is taken before the panel leaves its loaded root, since detaching it could
    // otherwise release it. It then lives on in the box's info as the content panel.
    RefPtr<Node> layout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!layout) return; // nothing to draw the dialog with
    layout->removeFromParent(false);

    auto* info1 = engine::seekChild<engine::ui::Text>(layout.get(), "info_1");
    auto* info2 = engine::seekChild<engine::ui::Text>(layout.get(), "info_2");
    auto* info3 = engine::seekChild<engine::ui::Text>(layout.get(), "info_3");
    if (info2 && info3) {
        // The three texts form one sentence, so each starts where the one before ends. The amount
        // has to be set before its width is read: with info_1 at 10 and 100 wide, info_2 goes to
        // 110, and if it measures 40, info_3 goes to 150.
        info2->setString(" " + game_convertCount(ingots) + " ");
        if (info1) info2->setPositionX(info1->getPositionX() + info1->getContentSize().width);
        info3->setPositionX(info2->getPositionX() + info2->getContentSize().width);
    }

    if (Node* row = engine::seekChild(layout.get(), "res")) {
        float x = 0;
        bool first = true;
        for (const auto& [itemID, amount] : missing) {
            // x is the running right edge of the row. For a first picture 100 wide, x starts at 4,
            // the centre lands at 44, the label at 44 + 40 + 8 = 92; a label 50 wide ends at 142,
            // and the next entry begins at 172.
            x += first ? kFirstSpace : kNextSpace;
            first = false;
            const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
            auto picture = item ? engine::ui::Sprite::createWithSpriteFrameName(
                                      Widget_ItemIcon::getEquipIconTexturePath(item->getPicID()))
                                : nullptr;
            if (!item) engine::logWarn("buyLessResDialog: item ", itemID, " is not in the item table; left out");
            if (!picture) continue; // the entry keeps only its space
            // Half of the width as drawn: the content size is unscaled, and the picture is
            // anchored at its centre.
            const float half = picture->getContentSize().width * kPictureScale / 2;
            picture->setAnchorPoint({0.5f, 0.5f});
            x += half;
            picture->setPosition(x, 0);
            picture->setScale(kPictureScale);
            row->addChild(picture.get());
            x += half + kPictureGap;
            auto label =
                engine::ui::Label::createWithTTF(" X" + game_convertCount(amount), "fonts/msyh.ttf", 18);
            label->setTextColor({230, 211, 180, 255});
            label->setAnchorPoint({0, 0.5f});
            label->setPosition(x, 0);
            row->addChild(label.get());
            x += label->getContentSize().width;
        }
        if (Node* parent = row->getParent()) {
            // By now x is the full width of the row, so this centring has to follow the loop. In a
            // parent 400 wide, a row of 142 starts at 200 - 71 = 129.
            const engine::Size p = parent->getContentSize();
            row->setPosition(p.width / 2 - x / 2, p.height / 2);
        }
    }

    messageBoxInfo info;
    info.externalContentPanel = layout;
    // Cancel has no handler of its own; onConfirm may be empty too.
    info.buttonsInfo = {{"取  消", nullptr}, {"确  定", ignoringReply(std::move(onConfirm))}};
    showOnTopLayer(std::move(info));
}
