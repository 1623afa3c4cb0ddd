/*
 * Runs the full chat window: it sorts received messages into tabs, sends typed or recorded ones,
 * and offers a channel chooser and an emoji picker. Incoming text passes through showChatMessage
 * to addLine, which stores it in a tab's deque and adds a row to that tab's list. Outgoing text
 * passes from the input through sendInput to sendContent, with curChatType as the shared state
 * that names the channel. Tabs and channels share their numbering from 1, so selectTab also sets
 * the send channel. build finds the widgets that onEnter then binds, and onExit undoes the message
 * and notify registrations of onEnter.
 */
#include "src/app/views/roleChat/ChatView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/net/NetManager.h"
#include "core/wire/Codec.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Voice.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <cstdio>

namespace {

const ModuleRegistry::Registrar kModule("app/views/roleChat/ChatView", [] {});

using engine::ui::Widget;
namespace T = TextMessageType;

constexpr const char* kGuideName = "guide_ChatView";
constexpr const char* kClick = "sound/104.mp3";
constexpr const char* kTabSound = "sound/112.mp3";
constexpr const char* kCloseSound = "sound/113.mp3";

struct Channel {
    int type;
    const char* prefix; // recording prefix and content prefix (whisper: the set-up)
    const char* normal;
    const char* pressed;
};
// Entry n - 1 serves channel n, which is also tab n and chooser button n. Whisper must stay last,
// since setSendChannel recognises it by n == kChannels. The prefixes here go to the record button;
// sendInput and sendWorld spell out their own, so a changed prefix has to be changed there too.
const Channel kChannelTable[ChatView::kChannels] = {
    {T::MSGTYPE_SAY, "", "chat_btn_around_1.png", "chat_btn_around_2.png"},
    {T::MSGTYPE_HORN, "!$", "chat_btn_world1_1.png", "chat_btn_world1_2.png"},
    {T::MSGTYPE_GUILD, "!~", "chat_btn_btnunion_1.png", "chat_btn_btnunion_2.png"},
    {T::MSGTYPE_GROUP, "!!", "chat_btn_team_1.png", "chat_btn_team_2.png"},
    {T::MSGTYPE_WHISPER, "", "chat_btn_whisperbtn_1.png", "chat_btn_whisperbtn_2.png"},
};

const std::vector<std::string> kNameKeys = {"gc", "sl", "jhy", "jrhmd"};

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

void onNameTapped(engine::Node* nameLabel, const std::string& speaker)
{
    snsDialog_open(kNameKeys, nameLabel, speaker);
}

} // namespace

engine::RefPtr<ChatView> ChatView::create()
{
    return engine::createNode<ChatView>();
}

bool ChatView::init()
{
    if (!Layer::init()) return false;
    setName("ChatView");
    // Matches tab 1, which build shows first.
    curChatType = T::MSGTYPE_SAY;
    return true;
}

void ChatView::onEnter()
{
    Layer::onEnter();
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kChatSheet);
    // The callbacks below hold a bare this. They are registered again on each entry, which is why
    // onExit must remove them under the same ids.
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this, [this](int, tolv::MsgObject* msg) {
        if (auto* text = dynamic_cast<tolv::SM_TextMessage*>(msg)) showChatMessage(*text);
    });
    center->addLocalMsgListener(LocalMsgID::LM_OPEN_PRIVATE_CHAT, this, [this](int, tolv::MsgObject* msg) {
        if (auto* open = dynamic_cast<tolv::LM_OpenPrivateChat*>(msg)) showPrivateChatView(open->getPlayerName());
    });
    center->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_SUCCESS_UPLOAD_VOICE, this,
                                [this](int id, tolv::MsgObject* msg) { recvMsg_uploadVoice(recvScriptMsg(id, msg)); });
    center->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_PLAY_VOICE, this,
                                [this](int id, tolv::MsgObject* msg) { recvMsg_playVoice(recvScriptMsg(id, msg)); });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { setVisible(false); }, NotifyTag::GOTO_MAINSCENE);
    // The tree is built once and survives leaving and re-entering. It has to exist before the next
    // line, because build is what finds recordButton_.
    if (!layout_) build();
    if (recordButton_) Mgr_Voice::bindRecordButton(recordButton_);
    if (View_Guide::isGuide()) setVisible(false);
}

void ChatView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this);
    center->removeLocalMsgListener(LocalMsgID::LM_OPEN_PRIVATE_CHAT, this);
    center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_SUCCESS_UPLOAD_VOICE, this);
    center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_PLAY_VOICE, this);
    if (recordButton_) Mgr_Voice::unbindRecordButton(recordButton_);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void ChatView::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) return;
    addChild(layout_.get());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Half the layout's size is taken off the screen centre to get its lower-left corner: centre
    // (480, 320) and a layout of 800 by 600 give (80, 20).
    layout_->setPosition(screenCentre() - engine::Vec2(layout_->getContentSize().width / 2,
                                                       layout_->getContentSize().height / 2));
    if (auto* panel = engine::childOf(layout_.get(), "Panel_1")) {
        panel->setContentSize(visible);
        // Converted after the layout has its final position; done earlier, the panel would miss
        // the corner of the visible area by the later move.
        panel->setPosition(layout_->convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()));
    }

    // Widget names count from 1 and the arrays from 0. A widget the layout lacks leaves a null
    // entry, so later code tests each pointer before using it. The handlers capture n by value,
    // since the loop variable is gone when they run.
    for (int n = 1; n <= kTabs; ++n) {
        const std::string suffix = std::to_string(n);
        lists_[n - 1] = engine::seekChild<engine::ui::ListView>(layout_.get(), "ListView_1_" + suffix);
        tabBoxes_[n - 1] = engine::seekChild<engine::ui::CheckBox>(layout_.get(), "CheckBox_" + suffix);
        autoBoxes_[n - 1] = engine::seekChild<engine::ui::CheckBox>(layout_.get(), "checkBox_isAuto_" + suffix);
        autoFlags_[n - 1] = engine::seekChild(layout_.get(), "image_" + suffix);
        if (auto* list = lists_[n - 1]) {
            list->setVisible(false);
            list->setScrollBarEnabled(false);
        }
        if (autoBoxes_[n - 1]) {
            autoBoxes_[n - 1]->setVisible(false);
            autoBoxes_[n - 1]->addEventListener([this, n](engine::Ref*, engine::ui::CheckBox::EventType type) {
                onAutoPlay(n, type == engine::ui::CheckBox::EventType::Selected);
            });
        }
        if (autoFlags_[n - 1]) autoFlags_[n - 1]->setVisible(false);
        if (auto* box = tabBoxes_[n - 1]) {
            box->setSelected(false);
            box->addEventListener([this, n](engine::Ref*, engine::ui::CheckBox::EventType) { onTabTapped(n); });
        }
    }

    recordButton_ = engine::seekChild<Widget>(layout_.get(), "btn_yy");
    if (auto* emoji = engine::seekChild<engine::ui::Button>(layout_.get(), "btn_bq"))
        emoji->addClickEventListener([this](engine::Ref*) {
            playSound(kClick);
            openEmojiPicker();
        });

    // Tab 1 shown; the send channel keeps the layout's own button until it changes.
    if (lists_[0]) lists_[0]->setVisible(true);
    if (tabBoxes_[0]) {
        tabBoxes_[0]->setSelected(true);
        tabBoxes_[0]->setTouchEnabled(false);
    }
    if (autoBoxes_[0]) autoBoxes_[0]->setVisible(true);

    channelButton_ = engine::seekChild<engine::ui::Button>(layout_.get(), "Button_50");
    if (channelButton_) {
        // Remembered because setSendChannel replaces this button, and each replacement is put back
        // at this place.
        msgTypeBtnPos = channelButton_->getPosition();
        channelButton_->addClickEventListener([this](engine::Ref*) {
            playSound(kClick);
            toggleChooser();
        });
    }

    if (auto* field = engine::seekChild(layout_.get(), "TextField_3")) field->setVisible(false);
    // The layout's own field and background are hidden, and image_bg serves as the template for
    // the size, anchor and position of the two widgets made here. Without it there is no input_,
    // and getInputText then yields an empty string.
    if (auto* bg = engine::seekChild(layout_.get(), "image_bg")) {
        bg->setVisible(false);
        auto input = engine::ui::TextField::create("请输入聊天信息", ChatLine::kFont, 20);
        input->setName("TextField_input");
        input->setPlaceHolderColor({150, 140, 120, 255});
        input->setTextColor({255, 255, 255, 255});
        input->ignoreContentAdaptWithSize(false);
        input->setContentSize(bg->getContentSize());
        input->setAnchorPoint(bg->getAnchorPoint());
        input->setPosition(bg->getPosition());
        auto back = engine::ui::ImageView::create("chat_input.png");
        back->setScale9Enabled(true);
        back->ignoreContentAdaptWithSize(false);
        back->setContentSize(bg->getContentSize());
        back->setAnchorPoint(bg->getAnchorPoint());
        back->setPosition(bg->getPosition());
        back->setName("image_inputBack");
        // The backing goes in before the input, so that the text is drawn over it.
        bg->getParent()->addChild(back.get());
        bg->getParent()->addChild(input.get());
        input_ = input.get();
    }

    if (auto* send = engine::seekChild<engine::ui::Button>(layout_.get(), "Button_49"))
        send->addClickEventListener([this](engine::Ref*) {
            playSound(kClick);
            sendInput();
        });
    if (auto* close = engine::seekChild<engine::ui::Button>(layout_.get(), "Button_10"))
        close->addClickEventListener([this](engine::Ref*) {
            playSound(kCloseSound);
            setVisible(false);
        });

    // A touch no widget took closes the chooser.
    touch_ = engine::EventListenerTouchOneByOne::create();
    touch_->setSwallowTouches(false);
    // Claiming the touch is what makes onTouchEnded arrive; with swallowing off, other listeners
    // still receive it.
    touch_->onTouchBegan = [](engine::Touch&) { return true; };
    touch_->onTouchEnded = [this](engine::Touch&) { closeChooser(); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_.get(), this);

    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](engine::KeyCode code) {
        // The listener stays registered while the window is hidden, so without the visibility test
        // a hidden window would send its leftover input.
        if (code != engine::KeyCode::KeypadEnter || !isVisible()) return;
        playSound(kClick);
        sendInput();
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys_.get(), this);
}

void ChatView::setVisible(bool visible)
{
    // The old state is read before the base call, so the guide hooks run on a real change and a
    // repeated setVisible(true) does not enter the guide twice. Hiding also drops an open chooser,
    // which would otherwise reappear with the window.
    const bool was = isVisible();
    Layer::setVisible(visible);
    if (visible && !was)
        View_Guide::onEnter_GuideView(kGuideName);
    else if (!visible && was) {
        View_Guide::onExit_GuideView(kGuideName);
        closeChooser();
    }
}

// --- tabs and channels

void ChatView::selectTab(int n)
{
    // Numbers outside 1 to kTabs leave the current tab as it is.
    if (n < 1 || n > kTabs) return;
    for (int i = 0; i < kTabs; ++i) {
        if (tabBoxes_[i]) {
            tabBoxes_[i]->setSelected(false);
            tabBoxes_[i]->setTouchEnabled(true);
        }
        if (lists_[i]) lists_[i]->setVisible(false);
    }
    if (tabBoxes_[n - 1]) {
        tabBoxes_[n - 1]->setSelected(true);
        // The chosen box takes no touches, so a second tap cannot untick it; the loop above made
        // the previous one touchable again.
        tabBoxes_[n - 1]->setTouchEnabled(false);
    }
    if (lists_[n - 1]) {
        lists_[n - 1]->setVisible(true);
        // addLine scrolls visible lists only, so a tab that filled up while hidden has to catch up
        // here.
        lists_[n - 1]->jumpToBottom();
    }
    showChatMsg = n;
    // Tab 6 collects system lines and has no channel of its own, so typing there goes to channel
    // 1, nearby. The call also resets the input, which means that changing tabs discards unsent
    // text.
    setSendChannel(n <= kChannels ? n : 1);
    for (int i = 0; i < kTabs; ++i)
        if (autoBoxes_[i]) autoBoxes_[i]->setVisible(i == n - 1);
}

// The path for a finger on a tab: it adds the sound and stops voice playback, which
// showWhichChatType leaves alone when code switches the tab.
void ChatView::onTabTapped(int n)
{
    playSound(kTabSound);
    selectTab(n);
    if (Mgr_Voice* voice = Mgr_Voice::getInstance()) voice->stop();
}

void ChatView::showWhichChatType(int n)
{
    selectTab(n);
}

void ChatView::setSendChannel(int n)
{
    if (n < 1 || n > kChannels) return;
    const Channel& channel = kChannelTable[n - 1];
    // The button is replaced rather than given new pictures. Parent and anchor are read from the
    // old one before it is removed, as removal may destroy it, and channelButton_ must then point
    // to the new one.
    if (layout_ && channelButton_) {
        engine::Node* parent = channelButton_->getParent();
        auto button = engine::ui::Button::create(channel.normal, channel.pressed, {},
                                                 engine::ui::TextureResType::Plist);
        button->setName("Button_50");
        button->setPosition(msgTypeBtnPos);
        button->setAnchorPoint(channelButton_->getAnchorPoint());
        button->addClickEventListener([this](engine::Ref*) {
            playSound(kClick);
            toggleChooser();
        });
        channelButton_->removeFromParent();
        parent->addChild(button.get());
        channelButton_ = button.get();
    }
    curChatType = channel.type;
    // Whisper starts from the stored target, such as "/Name ", or from an empty input when no
    // private chat was opened yet. The other channels start empty.
    if (n == kChannels)
        setInputText(content_text.value_or(""));
    else
        setInputText("");
    // Must follow the input change: for whisper the record buttons get the "/Name " just written
    // there, for other channels the table's prefix, such as "!$" for world.
    Mgr_Voice::setAllBindRecordButtonInfo(n == kChannels ? getInputText() : channel.prefix);
}

void ChatView::toggleChooser()
{
    // A second tap on the channel button closes the open chooser instead of stacking another.
    if (chooser_) {
        closeChooser();
        return;
    }
    chooser_ = engine::LayoutLoader::createNode(kChooserLayout);
    if (!chooser_) return;
    chooser_->setName("ChatType");
    if (layout_) chooser_->setPosition(layout_->getPosition());
    // Drawn above the layout, whose order is the default 0; the emoji cover uses 4 and so lies
    // above the chooser.
    addChild(chooser_.get(), 3);
    for (int n = 1; n <= kChannels; ++n)
        if (auto* b = engine::seekChild<engine::ui::Button>(chooser_.get(), "Button_" + std::to_string(n)))
            b->addClickEventListener([this, n](engine::Ref*) {
                playSound(kClick);
                setSendChannel(n);
                closeChooser();
            });
    if (auto* panel = engine::seekChild<engine::ui::Layout>(chooser_.get(), "panel")) {
        panel->setContentSize(engine::Director::getInstance()->getVisibleSize());
        panel->addClickEventListener([this](engine::Ref*) { closeChooser(); });
    }
}

void ChatView::closeChooser()
{
    if (!chooser_) return;
    // Moving the pointer out empties chooser_ before the node is detached, so a nested call
    // returns early, while the local reference keeps the node alive until the removal is done.
    engine::RefPtr<engine::Node> gone = std::move(chooser_);
    gone->removeFromParent();
}

// --- input

std::string ChatView::getInputText() const
{
    return input_ ? input_->getString() : std::string();
}

void ChatView::setInputText(const std::string& text)
{
    if (input_) input_->setString(text);
}

void ChatView::showPrivateChatView(const std::string& name)
{
    if (!isVisible()) setVisible(true);
    // Stored before selectTab, because that call ends in setSendChannel, which refills the input
    // from content_text. In the other order the previous target would come back.
    content_text = "/" + name + " ";
    setInputText(*content_text);
    selectTab(5);
}

// Puts "/Name " back after a whisper, so the next message goes to the same player. It uses the
// target of the last private chat opened, not a name typed by hand.
void ChatView::restoreAfterWhisper()
{
    setInputText(content_text.value_or(""));
}

void ChatView::sendInput()
{
    const std::string text = getInputText();
    if (text.empty()) return;
    // size() counts bytes, and a Chinese character takes three in UTF-8. The margin of 16 leaves
    // room for the two-byte channel prefix added below. A text that is too long stays in the
    // input, so the player can shorten it.
    if (text.size() > tolv::wire::kMaxTextBytes - 16) {
        postTipNormal(kTooLongTip);
        return;
    }
    // Text that starts with '@' goes out without a channel prefix and skips the world prompt,
    // whatever channel is chosen.
    if (text[0] == '@') {
        sendContent(text);
        setInputText("");
        return;
    }
    if (text == "-test") {
        SceneRootHooks::setDebugWindowVisible(true);
        setInputText("");
        return;
    }
    switch (curChatType) {
    case T::MSGTYPE_HORN:
        // The input is not cleared here, since the message may still wait for an answer in the
        // prompt; sendWorld clears it on each of its paths.
        sendWorld(text);
        break;
    case T::MSGTYPE_GUILD:
        setInputText("");
        sendContent("!~" + text);
        break;
    case T::MSGTYPE_GROUP:
        sendContent("!!" + text);
        setInputText("");
        break;
    case T::MSGTYPE_WHISPER:
        sendContent(text);
        restoreAfterWhisper();
        break;
    default:
        sendContent(text);
        setInputText("");
        break;
    }
}

void ChatView::sendWorld(const std::string& text)
{
    const std::string content = "!$" + text;
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    const std::string key = DayPrompt::storeKey(UserDefaultKey::WorldHorn);
    auto& store = engine::UserDefault::getInstance();
    // The prompt appears when the stored value is not today's date and the player is below
    // kWorldPromptFreeVip. A stored date of today, or a high enough level, sends at once.
    if (store.getStringForKey(key) != DayPrompt::today() && player->getVipLevel() < kWorldPromptFreeVip) {
        // The stored value is not today's, so it is dropped before the box opens with the same
        // promptKey.
        store.deleteValueForKey(key);
        messageBoxInfo info;
        info.text = kWorldPrompt;
        info.promptKey = UserDefaultKey::WorldHorn;
        // The box can outlive this call, so its buttons share ownership of the view and carry
        // their own copy of the content.
        engine::RefPtr<ChatView> self(this);
        info.buttonsInfo = {{"取  消", [self](const MessageBoxReply&) { self->setInputText(""); }},
                            {"确  认", [self, content](const MessageBoxReply&) {
                                 self->sendContent(content);
                                 self->setInputText("");
                             }}};
        MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
        return;
    }
    sendContent(content);
    setInputText("");
}

// Sends the content as given, so callers add the prefix first. The message type comes from
// curChatType at the moment of the call.
void ChatView::sendContent(const std::string& content)
{
    auto say = tolv::CM_Say::create();
    say->setMsgType(curChatType);
    say->setMsgContent(content);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_SAY, say.get());
}

void ChatView::recvMsg_uploadVoice(const nlohmann::json& payload)
{
    // A missing retCode counts as -1, so anything but an explicit 0 is dropped and no voice line
    // is sent.
    if (!payload.is_object() || JsonMsg_int(payload, "retCode").value_or(-1) != 0) return;
    const nlohmann::json info = {{"time", JsonMsg_int(payload, "time").value_or(0)},
                                 {"url", JsonMsg_text(payload, "url")}};
    // The "ext" text and the record, a length and an address, are joined into one string that
    // travels as ordinary chat content.
    const std::string content = Mgr_Voice::formatVoiceInfo(JsonMsg_text(payload, "ext"), info);
    sendContent(content);
    SceneRootHooks::setDebugInfo("发语音：" + content);
}

void ChatView::recvMsg_playVoice(const nlohmann::json& payload)
{
    // Reacts to the end of auto-play only while a tab is marked, and clears the marks without a
    // tip, since the player did not switch it off by hand.
    if (payload.is_object() && payload.value("isEndAutoPlay", false) && seledIndex) switchAutoPlayOff(false);
}

// --- auto-play marks

void ChatView::switchAutoPlayOff(bool showTip)
{
    for (int i = 0; i < kTabs; ++i) {
        if (autoBoxes_[i]) autoBoxes_[i]->setSelected(false);
        if (autoFlags_[i]) autoFlags_[i]->setVisible(false);
    }
    // seledIndex holds the tab number from 1, and an empty value means that auto-play is off.
    seledIndex.reset();
    if (showTip) postTipNormal("语音自动播放功能已关闭！");
}

void ChatView::onAutoPlay(int n, bool ticked)
{
    if (!ticked) {
        switchAutoPlayOff(true);
        return;
    }
    if (seledIndex == n) return;
    // One tab at a time may auto-play, so the other marks are cleared first, silently, to show
    // just the tip for switching on. This also unticks box n and empties seledIndex, which is why
    // both are set again afterwards.
    switchAutoPlayOff(false);
    if (autoBoxes_[n - 1]) autoBoxes_[n - 1]->setSelected(true);
    if (autoFlags_[n - 1]) autoFlags_[n - 1]->setVisible(true);
    postTipNormal("开启本频道的语音自动播放功能！");
    seledIndex = n;
}

// --- emoji picker

void ChatView::openEmojiPicker()
{
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto cover = engine::ui::Layout::create();
    cover->setName("Panel_emojiCover");
    cover->setContentSize(visible);
    cover->setPosition(convertToNodeSpace(origin));
    cover->setTouchEnabled(true);
    cover->setSwallowTouches(true);
    engine::ui::Layout* coverPtr = cover.get();
    // A plain pointer is captured, as an owning one inside the cover's own listener would form a
    // cycle and keep it alive. Removing the cover takes the panel and its cells along.
    cover->addClickEventListener([coverPtr](engine::Ref*) { coverPtr->removeFromParent(); });
    addChild(cover.get(), 4);

    auto panel = engine::ui::Layout::create();
    panel->setName("Panel_emoji");
    panel->setBackGroundImageScale9Enabled(true);
    panel->setBackGroundImage("common_biaoqingdi.png", engine::ui::TextureResType::Plist);
    panel->setBackGroundImageCapInsets({15, 15, 60, 60});
    panel->setContentSize({360, 120});
    panel->setTouchEnabled(true);
    // Used when the layout or its emoji button is missing. Otherwise the button's top edge is
    // converted into the cover's space, which works because the cover already has its place in the
    // tree.
    float buttonTop = 80;
    if (auto* emoji = layout_ ? engine::seekChild(layout_.get(), "btn_bq") : nullptr)
        buttonTop = cover->convertToNodeSpace(emoji->convertToWorldSpace({0, emoji->getContentSize().height})).y;
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition({visible.width / 2, buttonTop + 20});
    cover->addChild(panel.get());
    for (int i = 1; i <= kEmojiCount; ++i) {
        // "#001" takes five bytes with its terminator. The same code names the picture and is the
        // text put into the input.
        char code[8];
        std::snprintf(code, sizeof code, "#%03d", i);
        auto cell = engine::ui::Button::create(std::string("emoji_") + code + ".png", {}, {},
                                               engine::ui::TextureResType::Plist);
        cell->setName(std::string("emoji_") + code);
        cell->ignoreContentAdaptWithSize(false);
        cell->setContentSize({40, 40});
        cell->setAnchorPoint({0.5f, 0.5f});
        // Nine cells of 40 fill the width of 360, and rows run down from the top of 120. Cell 1 is
        // centred at (20, 100), cell 9 at (340, 100) and cell 10 at (20, 60). The panel has room
        // for three rows, so more than 27 cells would need a taller one.
        cell->setPosition({static_cast<float>((i - 1) % 9) * 40 + 20, 120 - static_cast<float>((i - 1) / 9) * 40 - 20});
        const std::string appended = code;
        // The handler leaves the picker open, so several codes can be added one after another.
        cell->addClickEventListener([this, appended](engine::Ref*) { setInputText(getInputText() + appended); });
        panel->addChild(cell.get());
    }
}

// --- received lines

void ChatView::showChatMessage(const tolv::SM_TextMessage& msg)
{
    const int type = static_cast<int>(msg.getType());
    int tab = 0;
    const char* caption = nullptr;
    switch (type) {
    case T::MSGTYPE_HORN: tab = 2, caption = ChatLine::kCaptionWorld; break;
    case T::MSGTYPE_GROUP: tab = 4, caption = ChatLine::kCaptionTeam; break;
    case T::MSGTYPE_GUILD: tab = 3, caption = ChatLine::kCaptionGuild; break;
    case T::MSGTYPE_SAY:
    case T::MSGTYPE_MAP:
    case T::MSGTYPE_NORMAL: tab = 1, caption = ChatLine::kCaptionNearby; break;
    case T::MSGTYPE_WHISPER: tab = 5, caption = ChatLine::kCaptionWhisper; break;
    case T::MSGTYPE_SERVER:
    case T::MSGTYPE_ROLL: tab = 6, caption = ChatLine::kCaptionSystem; break;
    case T::MSGTYPE_HINT_EX: tab = 1, caption = ChatLine::kCaptionSystem; break;
    // An unlisted type is dropped here, before it is copied or stored.
    default: return;
    }
    const bool system = std::string_view(caption) == ChatLine::kCaptionSystem;
    // System lines skip the blocked-word filter. The comparison above goes through string_view, so
    // it tests the text of the caption and not its address.
    auto line = ChatLine::copyLine(msg, !system);
    // Tab 1 gathers the lines of all the tabs, and both tabs share one copy of the message. The
    // test on the next line keeps a line that belongs to tab 1 from being added twice.
    addLine(1, line, caption);
    if (tab != 1) addLine(tab, line, caption);
}

void ChatView::addLine(int n, const engine::RefPtr<tolv::SM_TextMessage>& msg, const std::string& caption)
{
    std::deque<Line>& lines = tabs_[n - 1];
    engine::ui::ListView* list = lists_[n - 1];
    // The row starts as null and stays so for a blocked speaker or a missing list. Such a line
    // still counts towards kMaxLines.
    lines.push_back({msg, nullptr});
    // The oldest line leaves with its own row, if it had one.
    while (lines.size() > kMaxLines) {
        if (Widget* row = lines.front().row; row && list) {
            // The list removes by index, and stored lines without a row make the deque's positions
            // differ from the list's, so the row is searched for by pointer.
            const auto items = list->getItems();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == row) {
                    list->removeItem(static_cast<int>(i));
                    break;
                }
        }
        lines.pop_front();
    }
    if (!list) return;
    if (ChatLine::isBlocked(msg->getMsgSender())) return;
    const std::string speaker = msg->getMsgSender();
    auto row = ChatLine::buildRow(*msg, caption, list->getContentSize().width,
                                  [speaker](engine::Node* label) { onNameTapped(label, speaker); });
    list->pushBackCustomItem(row.get());
    // Trimming takes lines from the front, so back() is still the line pushed above. The pointer
    // is borrowed from the list and serves to find the row when the line leaves.
    lines.back().row = row.get();
    // A hidden list is left alone; selectTab scrolls it when its tab is opened.
    if (list->isVisible()) list->jumpToBottom();
}

std::size_t ChatView::lineCount(int n) const
{
    // Counts stored lines, including those without a row, so it can exceed the number of items in
    // the list.
    return n >= 1 && n <= kTabs ? tabs_[n - 1].size() : 0;
}

// The pointer is borrowed: it stays valid while a tab still holds the line, so a caller should not
// keep it across new messages.
const tolv::SM_TextMessage* ChatView::line(int n, std::size_t i) const
{
    if (n < 1 || n > kTabs || i >= tabs_[n - 1].size()) return nullptr;
    return tabs_[n - 1][i].msg.get();
}

engine::ui::ListView* ChatView::listView(int n) const
{
    return n >= 1 && n <= kTabs ? lists_[n - 1] : nullptr;
}
