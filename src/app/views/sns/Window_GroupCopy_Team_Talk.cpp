// The room's chat button and the bubble beside it, which shows the latest team, guild
// or whisper line for a while (fade in, shown, fade out) so that the room can be used
// with the chat window closed.
#include "core/game/AudioManager.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/sns/Window_GroupCopy_Team.h"

namespace {

namespace T = TextMessageType;

// The team tab of the chat window.
constexpr int kTeamTab = 4;

// Doubles as the bubble's filter: a null caption means the type is not shown, and showChatMessage
// drops such a line before showTalk needs its caption.
const char* captionOf(long long type)
{
    if (type == T::MSGTYPE_GUILD) return ChatLine::kCaptionGuild;
    if (type == T::MSGTYPE_GROUP) return ChatLine::kCaptionTeam;
    if (type == T::MSGTYPE_WHISPER) return ChatLine::kCaptionWhisper;
    return nullptr;
}

// Null when there is no root view, or when its chat view is absent or of another class, so callers
// must test the result.
ChatView* chatWindow()
{
    UIRootView* ui = UIRootView::getInstance();
    return ui ? dynamic_cast<ChatView*>(ui->getChatView()) : nullptr;
}

} // namespace

void Window_GroupCopy_Team::setUpTalk()
{
    auto* talk = dynamic_cast<engine::ui::Button*>(seek("btn_talk"));
    if (!talk) return;
    talk->setTouchEnabled(true);
    talk->addClickEventListener([this](engine::Ref*) { doAction_gotoTeamTalk(); });
    auto node = engine::LayoutLoader::createNode(kTalkAnimation);
    auto act = engine::LayoutLoader::createTimeline(kTalkAnimation);
    // The button already opens the chat at this point; without the node _talkActionInfo is not
    // filled and showChatMessage leaves the bubble out.
    if (!node) return;
    const engine::Size size = talk->getContentSize();
    // The middle of the button's right edge in its own coordinates: a 60 by 40 button gives (60,
    // 20).
    node->setPosition({size.width, size.height / 2});
    talk->addChild(node.get());
    Node* holder = engine::seekChild(node.get(), kTalkHolder);
    // The state methods use the timeline and the holder without testing them, so the info is
    // filled only when both exist, and before the call below, which already reads it.
    if (act && holder) {
        _talkActionInfo = TalkActionInfo{talkIdle, act, holder};
        onLastFrameEvent_talkAni_fadeout();
    }
    if (act) node->runAction(act.get());
}

void Window_GroupCopy_Team::setTalkButtonHasNewStatus(bool show)
{
    game_setHasNewWidget(seek("btn_talk"), show);
}

void Window_GroupCopy_Team::doAction_gotoTeamTalk()
{
    setTalkButtonHasNewStatus(false);
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    if (ChatView* chat = chatWindow()) {
        chat->showWhichChatType(kTeamTab);
        chat->setVisible(true);
    }
}

void Window_GroupCopy_Team::showChatMessage(tolv::MsgObject* msg)
{
    auto* line = tolv::msgCast<tolv::SM_TextMessage>(msg);
    if (!line || !captionOf(line->getType())) return;
    // A blocked speaker's line shows nowhere.
    if (ChatLine::isBlocked(line->getMsgSender())) return;
    // The mark goes on while the chat window is hidden and off while it is visible; with no chat
    // window it stays as it was.
    if (ChatView* chat = chatWindow()) setTalkButtonHasNewStatus(!chat->isVisible());
    if (_talkActionInfo) showTalk(static_cast<int>(line->getType()), *line);
}

// Needs _talkActionInfo to be set. The new row replaces the old one first, then the current status
// decides which animation, if any, has to start.
void Window_GroupCopy_Team::showTalk(int type, const tolv::SM_TextMessage& msg)
{
    TalkActionInfo& talk = *_talkActionInfo;
    // The bubble works on its own copy: the chat window reads the same line.
    auto copy = ChatLine::copyLine(msg, true);
    if (copy->getIsVoiceMsg() && !copy->getIsRichText())
        if (auto voice = ChatLine::parseVoiceContent(copy->getMsgContent(), type == T::MSGTYPE_WHISPER)) {
            // Half a second is added before the division, so the length rounds to the nearest
            // second: 2600 gives 3, 2400 gives 2.
            copy->setMsgContent("[语音] " + std::to_string((voice->record.time + 500) / 1000) + "\"");
            copy->setIsVoiceMsg(false);
        }
    talk.txtLayout->removeAllChildren();
    auto row = ChatLine::buildRow(*copy, captionOf(type), kTalkWidth, nullptr);
    row->setAnchorPoint({0, 0.5f});
    row->setPosition({8, talk.txtLayout->getContentSize().height / 2});
    talk.txtLayout->addChild(row.get());
    // Only an idle bubble fades in. A line arriving while one is shown, or fading out, goes
    // straight to the shown state and restarts its time.
    switch (talk.status) {
    case talkIdle: showTalk_fadein(); break;
    case talkShown:
    case talkFadeOut: showTalk_normal(); break;
    default: break; // a fade-in goes on with the new text
    }
}

void Window_GroupCopy_Team::showTalk_fadein()
{
    TalkActionInfo& talk = *_talkActionInfo;
    talk.status = talkFadeIn;
    talk.act->play("animation02", false);
    talk.act->setLastFrameCallFunc([this] { showTalk_normal(); });
}

// Reached from the end of the fade-in or directly from showTalk; the callback set here replaces
// the one left by the previous state.
void Window_GroupCopy_Team::showTalk_normal()
{
    TalkActionInfo& talk = *_talkActionInfo;
    talk.status = talkShown;
    talk.act->play("animation03", false);
    talk.act->setLastFrameCallFunc([this] { showTalk_fadeout(); });
}

void Window_GroupCopy_Team::showTalk_fadeout()
{
    TalkActionInfo& talk = *_talkActionInfo;
    talk.status = talkFadeOut;
    talk.act->play("animation04", false);
    talk.act->setLastFrameCallFunc([this] { onLastFrameEvent_talkAni_fadeout(); });
}

void Window_GroupCopy_Team::onLastFrameEvent_talkAni_fadeout()
{
    TalkActionInfo& talk = *_talkActionInfo;
    talk.status = talkIdle;
    talk.act->play("animation01", true);
    // The idle animation loops, so a callback left from the fade-out would run again at the end of
    // each round.
    talk.act->setLastFrameCallFunc(nullptr);
    talk.txtLayout->removeAllChildren();
}
