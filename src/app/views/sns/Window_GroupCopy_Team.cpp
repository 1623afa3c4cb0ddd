/*
 * Runs the group copy's team window, with one tab for the own team and two for rooms and join
 * requests. The own team is drawn from the shared model, while the other tabs query the server and
 * keep the reply as json. A reply is filtered, sorted and then drawn through onRefresh_tabView,
 * which ignores a tab that is not selected. The visible header arrows are the one record of the
 * sort order: a tap reorders the rows on screen, and the next reply is sorted by the same arrows.
 * Entering connects the window to messages, model and main view, and leaving disconnects it.
 */
#include "src/app/views/sns/Window_GroupCopy_Team.h"

#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/SocialCodes.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/sns/Dlg_SNS_Team.h"
#include "src/app/views/sns/SnsTeamRows.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>
#include <climits>
#include <string_view>

using nlohmann::json;
using engine::Node;
using M = Model_SNS_Team;
using namespace snsrows;

namespace {

namespace F = GROUPCOPY_FUNCID;

constexpr int kReadyLabelRed[3] = {255, 0, 0};
constexpr int kReadyLabelGreen[3] = {11, 232, 80};
// Children of a sortable header: its arrows, tagged 0 (ascending) and 1 (descending).
constexpr int kArrowUp = 0, kArrowDown = 1;
// The records' keys of the headers 1..3, and the row children that carry them as tags.
constexpr const char* kSortFields[] = {"", "level", "job", "curnum"};
// Index 0 is a filler so that a header's tag 1..3 can be used directly. Both arrays must keep the
// same order, since one sorts records and the other the rows drawn from them: "curnum" belongs to
// the child "status".
constexpr const char* kSortChildren[] = {"", "lv", "type", "status"};

// Null for a missing parent, a missing child or a child that is not a text; callers test for it
// and skip the step.
engine::ui::Text* textOf(Node* parent, const char* name)
{
    return parent ? dynamic_cast<engine::ui::Text*>(engine::seekChild(parent, name)) : nullptr;
}

void setText(Node* parent, const char* name, const std::string& text)
{
    if (auto* t = textOf(parent, name)) t->setString(text);
}

std::string careerText(long long career)
{
    const char* name = PlayerCareer(career);
    // Building a string from a null pointer is undefined, so a career without a name becomes an
    // empty text.
    return name ? name : "";
}

// A player's name as a row shows it: no control characters, long ones cut. The
// widget keeps the name itself, for the action menu.
std::string shownName(const std::string& name)
{
    return ChatLine::cutText(ChatLine::cleanText(name), ChatLine::kMaxNameChars);
}

int clampTag(long long v)
{
    // Tags are int while the server's numbers are wider: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative value that would sort first.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The ready label of a member row: red while preparing, green once ready.
void setReadyLabel(Node* row, int status)
{
    auto* label = textOf(row, "status");
    if (!label) return;
    label->setVisible(true);
    // Status 0 counts as preparing and any other value as ready.
    const int* c = status == 0 ? kReadyLabelRed : kReadyLabelGreen;
    label->setString(status == 0 ? "准备中" : "已准备");
    label->setTextColor({static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                         static_cast<std::uint8_t>(c[2]), 255});
}

// A list of the reply's records: objects with a name; anything else counts as none.
json recordsOf(const json& data)
{
    json out = json::array();
    if (!data.is_array()) return out;
    for (const json& r : data)
        if (r.is_object() && !JsonMsg_text(r, "name").empty()) out.push_back(r);
    return out;
}

long long sortKey(const json& record, int key)
{
    if (key < 1 || key > 3) return 0;
    // A record without a job sorts as 1, the same default fillRecordRow writes into the row's tag,
    // so records and rows order alike.
    const long long fallback = key == 2 ? 1 : 0;
    return JsonMsg_int(record, kSortFields[key]).value_or(fallback);
}

long long rowKey(Node* row, int key)
{
    Node* child = key >= 1 && key <= 3 ? engine::childOf(row, kSortChildren[key]) : nullptr;
    // A row without that child sorts as 0, as does a key outside 1..3.
    return child ? child->getTag() : 0;
}

// The name, level and career of a room or a join-request row, their tags the keys
// the headers order by; the name opens the action menu.
void fillRecordRow(Node* row, const json& record)
{
    const std::string name = JsonMsg_text(record, "name");
    if (auto* n = textOf(row, "name")) {
        n->setString(shownName(name));
        // The label is renamed from "name" to the player's own name, which the bound handler reads
        // and onAction_visitPlayer searches for. From here on a search for "name" no longer finds
        // this label, so the text has to be set through the pointer already held.
        n->setName(name);
        M::bindRow(n, &M::onClick_hitOtherRoom);
    }
    const long long level = JsonMsg_int(record, "level").value_or(0);
    if (auto* lv = textOf(row, "lv")) {
        lv->setString(std::to_string(level));
        // The tag keeps the number behind the text, so sorting compares 9 with 10 as numbers and
        // not as strings.
        lv->setTag(clampTag(level));
    }
    const long long job = JsonMsg_int(record, "job").value_or(1);
    if (auto* type = textOf(row, "type")) {
        type->setString(careerText(job));
        type->setTag(clampTag(job));
    }
}

Node* arrow(Node* header, int which)
{
    return header ? header->getChildByTag(which) : nullptr;
}

bool shown(Node* n)
{
    return n && n->isVisible();
}

} // namespace

engine::RefPtr<Window_GroupCopy_Team> Window_GroupCopy_Team::create(const json& copyid, const json& ico)
{
    // The title picture's name is built from ico, so a value that is neither text nor number
    // yields no window at all.
    if (ico.is_null() || (!ico.is_string() && !ico.is_number())) return nullptr;
    auto window = engine::createNode<Window_GroupCopy_Team>();
    if (!window) return nullptr;
    // A copy id that is not an integer counts as 0. It is set after construction, which suffices
    // because it is not read before a query or a create request.
    window->_copyID = copyid.is_number_integer() ? copyid.get<long long>() : 0;
    const std::string key = ico.is_string() ? ico.get<std::string>() : JsonMsg_text(json{{"k", ico}}, "k");
    // For example, ico "7" gives "mojie_title_7.png", which onEnter loads as the title.
    window->_copyName = "mojie_title_" + key + ".png";
    return window;
}

bool Window_GroupCopy_Team::init()
{
    if (!Layer::init()) return false;
    setName("Window_GroupCopy_Team");
    _model = M::getInstance();
    // Registered before the layout is loaded, so a switch code may arrive with nothing to draw on;
    // onRefresh_tabView then returns because _uiLayout is still null.
    _model->addWidget(this);
    return true;
}

Window_GroupCopy_Team::~Window_GroupCopy_Team()
{
    // Covers a window that was created but never entered, for which onExit does not run. The
    // hasInstance test keeps the destructor from building a new model.
    if (M::hasInstance()) M::getInstance()->removeWidget(this);
}

Node* Window_GroupCopy_Team::seek(const std::string& name) const
{
    // Null before the layout is loaded and for a name it lacks, so each use has to test the
    // result.
    return _uiLayout ? engine::seekChild(_uiLayout, name) : nullptr;
}

Node* Window_GroupCopy_Team::headerRow(int tag) const
{
    // Header rows are tagged from 1, one above the tab index: the tab at index 1 uses the row
    // tagged 2.
    Node* title = seek("content_title");
    return title ? title->getChildByTag(tag) : nullptr;
}

engine::ui::ListView* Window_GroupCopy_Team::listOf(int tab) const
{
    // The same offset applies to names, so tab index 0 uses "listview_1".
    return dynamic_cast<engine::ui::ListView*>(seek("listview_" + std::to_string(tab + 1)));
}

int Window_GroupCopy_Team::selectedTab() const
{
    // Returns -1 before the tabs exist, which matches no tab, so nothing is drawn until then.
    return _radioButtonGroup ? _radioButtonGroup->getSelectedButtonIndex() : -1;
}

void Window_GroupCopy_Team::onEnter()
{
    Layer::onEnter();
    if (!root_) {
        _itemTemplate = loadRow(kRoomRowLayout, "action");
        _itemTemplate_myTeam = loadRow(kMemberRowLayout, "action");
        root_ = engine::LayoutLoader::createNode(kLayout);
        if (root_) {
            addChild(root_.get());
            _uiLayout = engine::childOf(root_.get(), "layout");
        }
    }
    // The tab group marks the layout as wired, so a later entry does not build the tabs and their
    // dot a second time.
    if (_uiLayout && !_radioButtonGroup) {
        _uiLayout->setContentSize(engine::Director::getInstance()->getVisibleSize());
        if (Node* body = seek("body")) body->setPosition(_uiLayout->convertToNodeSpace(screenCentre()));
        if (auto* b = dynamic_cast<engine::ui::Button*>(seek("btn_close")))
            b->addClickEventListener([this](engine::Ref*) {
                click("sound/113.mp3");
                close();
            });
        if (auto* title = dynamic_cast<engine::ui::ImageView*>(seek("copyTitle")))
            title->loadTexture(_copyName, engine::ui::TextureResType::Plist);
        if (Node* tabs = seek("tabPanel")) {
            _radioButtonGroup = makeTabs(tabs,
                                         {{"tab_wodeduiwu", "mojie_btn_wodeduiwu_", "我的队伍"},
                                          {"tab_qitaduiwu", "mojie_btn_qitaduiwu_", "其他队伍"},
                                          {"tab_rudui", "mojie_btn_rudui_", "入队申请"}},
                                         [this](int index) { onSelectRadioItem(index); });
            // The join-request tab: only a captain sees it, with its red dot.
            _reqWidget_hot = tabs->getChildByName("tab_rudui");
            // Hidden until onRefresh_myTeam or onSwtich finds that the player is the captain.
            _reqWidget_hot->setVisible(false);
            if (auto dot = engine::ui::Sprite::createWithSpriteFrameName("img_hasNew.png")) {
                dot->setName("img_hasNew_1");
                // With the anchor at its own top right corner, the dot sits inside the tab's top
                // right corner instead of sticking out.
                dot->setAnchorPoint({1, 1});
                dot->setPosition({_reqWidget_hot->getContentSize().width, _reqWidget_hot->getContentSize().height});
                dot->setVisible(false);
                _reqWidget_hot->addChild(dot.get());
            }
        }
        // Header taps order the rooms (three headers) and the join requests (two).
        for (const auto& [tab, headers] : {std::pair{nearTeam, 3}, std::pair{joinReq, 2}}) {
            Node* row = headerRow(tab + 1);
            for (int h = 1; row && h <= headers; ++h)
                if (auto* header = dynamic_cast<engine::ui::Widget*>(row->getChildByTag(h))) {
                    header->setTouchEnabled(true);
                    // A structured binding cannot be captured by its plain name in C++17, hence
                    // the copy tab = tab. Each listener keeps its own tab and header number.
                    header->addClickEventListener([this, tab = tab, h](engine::Ref*) { onClick_sortHeader(tab, h); });
                }
        }
        for (int n = 1; n <= MaxTab; ++n) {
            // All three contents start hidden; onRefresh_tabView shows the one belonging to the
            // selected tab.
            if (Node* content = seek("content_" + std::to_string(n))) content->setVisible(false);
            if (auto* list = listOf(n - 1)) {
                list->setTouchEnabled(true);
                list->setScrollBarEnabled(false);
            }
        }
        if (auto* recruit = dynamic_cast<engine::ui::Button*>(seek("btn_recruit"))) {
            recruit->setTouchEnabled(true);
            recruit->addClickEventListener([](engine::Ref*) {
                click("sound/112.mp3");
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_SEND_MSG);
            });
        }
        // The label appears once a FUNC_START_COLD_TIME reply brings a time left.
        if (Node* left = seek("leaveTime")) left->setVisible(false);
        setUpTalk();
        txt_info = seek("txt_info");
        txt_info_bg = seek("txt_info_bg");
        txt_info_bg_bg = seek("txt_info_bg_bg");
        txt_info_bg_bg_ex = seek("txt_info_bg_bg_ex");
    }
    // onExit takes the window out of the model's views, so a later entry has to add it again; on
    // the first entry init has already done it and addWidget ignores the repeat.
    if (M::hasInstance()) M::getInstance()->addWidget(this);
    _model = M::getInstance();
    if (_reqWidget_hot)
        if (MainView* main = MainView::getInstance())
            main->registerHotPointWidget(PanelID::GroupCopyTeamPanel, _reqWidget_hot);
    // makeTabs selects the first tab without an event, so its content is drawn here. If another
    // tab is selected on a later entry, this call does nothing.
    onRefresh_tabView(myTeam);

    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int, tolv::MsgObject* msg) { onRecvJson(msg); });
    centre->addNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this,
                              [this](int, tolv::MsgObject* msg) { showChatMessage(msg); });
    centre->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this, [this](int id, tolv::MsgObject* m) {
        const json data = recvScriptMsg(id, m);
        // The message can name other panels, so the id is compared. value() needs an object, which
        // is why that is tested before.
        if (data.is_object() && data.value("panelID", json()) == PanelID::GroupCopyTeamPanel) close();
    });
    // Tells onExit that there are message listeners to remove.
    listening_ = true;
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    setTalkButtonHasNewStatus(false);
    // During a guide the window closes at once. This comes last, so that onExit finds everything
    // registered and can undo it, and because the window may be destroyed when close returns.
    if (View_Guide::isGuide()) close();
}

void Window_GroupCopy_Team::onExit()
{
    if (listening_) {
        auto* centre = tolv::MsgCenter::getInstance();
        centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
        centre->removeNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this);
        centre->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, this);
        listening_ = false;
    }
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    // The model may have been released before the window leaves; asking for it without the test
    // would build a new one.
    if (M::hasInstance()) M::getInstance()->removeWidget(this);
    if (_reqWidget_hot)
        if (MainView* main = MainView::getInstance())
            main->unregisterHotPointWidget(PanelID::GroupCopyTeamPanel, _reqWidget_hot);
    _itemTemplate.reset();
    _itemTemplate_myTeam.reset();
    Layer::onExit();
}

void Window_GroupCopy_Team::close()
{
    // Removal may drop the last reference while a listener or a member of this window is still
    // running; this one holds it until close returns.
    engine::RefPtr<Window_GroupCopy_Team> keep(this);
    removeFromParent();
}

// ============================== tabs

void Window_GroupCopy_Team::onSelectRadioItem(int index)
{
    click("sound/104.mp3");
    // The own team can be drawn at once from the model. The other tabs just send their query, so
    // the former tab's content stays on screen until the reply is drawn.
    if (index == myTeam) {
        onRefresh_tabView(myTeam);
    } else if (index == nearTeam) {
        queryRooms();
    } else if (index == joinReq) {
        _joinGroupMemberList = json::array();
        queryJoinReq();
    }
}

void Window_GroupCopy_Team::queryRooms()
{
    // Emptied before asking, so a tap on the apply-to-all button while the reply is under way
    // finds no rooms and sends nothing.
    _copyGroupList = json::array();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_QUERY_ROOM, {{"copyid", _copyID}});
}

void Window_GroupCopy_Team::queryJoinReq()
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_QUERY_JOINREQ);
}

void Window_GroupCopy_Team::onRefresh_tabView(int tab)
{
    const int selected = selectedTab();
    // A reply or switch code for a tab that is not selected ends here. Its data is already stored
    // by then, but the page on screen is left alone.
    if (!_uiLayout || tab != selected) return;
    for (int n = 1; n <= MaxTab; ++n) {
        if (Node* header = headerRow(n)) {
            header->setVisible(n == selected + 1);
            header->stopAllActions(); // a pending join-request query among them
        }
        if (Node* content = seek("content_" + std::to_string(n))) content->setVisible(n == selected + 1);
    }
    if (tab == myTeam)
        onRefresh_myTeam();
    else if (tab == nearTeam)
        onRefresh_groupCopyTeam();
    else
        onRefresh_joinReq();
    // Has to follow the refresh, which may hide its own header row, as an empty room list does.
    // The strip behind the headers then disappears with it.
    if (Node* title = seek("content_title")) title->setVisible(shown(headerRow(selected + 1)));
}

void Window_GroupCopy_Team::showTxt(const std::string& text, bool show)
{
    // The text is written only when it will be seen, so calls that hide the notice can pass an
    // empty string.
    if (auto* t = dynamic_cast<engine::ui::Text*>(txt_info); t && show) t->setString(text);
    for (Node* n : {txt_info, txt_info_bg, txt_info_bg_bg})
        if (n) n->setVisible(show);
    // This background is the counterpart of the other two: it is visible exactly when the notice
    // is not.
    if (txt_info_bg_bg_ex) txt_info_bg_bg_ex->setVisible(!show);
}

void Window_GroupCopy_Team::hideBottomButtons()
{
    Node* group = seek("btn_group");
    if (!group) return;
    for (const auto& child : group->getChildren()) {
        // Only children with a positive tag are treated as buttons; others in the group stay as
        // they are.
        if (child->getTag() <= 0) continue;
        child->setVisible(false);
        if (auto* w = dynamic_cast<engine::ui::Widget*>(child.get())) w->setTouchEnabled(false);
    }
}

void Window_GroupCopy_Team::setButton(const char* name, const std::string& title, std::function<void()> fn,
                                      std::optional<int> seconds)
{
    Node* group = seek("btn_group");
    auto* b = group ? dynamic_cast<engine::ui::Button*>(engine::childOf(group, name)) : nullptr;
    // A layout without the group or the button simply goes without it; callers are not told.
    if (!b) return;
    button_addListener_delayCanTouch(
        b, title, [fn = std::move(fn)](engine::Ref*) { fn(); }, seconds, 104);
}

// ============================== my team

void Window_GroupCopy_Team::addMemberRow(const SnsTeamMember& info, M::RowHandler handler,
                                         const engine::Color3B& colour, bool flag, bool kick)
{
    auto* list = listOf(myTeam);
    // A record without a name is skipped, as the name is the key by which its row is found,
    // recoloured and removed.
    if (!list || !_itemTemplate_myTeam || info.name.empty()) return;
    auto row = _itemTemplate_myTeam->clone();
    auto* w = dynamic_cast<engine::ui::Widget*>(row.get());
    // A list view takes widgets as items, so a template of another node type yields no row.
    if (!w) return;
    if (auto* name = textOf(row.get(), "name")) {
        name->setString(shownName(info.name));
        name->setName(info.name);
        colourText(name, colour);
        name->setEnabled(true);
        M::bindRow(name, handler);
    }
    setText(row.get(), "lv", std::to_string(info.level));
    setText(row.get(), "type", careerText(info.career));
    setReadyLabel(row.get(), info.status);
    if (Node* f = engine::seekChild(row.get(), "img_flag")) f->setVisible(flag);
    if (auto* btn = dynamic_cast<engine::ui::Button*>(engine::seekChild(row.get(), "btn"))) {
        // Renamed after it was found as "btn", as with the name label. The button is hidden and
        // made untouchable for rows that may not be removed, although its listener is bound in
        // either case.
        btn->setName(info.name);
        btn->setVisible(kick);
        btn->setTouchEnabled(kick);
        // Copied into the listener, because info belongs to the model and may be gone when the
        // button is tapped.
        const std::string who = info.name;
        btn->addClickEventListener([who](engine::Ref*) { sns_msg_post("qcdw", who); });
    }
    // rowNamed and removeRowNamed search for this name when a status or a removal arrives.
    row->setName(info.name);
    list->pushBackCustomItem(w);
}

void Window_GroupCopy_Team::onRefresh_myTeam()
{
    hideBottomButtons();
    M* m = _model;
    const int status = m->getMyTeamStatus();
    auto* list = listOf(myTeam);
    Node* content = seek("content_1");
    if (status == M::kNoTeam) {
        // Hiding the header row also makes onRefresh_tabView hide the strip around it.
        if (Node* header = headerRow(1)) header->setVisible(false);
        showTxt("您目前还没有加入任何队伍哦！", true);
        if (content) content->setVisible(false);
        setButton("btn_mid", "创建队伍", [this] {
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_CREATE_ROOM, {{"copyid", _copyID}});
        });
    } else {
        showTxt("", false);
        if (content) content->setVisible(true);
        if (list) {
            list->setVisible(true);
            list->removeAllItems();
        }
        // Gives the reference below something to bind to when the model has no member list,
        // without copying the list when it has one.
        static const std::vector<SnsTeamMemberPtr> kNone;
        const auto& members = m->members() ? *m->members() : kNone;
        // The captain's own row comes first, flagged and without a remove button; the rows of the
        // others have that button and no flag.
        if (status == M::kLeader) {
            addMemberRow(m->heroInfo(), &M::onClick_hitMe_inMyTeam, SnsTeamStyle::colour("player_titleColor_my"),
                         true, false);
            for (const auto& r : members)
                addMemberRow(*r, &M::onClick_hitOther_inMyTeam, visitColour(r->name), false, true);
            setButton("btn_left", "解散队伍", [m] { m->onClick_dismissTeam(); });
        } else {
            addMemberRow(m->heroInfo(), &M::onClick_hitMe_inOtherTeam, SnsTeamStyle::colour("player_titleColor_my"),
                         false, false);
            // The first of the other members is drawn as the captain, which relies on the order
            // the model keeps. For members B, A, C, B gets the flag and the leader's colour, while
            // A and C get their visit colours.
            for (std::size_t i = 0; i < members.size(); ++i)
                addMemberRow(*members[i], &M::onClick_hitOther_inOtherTeam,
                             i == 0 ? SnsTeamStyle::colour("player_titleColor_leader") : visitColour(members[i]->name),
                             i == 0, false);
            setButton("btn_left", "退出队伍", [m] { m->onClick_quitTeam(); });
        }
        // Draws the right-hand button, which depends on the player's role and ready status. It
        // returns early while there is no member list.
        onAction_changeReadyStatus(m->heroInfo());
    }
    // Runs for each of the three states, so the request tab disappears as soon as the player no
    // longer leads.
    if (_reqWidget_hot) _reqWidget_hot->setVisible(status == M::kLeader);
}

bool Window_GroupCopy_Team::onAction_changeReadyStatus(const SnsTeamMember& info)
{
    M* m = _model;
    const int status = m->getMyTeamStatus();
    // The result says that this view supports the operation, not that something was drawn, so it
    // is true here as well.
    if (!m->members() || selectedTab() != myTeam || (status != M::kLeader && status != M::kMember)) return true;
    // Only the player's own status changes the button. A captain gets the entry to the copy; a
    // member with status 0 gets a button sending flag 1, and with any other status one sending
    // flag 0.
    if (info.name == m->heroInfo().name) {
        if (status == M::kLeader)
            setButton("btn_right", "进入副本",
                      [] { JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_ENTRY_COPY); });
        else if (info.status == 0)
            setButton("btn_right", "准备",
                      [] { JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_ALREADY, {{"flag", 1}}); });
        else
            setButton("btn_right", "取消准备",
                      [] { JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_ALREADY, {{"flag", 0}}); });
    }
    // Applies to the player and the others alike; a name without a row on screen changes nothing.
    if (auto* list = listOf(myTeam))
        if (Node* row = rowNamed(list, info.name)) setReadyLabel(row, info.status);
    return true;
}

void Window_GroupCopy_Team::onSwtich(int code)
{
    // Of the model's switch codes, this window reacts to the end of a team (5) and to a changed
    // team (7).
    if (code != 5 && code != 7) return;
    onRefresh_tabView(myTeam);
    // Repeated here because the refresh above does nothing while another tab is selected, and the
    // request tab must follow the role even then.
    if (_reqWidget_hot) _reqWidget_hot->setVisible(code == 7 && _model->getMyTeamStatus() == M::kLeader);
}

void Window_GroupCopy_Team::onAction_addTeamMember(const SnsTeamMember& member)
{
    M* m = _model;
    const int status = m->getMyTeamStatus();
    // Nothing needs drawing while another tab is selected: the model already holds the new member,
    // and choosing the team tab redraws the whole list from it.
    if (!m->members() || selectedTab() != myTeam || (status != M::kLeader && status != M::kMember)) return;
    // The role decides the row's menu and whether it shows the remove button, just as in the full
    // redraw.
    if (status == M::kLeader)
        addMemberRow(member, &M::onClick_hitOther_inMyTeam, visitColour(member.name), false, true);
    else
        addMemberRow(member, &M::onClick_hitOther_inOtherTeam, visitColour(member.name), false, false);
}

void Window_GroupCopy_Team::onAction_removeTeamMember(const std::string& name)
{
    M* m = _model;
    const int status = m->getMyTeamStatus();
    if (!m->members() || selectedTab() != myTeam || (status != M::kLeader && status != M::kMember)) return;
    removeRowNamed(listOf(myTeam), name);
}

void Window_GroupCopy_Team::onAction_visitPlayer(const std::string& name)
{
    // The room's lists stand below its content group; the member list's captain keeps his colour.
    Node* group = seek("content_group");
    if (!group) return;
    const engine::Color3B visit = SnsTeamStyle::colour("player_titleColor_visit");
    for (const std::string_view listName : {"listview_body", "listview_1"}) {
        Node* list = engine::seekChild(group, std::string(listName));
        if (!shown(list) || (listName == "listview_body" && name == _model->captainName())) continue;
        // The label was renamed to the player's name when its row was filled, so the same name
        // finds first the row and then the label in it.
        if (Node* row = rowNamed(list, name)) colourText(engine::childOf(row, name), visit);
    }
}

// ============================== replies

void Window_GroupCopy_Team::onRecvJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // This message type serves several modules, so replies meant for others are dropped before
    // their json is read.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GROUPCOPY) return;
    const long long func = reply->getFuncID();
    if (func != F::FUNC_QUERY_ROOM && func != F::FUNC_JOIN_ROOM && func != F::FUNC_QUERY_JOINREQ &&
        func != F::FUNC_START_COLD_TIME)
        return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    // Holds the window through the redraw, in case something in it closes the window.
    engine::RefPtr<Window_GroupCopy_Team> keep(this);
    if (func == F::FUNC_QUERY_ROOM) {
        _copyGroupList = recordsOf(data);
        // Sorted by the arrows before drawing, so a refresh keeps the order the player chose.
        sortList(_copyGroupList, nearTeam);
        onRefresh_tabView(nearTeam);
    } else if (func == F::FUNC_QUERY_JOINREQ) {
        _joinGroupMemberList = recordsOf(data);
        sortList(_joinGroupMemberList, joinReq);
        onRefresh_tabView(joinReq);
    } else if (func == F::FUNC_JOIN_ROOM) {
        onJoinReply(data);
    } else {
        // Only FUNC_START_COLD_TIME is left here, because the test above let no other function
        // through.
        onRefresh_leaveTime(data);
    }
}

void Window_GroupCopy_Team::onRefresh_leaveTime(const json& data)
{
    const long long left = JsonMsg_int(data, "lefttime").value_or(0);
    auto* label = dynamic_cast<engine::ui::Text*>(seek("leaveTime"));
    // No time left, a missing field or a missing label leaves any running countdown untouched.
    if (left <= 0 || !label) return;
    // Stops an earlier countdown, which would otherwise go on writing to the same label.
    label->stopAllActions();
    label->setVisible(true);
    // One second per step, down to 1; the label goes one second after showing 1.
    const auto steps = static_cast<unsigned>(std::min<long long>(left, kMaxCountdown));
    // Shared by both lambdas and kept on the heap, since the action goes on running after this
    // function has returned.
    auto remaining = std::make_shared<long long>(steps);
    auto show = [label, remaining] { label->setString(std::to_string(*remaining) + "秒后进入副本"); };
    show();
    // With 3 seconds left, 3 is shown at once, 2 and 1 after one and two seconds, and the third
    // step hides the label; so the number of repeats equals the starting value. Larger times start
    // at kMaxCountdown.
    auto tick = engine::CallFunc::create([label, remaining, show] {
        if (--*remaining > 0)
            show();
        else
            label->setVisible(false);
    });
    label->runAction(
        engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(1), tick).get(), steps).get());
}

// ============================== rooms

void Window_GroupCopy_Team::onRefresh_groupCopyTeam()
{
    auto* list = listOf(nearTeam);
    hideBottomButtons();
    if (_copyGroupList.empty()) {
        if (Node* header = headerRow(2)) header->setVisible(false);
        showTxt("目前没有前往该副本的队伍，请尝试刷新！", true);
        if (Node* content = seek("content_2")) content->setVisible(false);
        setButton("btn_mid", "刷新", [this] { queryRooms(); });
        return;
    }
    showTxt("", false);
    if (Node* content = seek("content_2")) content->setVisible(true);
    if (list && _itemTemplate) {
        list->setVisible(true);
        list->removeAllItems();
        for (const json& room : _copyGroupList) {
            auto row = _itemTemplate->clone();
            auto* w = dynamic_cast<engine::ui::Widget*>(row.get());
            if (!w) continue;
            // The listener below sends this full id; the clamped copy in the tags serves only to
            // find the row.
            const long long groupid = JsonMsg_int(room, "groupid").value_or(0);
            const long long cur = JsonMsg_int(room, "curnum").value_or(0);
            fillRecordRow(row.get(), room);
            if (auto* st = textOf(row.get(), "status")) {
                st->setVisible(true);
                st->setString(std::to_string(cur) + "/" + std::to_string(JsonMsg_int(room, "maxnum").value_or(0)));
                st->setTag(clampTag(cur));
            }
            if (auto* btn = dynamic_cast<engine::ui::Button*>(engine::seekChild(row.get(), "btn"))) {
                btn->setTag(clampTag(groupid));
                // Any status other than 0 means a request was already sent, so the button is
                // disabled and says so.
                const bool applied = JsonMsg_int(room, "status").value_or(0) != 0;
                btn->setTitleText(applied ? "已申请" : "申请加入");
                btn->setEnabled(!applied);
                btn->setTouchEnabled(true);
                btn->addClickEventListener([this, groupid](engine::Ref*) {
                    click("sound/104.mp3");
                    // A single room is sent as an array of one, such as [5], the same form the
                    // apply-to-all button uses.
                    applyTo(json::array({groupid}));
                });
            }
            // onJoinReply finds the row through this tag, clamping the id in the same way.
            row->setTag(clampTag(groupid));
            list->pushBackCustomItem(w);
        }
    }
    // This refresh button gets a delay of kRefreshSeconds, whereas the one on the empty page is
    // set without any.
    setButton("btn_left", "刷新", [this] { queryRooms(); }, kRefreshSeconds);
    Node* group = seek("btn_group");
    if (auto* all = group ? dynamic_cast<engine::ui::Button*>(engine::childOf(group, "btn_right")) : nullptr) {
        // The own team tab uses the same button through setButton, so actions still running on it
        // are stopped and its state and title are set afresh.
        all->stopAllActions();
        all->setVisible(true);
        all->setTouchEnabled(true);
        all->setEnabled(true);
        all->setTitleText("一键申请");
        all->addClickEventListener([this](engine::Ref*) {
            click("sound/104.mp3");
            json ids = json::array();
            // The ids are gathered at the tap, so rooms applied to since the drawing are left out.
            // Rooms 5, 6, 7 with status 0, 1, 0 give [5, 7]; if none is open, nothing is sent.
            for (const json& room : _copyGroupList)
                if (JsonMsg_int(room, "status").value_or(0) == 0) ids.push_back(JsonMsg_int(room, "groupid").value_or(0));
            if (!ids.empty()) applyTo(ids);
        });
    }
}

void Window_GroupCopy_Team::applyTo(const json& groupIds)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_JOIN_ROOM, groupIds);
}

void Window_GroupCopy_Team::onJoinReply(const json& data)
{
    // A missing code compares unequal to 0, so just an explicit 0 counts as success.
    if (JsonMsg_int(data, "retcode") != 0) return;
    const auto groupid = JsonMsg_int(data, "groupid");
    if (!groupid) return;
    bool found = false;
    for (json& room : _copyGroupList)
        if (JsonMsg_int(room, "groupid") == groupid) {
            // Marks the stored record too, not just the button, because the apply-to-all button
            // picks its rooms from these records.
            room["status"] = 1;
            found = true;
        }
    // An answer for a room no longer in the list, or one arriving while another tab is selected,
    // changes no row.
    if (!found || selectedTab() != nearTeam) return;
    if (auto* list = listOf(nearTeam))
        for (auto* row : list->getItems())
            if (row->getTag() == clampTag(*groupid))
                if (auto* btn = dynamic_cast<engine::ui::Button*>(engine::seekChild(row, "btn"))) {
                    // Changes the one button in place, so the list is not rebuilt for each answer.
                    btn->setEnabled(false);
                    btn->setTitleText("已申请");
                }
}

// ============================== join requests

void Window_GroupCopy_Team::onRefresh_joinReq()
{
    hideBottomButtons();
    Node* header = headerRow(3);
    // The header row stays hidden on this tab even when there are requests, and serves below as
    // the node that carries the repeat timer.
    if (header) header->setVisible(false);
    auto* list = listOf(joinReq);
    if (_joinGroupMemberList.empty()) {
        showTxt("暂时没有入队申请！", true);
        if (Node* content = seek("content_3")) content->setVisible(false);
    } else {
        showTxt("", false);
        if (Node* content = seek("content_3")) content->setVisible(true);
        if (list && _itemTemplate) {
            list->setVisible(true);
            list->removeAllItems();
            for (const json& req : _joinGroupMemberList) {
                auto row = _itemTemplate->clone();
                auto* w = dynamic_cast<engine::ui::Widget*>(row.get());
                if (!w) continue;
                const long long tranid = JsonMsg_int(req, "tranid").value_or(0);
                fillRecordRow(row.get(), req);
                // Rooms and requests share one row template; a request has no player count to show
                // in this field.
                if (Node* st = engine::childOf(row.get(), "status")) st->setVisible(false);
                if (auto* btn = dynamic_cast<engine::ui::Button*>(engine::seekChild(row.get(), "btn"))) {
                    btn->setTitleText("同意");
                    btn->setTag(clampTag(tranid));
                    btn->setTouchEnabled(true);
                    btn->setEnabled(true);
                    if (Node* parent = btn->getParent())
                        btn->setPositionX(parent->getContentSize().width / 2);
                    Node* rowNode = row.get();
                    btn->addClickEventListener([this, tranid, rowNode](engine::Ref*) {
                        engine::RefPtr<Node> keep(rowNode); // the row holds this listener
                        click("sound/104.mp3");
                        // The row goes away at once, without waiting for an answer; the stored
                        // list keeps the request until the next reply replaces it.
                        acceptRequest(tranid);
                        if (auto* l = listOf(joinReq)) {
                            // Looked up at the tap, because removing earlier rows shifts the
                            // indices; a negative result means the row has already left the list.
                            const int at = l->getIndex(dynamic_cast<engine::ui::Widget*>(rowNode));
                            if (at >= 0) l->removeItem(at);
                        }
                    });
                }
                row->setTag(clampTag(tranid));
                list->pushBackCustomItem(w);
            }
        }
    }
    // Asked again 5 s after each drawing; any redraw of a selected tab stops it.
    if (header) {
        // Stopping first leaves a single timer running. The query's reply draws this tab again and
        // so starts the next one; if another tab is selected by then, the reply is not drawn and
        // the chain ends.
        header->stopAllActions();
        header->runAction(engine::Sequence::create(engine::DelayTime::create(kJoinReqSeconds),
                                                   engine::CallFunc::create([this] { queryJoinReq(); }))
                              .get());
    }
}

void Window_GroupCopy_Team::acceptRequest(long long tranID)
{
    sendTranCommit(tranID, 1, std::string());
}

// ============================== ordering

std::pair<int, bool> Window_GroupCopy_Team::arrowOrder(int tab) const
{
    Node* title = seek("content_title");
    Node* row = title ? engine::childOf(title, "title_" + std::to_string(tab + 1)) : nullptr;
    if (row)
        for (const auto& header : row->getChildren()) {
            const int key = header->getTag();
            // Children tagged outside 1..3 are not sortable headers and have no entry in
            // kSortFields.
            if (key < 1 || key > 3) continue;
            // The first header with a visible arrow decides, so at most one should show an arrow
            // at a time; onClick_sortHeader clears the others for that reason.
            if (shown(arrow(header.get(), kArrowUp))) return {key, false};
            if (shown(arrow(header.get(), kArrowDown))) return {key, true};
        }
    // With no arrow visible the order is by level, ascending.
    return {1, false};
}

void Window_GroupCopy_Team::sortList(json& list, int tab) const
{
    const auto [key, descending] = arrowOrder(tab);
    // A stable sort keeps records with equal keys in the server's order: levels 30, 10, 30
    // descending become 30, 30, 10 with the two 30s in their former sequence.
    std::stable_sort(list.begin(), list.end(), [key = key, descending = descending](const json& a, const json& b) {
        const long long ka = sortKey(a, key), kb = sortKey(b, key);
        return descending ? ka > kb : ka < kb;
    });
}

void Window_GroupCopy_Team::onClick_sortHeader(int tab, int h)
{
    Node* row = headerRow(tab + 1);
    Node* header = row ? row->getChildByTag(h) : nullptr;
    if (!header) return;
    Node* up = arrow(header, kArrowUp);
    Node* down = arrow(header, kArrowDown);
    bool descending = false;
    // The first tap on a header without an arrow clears the arrows of the whole row and starts
    // ascending. Further taps on it flip between the two: ascending, descending, ascending.
    if (!shown(up) && !shown(down)) {
        for (const auto& other : row->getChildren())
            for (int which : {kArrowUp, kArrowDown})
                if (Node* a = arrow(other.get(), which)) a->setVisible(false);
        if (up) up->setVisible(true);
    } else {
        if (up) up->setVisible(!up->isVisible());
        if (down) down->setVisible(!down->isVisible());
        // Read after the flip, so it describes the new order and not the one the player just left.
        descending = shown(down);
    }
    auto* list = listOf(tab);
    // The arrows have changed even if there is nothing to reorder, so the next reply will arrive
    // in the chosen order.
    if (!list || list->getItemCount() <= 1) return;
    // These references keep the rows alive while they are out of the list; otherwise removing them
    // could destroy them together with their listeners.
    std::vector<engine::RefPtr<engine::ui::Widget>> rows;
    for (auto* item : list->getItems()) rows.emplace_back(item);
    // Sorts by the tags of the rows on screen and leaves the stored json in its own order.
    std::stable_sort(rows.begin(), rows.end(), [h, descending](const auto& a, const auto& b) {
        const long long ka = rowKey(a.get(), h), kb = rowKey(b.get(), h);
        return descending ? ka > kb : ka < kb;
    });
    while (list->getItemCount() > 0) list->removeLastItem();
    for (const auto& r : rows) list->pushBackCustomItem(r.get());
    list->refreshView();
}
