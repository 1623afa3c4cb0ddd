/*
 * Turns received chat messages into a short stack of rows that climbs from the bottom of a small
 * panel. A listener held between onEnter and onExit feeds showChatMessage, which picks a caption,
 * keeps a cleaned copy in ComplexTb and hands it to showMsgInfoView for a row. ComplexTb is
 * trimmed by count and chatMsgTb by height, so the two need not match in length. The node pointers
 * other than layout_ are borrowed from the layout tree and stay null when a part is missing.
 */
#include "src/app/views/roleChat/ChatMsgView.h"

#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Voice.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/sns/ctrl_sns_action.h"

namespace {

const ModuleRegistry::Registrar kModule("app/views/roleChat/ChatMsgView", [] {});

namespace T = TextMessageType;

// Null means the box does not show this type: showChatMessage then returns before it copies or
// stores anything.
const char* captionOf(int type)
{
    switch (type) {
    case T::MSGTYPE_SAY:
    case T::MSGTYPE_MAP:
    case T::MSGTYPE_NORMAL: return ChatLine::kCaptionNearby;
    case T::MSGTYPE_SMALL_HORN:
    case T::MSGTYPE_HORN: return ChatLine::kCaptionWorld;
    case T::MSGTYPE_GUILD: return ChatLine::kCaptionGuild;
    case T::MSGTYPE_GROUP: return ChatLine::kCaptionTeam;
    case T::MSGTYPE_WHISPER: return ChatLine::kCaptionWhisper;
    case T::MSGTYPE_SERVER:
    case T::MSGTYPE_ROLL:
    case T::MSGTYPE_HINT_EX: return ChatLine::kCaptionSystem;
    default: return nullptr;
    }
}

} // namespace

engine::RefPtr<ChatMsgView> ChatMsgView::create()
{
    return engine::createNode<ChatMsgView>();
}

bool ChatMsgView::init()
{
    if (!Layer::init()) return false;
    setName("ChatMsgView");
    return true;
}

void ChatMsgView::onEnter()
{
    Layer::onEnter();
    // A failed load leaves layout_ null, so the next entry tries again; after a success the same
    // tree is reused.
    if (!layout_) build();
    // The callback holds a bare this, so onExit has to remove it before the view can go away.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this,
                                                      [this](int, tolv::MsgObject* msg) {
                                                          if (auto* text = dynamic_cast<tolv::SM_TextMessage*>(msg))
                                                              showChatMessage(*text);
                                                      });
    if (recordButton_) Mgr_Voice::bindRecordButton(recordButton_);
}

void ChatMsgView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this);
    if (recordButton_) Mgr_Voice::unbindRecordButton(recordButton_);
    Layer::onExit();
}

void ChatMsgView::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kChatSheet);
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) return;
    layout_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::relayout(layout_.get());
    addChild(layout_.get());
    boxRoot_ = engine::childOf(layout_.get(), "Panel_1");
    if (!boxRoot_) return;
    appearPos = boxRoot_->getPosition();
    // With a shown position of (10, 50) and a drop of 200, the hidden one is (10, -150).
    disappearPos = appearPos - engine::Vec2(0, kHideDrop);
    linePanel_ = engine::childOf(boxRoot_, "Panel_3");
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(linePanel_)) {
        panel->setTouchEnabled(true);
        panel->addClickEventListener([](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
            // Looked up on the tap rather than stored; without a root view or chat window the tap
            // only makes its sound.
            UIRootView* ui = UIRootView::getInstance();
            if (auto* window = ui ? dynamic_cast<ChatView*>(ui->getChatView()) : nullptr) window->setVisible(true);
        });
    }
    recordButton_ = dynamic_cast<engine::ui::Widget*>(engine::childOf(boxRoot_, "btn_ly"));
}

void ChatMsgView::chatPanelIsShow(bool show)
{
    if (!boxRoot_) return;
    // Ends a slide still running, so a quick hide and show cannot leave two moves pulling the box
    // to different places.
    boxRoot_->stopAllActions();
    if (show) {
        boxRoot_->setVisible(true);
        boxRoot_->runAction(engine::MoveTo::create(kSlideSeconds, appearPos).get());
    } else {
        boxRoot_->setVisible(false);
        boxRoot_->runAction(engine::MoveTo::create(kSlideSeconds, disappearPos).get());
    }
}

void ChatMsgView::showChatMessage(const tolv::SM_TextMessage& msg)
{
    const char* caption = captionOf(static_cast<int>(msg.getType()));
    if (!caption) return;
    const bool system = std::string_view(caption) == ChatLine::kCaptionSystem;
    auto line = ChatLine::copyLine(msg, !system);
    while (ComplexTb.size() > kKeptLines) ComplexTb.pop_front();
    // Trimming came first, so the deque settles at kKeptLines + 1: with 11 held, one leaves and
    // this line makes 11 again.
    ComplexTb.push_back(line);
    showMsgInfoView(*line, caption);
}

void ChatMsgView::showMsgInfoView(const tolv::SM_TextMessage& line, const char* caption)
{
    if (!linePanel_ || ChatLine::isBlocked(line.getMsgSender())) return;
    // Copied by value, because the row can be tapped after its line has left ComplexTb.
    const std::string speaker = line.getMsgSender();
    auto row = ChatLine::buildRow(line, caption, linePanel_->getContentSize().width,
                                  [speaker](engine::Node* label) {
                                      snsDialog_open({"gc", "sl", "jhy", "jrhmd"}, label, speaker);
                                  });
    // Its top edge at the panel's bottom, then every row rises by its height.
    row->setAnchorPoint({0, 1});
    row->setPosition({0, 0});
    linePanel_->addChild(row.get());
    chatMsgTb.push_back(row.get());
    // A 24-high row ends with its top at 24; a later 40-high one fills 0 to 40 and lifts the first
    // to 64.
    const float rise = row->getContentSize().height;
    for (engine::ui::Widget* r : chatMsgTb) r->setPosition(r->getPosition() + engine::Vec2(0, rise));
    removeMsgOverH();
}

// The anchor makes y a row's top edge, so a row at 208 stays and one at 209 goes. Removal can
// destroy the row, so its bare pointer is left out of the kept list, which preserves the order.
void ChatMsgView::removeMsgOverH()
{
    std::vector<engine::ui::Widget*> kept;
    for (engine::ui::Widget* r : chatMsgTb) {
        if (r->getPosition().y > kMaxRowTop)
            r->removeFromParent();
        else
            kept.push_back(r);
    }
    chatMsgTb = std::move(kept);
}
