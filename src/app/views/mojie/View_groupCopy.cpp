/*
 * Shows the group copies as a row of items, each with an enter button and its suits. Entering the
 * view asks the server for the configuration; that reply builds the items and triggers the request
 * for the change list, which then fills in today's counts and switches the buttons on or off. Both
 * lists are kept as JSON, and an item is found again by its tag, which holds the copy id. Static
 * hasNew reaches the open view through _instance to mark the copy reported by the team model.
 */
#include "src/app/views/mojie/View_groupCopy.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/PanelID.h"
#include "src/app/SocialCodes.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/suit/SuitInfoView.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/mojie/View_groupCopy", [] { View_groupCopy::_instance = nullptr; });

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

// A button that takes taps, tagged.
void arm(Widget* button, int tag)
{
    button->setTouchEnabled(true);
    button->setEnabled(true);
    // The tag carries an id to the click handler, which reads it back from the sender and so needs
    // no captured record.
    button->setTag(tag);
}

// The copy's change record: the first whose id is the copy id; none without one.
const json* changeOf(const json& changes, long long copyID)
{
    if (!changes.is_array()) return nullptr;
    // The result points into the array, so it is valid only until that array is replaced.
    for (const json& record : changes)
        if (JsonMsg_int(record, "id") == copyID) return &record;
    return nullptr;
}

// The copy of the player's team; 0 without a team or before the first team list.
int teamCopy()
{
    if (!Model_SNS_Team::hasInstance()) return 0;
    const Model_SNS_Team* team = Model_SNS_Team::getInstance();
    if (team->getMyTeamStatus() == 1 || !team->groupInfo()) return 0;
    return team->groupInfo()->copyID;
}
} // namespace

View_groupCopy* View_groupCopy::_instance = nullptr;

RefPtr<View_groupCopy> View_groupCopy::create()
{
    return engine::createNode<View_groupCopy>();
}

bool View_groupCopy::init()
{
    if (!Layer::init()) return false;
    setName("View_groupCopy");
    return true;
}

// A copy can be entered when its status is 1 and the team is not bound to another copy. With team
// copy 3, a change record of id 5 fails and one of id 3 can pass; with 0 the status alone decides.
bool View_groupCopy::canGoto(const json* change, int copyOfTeam)
{
    if (!change || JsonMsg_int(*change, "status") != 1) return false;
    return copyOfTeam == 0 || JsonMsg_int(*change, "id") == copyOfTeam;
}

void View_groupCopy::onEnter()
{
    Layer::onEnter();
    // A failed build leaves layout_ null, so the next entry tries again.
    if (!layout_) build();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CONFIGINFO);
    if (MainView* main = MainView::getInstance())
        main->registerHotPointWidget(PanelID::GroupCopyPanel, this, &View_groupCopy::hasNew);
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* m) { onRecvJson(m); });
    centre->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* m) {
        const json data = recvScriptMsg(id, m);
        const json panel = data.is_object() ? data.value("panelID", json()) : json();
        if (panel.is_number() && panel == PanelID::GroupCopyPanel) close();
    });
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    _instance = this;
    // Comes last because close leads to onExit, which takes back the listeners added above;
    // closing earlier would let the rest of onEnter register them for a view already removed.
    if (!View_Guide::canOpenGamePanel(kGuideView)) close();
}

void View_groupCopy::onExit()
{
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    // Another view may have entered and taken over the pointer in the meantime, so only the
    // current holder clears it.
    if (_instance == this) _instance = nullptr;
    Layer::onExit();
}

void View_groupCopy::close()
{
    // Removal can drop the last reference, so this one keeps the object alive until the method
    // returns. Callers must not touch members afterwards.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void View_groupCopy::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("View_groupCopy: layout ", kLayout, " is missing");
        return;
    }
    addChild(layout_.get());
    auto* director = engine::Director::getInstance();
    if (Node* screen = engine::childOf(layout_.get(), "layout")) {
        screen->setAnchorPoint({0, 0});
        screen->setPosition(director->getVisibleOrigin());
        screen->setContentSize(director->getVisibleSize());
        if (Node* body = engine::childOf(screen, "body")) {
            body->setAnchorPoint({0.5f, 0.5f});
            // The body is placed inside the screen node, which already starts at the visible
            // origin, so half the size is enough: 1000 by 600 gives 500, 300.
            body->setPosition(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
        }
    }
    if (auto* button = engine::seekChild<Widget>(layout_.get(), "btn_close"))
        button->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    content_ = engine::seekChild(layout_.get(), "content_group");
}

void View_groupCopy::onRecvJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GROUPCOPY || reply->getJsonData().empty()) return;
    const int func = reply->getFuncID();
    if (func != GROUPCOPY_FUNCID::FUNC_CONFIGINFO && func != GROUPCOPY_FUNCID::FUNC_CHG_INFO) return;
    json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_array()) {
        engine::logWarn("View_groupCopy: reply of function ", func, " is not a list");
        return;
    }
    if (data.size() > kMaxCopies) data.erase(data.begin() + kMaxCopies, data.end());
    if (func == GROUPCOPY_FUNCID::FUNC_CONFIGINFO)
        onConfiguration(std::move(data));
    else
        onChange(std::move(data));
}

// Rebuilds the row from scratch, so items of an earlier configuration cannot answer to the same
// tags. Without a content node the list is still stored, but nothing is drawn.
void View_groupCopy::onConfiguration(json records)
{
    info_base = std::move(records);
    if (content_) {
        content_->removeAllChildren();
        RefPtr<Node> file = engine::LayoutLoader::createNode(kItemLayout);
        // The item layout is loaded once and cloned per record. If it cannot be loaded no items
        // appear, yet the change list is still requested at the end.
        RefPtr<Node> itemTemplate(file ? engine::childOf(file.get(), "layout") : nullptr);
        float x = kFirstX;
        for (const json& record : info_base) {
            const auto copyID = JsonMsg_int(record, "copyid");
            RefPtr<Node> item = itemTemplate && copyID ? itemTemplate->clone() : nullptr;
            if (!item) continue;
            const int tag = tolv::clampInt(*copyID);
            item->setAnchorPoint({0, 0});
            item->setPosition(x, kItemY);
            item->setTag(tag);
            content_->addChild(item.get());
            // Moves on only after an item was added, so a skipped record leaves no gap. The second
            // item stands at kFirstX plus the first one's width plus kItemGap.
            x += item->getContentSize().width + kItemGap;
            if (auto* icon = engine::seekChild<engine::ui::ImageView>(item.get(), "img_icon")) {
                icon->loadTexture("mojie_icon_" + JsonMsg_text(record, "ico") + ".png",
                                  engine::ui::TextureResType::Plist);
                if (auto* go = engine::seekChild<Widget>(icon, "btn_goto")) {
                    arm(go, tag);
                    go->addClickEventListener([](engine::Ref* sender) {
                        auto* button = dynamic_cast<Widget*>(sender);
                        if (!button || !button->isEnabled()) return;
                        playSound("sound/104.mp3");
                        JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_ENTER_ROOM,
                                                 {{"copyid", button->getTag()}});
                    });
                }
            }
            // json::value throws on anything but an object or null-safe default, hence the type
            // check; a record without suits keeps its icon and button.
            const json suits = record.is_object() ? record.value("suits", json()) : json();
            Node* props = engine::seekChild(item.get(), "listProp");
            if (!suits.is_array() || !props) continue;
            for (std::size_t i = 0; i < suits.size() && i < static_cast<std::size_t>(kShownSuits); ++i) {
                // The entry number follows the list position, so an unusable suit id leaves its
                // own entry untouched and does not shift the others: suits[2] still goes to
                // item_3.
                if (!suits[i].is_number_integer()) continue;
                const int suitID = tolv::clampInt(suits[i].get<long long>());
                Node* entry = engine::childOf(props, "item_" + std::to_string(i + 1));
                if (!entry) continue;
                const auto* suit = tolv::LocalDataManager::getInstance()->getSuitInfo(suitID);
                if (auto* name = engine::seekChild<engine::ui::Text>(entry, "name"); name && suit)
                    name->setString(suit->getSuitName());
                if (auto* button = engine::seekChild<Widget>(entry, "btn")) {
                    arm(button, suitID);
                    button->addClickEventListener([](engine::Ref* sender) {
                        auto* tapped = dynamic_cast<Widget*>(sender);
                        UIRootView* ui = UIRootView::getInstance();
                        if (!tapped || !ui) return;
                        playSound("sound/112.mp3");
                        ui->addGeneralView(SuitInfoView::create(tapped->getTag()).get());
                    });
                }
            }
        }
    }
    // The new items carry no dots yet, so they are marked now. The change list is requested after
    // that, when the items exist for onChange to fill.
    hasNew();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CHG_INFO);
}

void View_groupCopy::onChange(json records)
{
    info_change = std::move(records);
    // A change list that arrives before the configuration is just stored; onConfiguration asks for
    // a new one when it is done.
    if (!info_base.is_array()) return;
    const int copyOfTeam = teamCopy();
    for (const json& record : info_base) {
        const auto copyID = JsonMsg_int(record, "copyid");
        Node* item = copyID ? itemOf(*copyID) : nullptr;
        if (!item) continue;
        const json* change = changeOf(info_change, *copyID);
        // The remaining count comes from the change record and the maximum from the configuration:
        // 2 and 5 end the text in 2/5. Without a change record the text stays, and canGoto below
        // turns the button off.
        if (change)
            if (auto* today = engine::seekChild<engine::ui::Text>(item, "info_today"))
                today->setString("今日可开启次数" + JsonMsg_text(*change, "lefttimes") + "/" +
                                 JsonMsg_text(record, "maxtimes"));
        if (auto* go = engine::seekChild<Widget>(item, "btn_goto")) go->setEnabled(canGoto(change, copyOfTeam));
    }
}

// The node belongs to content_, so the pointer is good only until the next onConfiguration clears
// the children.
Node* View_groupCopy::itemOf(long long copyID) const
{
    if (!content_) return nullptr;
    for (const auto& child : content_->getChildren())
        if (child->getTag() == copyID) return child.get();
    return nullptr;
}

// Can be called with no view open; the dots are touched only once an instance has its layout and
// configuration.
bool View_groupCopy::hasNew()
{
    const int captainCopy =
        Model_SNS_Team::hasInstance() ? Model_SNS_Team::getInstance()->hasNew_JoinGroupCopyTeam(false) : 0;
    if (_instance && _instance->layout_ && _instance->info_base.is_array()) _instance->markGotoDots(captainCopy);
    return false;
}

// Sets the dot on or off for each button it finds, so a mark from an earlier captain copy goes
// away. With captainCopy 3 only copy 3 is marked; 0 marks none, even for a record of id 0.
void View_groupCopy::markGotoDots(int captainCopy)
{
    for (const json& record : info_base) {
        const auto copyID = JsonMsg_int(record, "copyid");
        Node* item = copyID ? itemOf(*copyID) : nullptr;
        if (Node* go = item ? engine::seekChild(item, "btn_goto") : nullptr)
            game_setHasNewWidget(go, captainCopy != 0 && captainCopy == *copyID);
    }
}
