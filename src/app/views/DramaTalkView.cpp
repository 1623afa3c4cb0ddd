/*
 * Turns a hint string into dialogue pages and shows them one at a time. Entering binds the
 * layout's nodes, parses the hint and shows the first page; a tap or the next button then moves
 * the 1-based page index on and refills the same nodes. After the last page, or on skip, the
 * transaction is answered and the view removes itself, with one flag guarding both ways out.
 */
#include "src/app/views/DramaTalkView.h"

#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/views/Game_Common.h"
#include "src/app/Game_Helper.h"

#include <charconv>

using engine::Node;
using engine::RefPtr;

namespace {
// The whole text must be one number that fits an int: "12" gives 12, while "", "12a" and
// "99999999999" give none.
std::optional<int> parseInt(const std::string& text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Icon 0 stands for the player, whose picture is chosen by sex and career: sex 1 and career 2 give
// "1_2.png". With no player model both fall back to 0.
std::string portraitFile(int iconID)
{
    if (iconID != 0) return "image/ui/NpcIcon/" + std::to_string(iconID) + ".png";
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    int sex = player ? player->getSex() : 0, career = player ? player->getCareer() : 0;
    return "image/ui/NpcIcon/" + std::to_string(sex) + "_" + std::to_string(career) + ".png";
}
} // namespace

RefPtr<DramaTalkView> DramaTalkView::create(long long transactionID, const std::string& hint)
{
    return engine::createNode<DramaTalkView>(transactionID, hint);
}

bool DramaTalkView::init(long long id, const std::string& hint)
{
    if (!Layer::init()) return false;
    setName("DramaTalkView");
    transactionID = id;
    dramaInfoStr = hint;
    return true;
}

std::vector<DramaTalkView::Page> DramaTalkView::parsePages(const std::string& hint)
{
    std::vector<Page> pages;
    for (const std::string& piece : stringSplit(hint, "|")) {
        // The separators cannot be part of a page's text: "A:5:Hi" makes a page, but "A:5:Hi: you"
        // has four fields and is dropped.
        std::vector<std::string> fields = stringSplit(piece, ":");
        if (fields.size() != 3) continue;
        pages.push_back({fields[0], parseInt(fields[1]), fields[2]});
    }
    return pages;
}

void DramaTalkView::onEnter()
{
    Layer::onEnter();
    if (RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout)) {
        layout->setContentSize(engine::Director::getInstance()->getVisibleSize());
        engine::relayout(layout.get());
        addChild(layout.get());
        if (Node* bg = engine::childOf(layout.get(), "bg_1")) {
            contentNode = engine::childOf(bg, "node");
            talkerNameText = engine::childOf<engine::ui::Text>(bg, "Text_1");
            contentPanel = engine::childOf(bg, "Panel_1");
            if (auto* skip = engine::childOf<engine::ui::Button>(bg, "Button_1"))
                skip->addClickEventListener([this](engine::Ref*) { onSkip(); });
            if (auto* next = engine::childOf<engine::ui::Button>(bg, "Button_2"))
                next->addClickEventListener([this](engine::Ref*) { onNextTalkButtonClicked(); });
        }
    }
    // Parsed after the nodes are bound, since showing the first page writes into them. With no
    // pages the index stays 0 and the first tap answers the transaction.
    dramaInfoVec = parsePages(dramaInfoStr);
    if (!dramaInfoVec.empty()) {
        curTalkIndex = 1;
        updateTalkContent();
    }
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // Touches are claimed and swallowed so that they page the dialogue instead of reaching
    // listeners beneath it.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch&) { onNextTalkButtonClicked(); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

void DramaTalkView::onExit()
{
    // The listener's callback holds a bare pointer to this view, so it must not outlive the view's
    // time on screen.
    if (touchListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener_.get());
    touchListener_.reset();
    Layer::onExit();
}

void DramaTalkView::onNextTalkButtonClicked()
{
    // With three pages the first two taps show pages 2 and 3, and the third answers.
    if (curTalkIndex < static_cast<int>(dramaInfoVec.size())) {
        ++curTalkIndex;
        updateTalkContent();
        return;
    }
    answerAndClose();
}

void DramaTalkView::onSkip()
{
    answerAndClose();
}

void DramaTalkView::answerAndClose()
{
    if (answered_) return;
    // Set before sending, so that a call arriving in the meantime cannot answer twice. Removal
    // comes last because it may drop the last reference to the view.
    answered_ = true;
    sendTransactionCommitMsg();
    removeFromParent();
}

void DramaTalkView::sendTransactionCommitMsg()
{
    sendTranCommit(transactionID, 1);
}

void DramaTalkView::updateTalkContent()
{
    if (curTalkIndex < 1 || curTalkIndex > static_cast<int>(dramaInfoVec.size())) return;
    const Page& page = dramaInfoVec[static_cast<std::size_t>(curTalkIndex - 1)];
    if (talkerNameText) {
        const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
        // A speaker of "0" is the player, shown by the current name, or by an empty one without a
        // player model.
        bool self = page.talkerName == "0";
        talkerNameText->setString(self ? (player ? player->getName() : std::string()) : page.talkerName);
    }
    if (contentNode) {
        // The previous portrait goes even when this page has no icon number; the space then stays
        // empty.
        contentNode->removeAllChildren();
        if (page.talkerIconID) {
            auto portrait = engine::ui::Sprite::create(portraitFile(*page.talkerIconID));
            portrait->setName("portrait");
            contentNode->addChild(portrait.get());
        }
    }
    if (contentPanel) {
        contentPanel->removeAllChildren();
        const engine::Size area = contentPanel->getContentSize();
        auto text = tolv::HTMLLabel::create(page.talkText, {area.width, 0}, kTextFontSize);
        text->setName("talkText");
        // Pinned by its top left corner to the panel's upper edge, so a longer text extends
        // downwards.
        text->setAnchorPoint({0, 1});
        text->setPosition(0, area.height);
        contentPanel->addChild(text.get());
    }
}
