/*
 * Shows the state of one shared team model in two places: a compact page, Dlg_SNS_Team, and a
 * window with three tabs, Window_SNS_Team. Both register with the model as widgets, pass their
 * team buttons on to its onClick_ methods and rebuild their lists in onSwtich() from its players,
 * teams and members, so neither keeps a copy of that data. Between rebuilds, the onAction_ methods
 * add, remove or recolour single rows, which they find by node name. Layouts are loaded on the
 * first onEnter(), and redraws before that return early.
 */
#include "src/app/views/sns/Dlg_SNS_Team.h"
#include "src/app/views/sns/SnsTeamRows.h"

#include "core/game/AudioManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"

namespace {

using M = Model_SNS_Team;
using engine::Node;
using namespace snsrows;

// The same key strings are passed to SnsTeamStyle::text() and SnsTeamStyle::colour() further down,
// so a renamed key has to change in both places.
const ModuleRegistry::Registrar kModule("app/views/sns/dlg_sns_team", [] {
    g_gameData["sns_team"] = {
        {"header_TeamHeader", "队长："},
        {"header_TeamList", "队伍列表："},
        {"header_playerList", "玩家列表："},
        {"info_no_in_team", "您目前还没有加入任何队伍哦！"},
        {"info_no_player", "附近好像没有可以组队的玩家哦，请稍候再试。"},
        {"info_no_team", "附近好像没有可加入的队伍哦，请稍候再试。"},
    };
    g_gameUiStyle["sns_team"] = {
        {"player_titleColor_my", {228, 52, 182}},     {"player_titleColor_leader", {233, 168, 31}},
        {"player_titleColor_unvisit", {68, 215, 57}}, {"player_titleColor_visit", {55, 161, 199}},
        {"team_titleColor_unvisit", {68, 215, 57}},   {"team_titleColor_visit", {253, 248, 192}},
        {"gang_titleColor", {108, 175, 250, 255}},
    };
});

// The model opens the window through this, filled when this file is linked in.
const bool kOpenWindows = [] {
    Model_SNS_Team::installOpenWindows([](int tab) { Window_SNS_Team::openWindows(tab); });
    return true;
}();

} // namespace

// ============================== the tracker's team page

engine::RefPtr<Dlg_SNS_Team> Dlg_SNS_Team::create()
{
    return engine::createNode<Dlg_SNS_Team>();
}

bool Dlg_SNS_Team::init()
{
    if (!Layer::init()) return false;
    setName("Dlg_SNS_Team");
    _model = M::getInstance();
    _model->addWidget(this);
    return true;
}

void Dlg_SNS_Team::onEnter()
{
    Layer::onEnter();
    // Loaded once and kept in root_, so a layer that leaves and enters again reuses its nodes.
    // This has to come before the switch below, because onSwtich() does nothing while _uiLayout is
    // null.
    if (!root_) {
        root_ = engine::LayoutLoader::createNode(kLayout);
        if (root_) {
            addChild(root_.get());
            _uiLayout = engine::childOf(root_.get(), "layout");
        }
    }
    // onExit() takes this layer off the model, so it has to register again on each entry. On the
    // first entry this repeats the call made in init().
    if (M::hasInstance()) M::getInstance()->addWidget(this);
    _model = M::getInstance();
    _model->onSwtich(2);
}

void Dlg_SNS_Team::onExit()
{
    // hasInstance() is asked first, so a layer that leaves after the model has gone does not call
    // getInstance().
    if (M::hasInstance()) M::getInstance()->removeWidget(this);
    Layer::onExit();
}

void Dlg_SNS_Team::onAction_refresh()
{
    M::getInstance()->onAction_refresh();
}

Node* Dlg_SNS_Team::content(const std::string& name) const
{
    // Null when the layout did not load or when the group or the child is missing, so callers that
    // use the node directly have to test it.
    Node* group = _uiLayout ? engine::childOf(_uiLayout, "content_group") : nullptr;
    return group ? engine::childOf(group, name) : nullptr;
}

// Adds one row to a list, with the whole row bound to the handler. The row is loaded under the
// player's name, and rowNamed() and removeRowNamed() search for that same string later, so callers
// must pass the name exactly as the model reports it. asItem is false for the single row in
// listview_head and true for rows of the real lists.
void Dlg_SNS_Team::setPlayerInfo(Node* list, const std::string& name, M::RowHandler handler, bool asItem,
                                 const engine::Color3B& colour)
{
    auto row = loadRow(kRowLayout, name);
    if (!row || !list) return;
    if (Node* title = engine::childOf(row.get(), "title")) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(title)) t->setString(name);
        colourText(title, colour);
    }
    M::bindRow(row.get(), handler);
    append(list, row.get(), asItem);
}

// Brings back one button group after onSwtich() has hidden them all, and connects its two buttons.
// It runs again on the same buttons at each redraw, so it counts on addClickEventListener()
// replacing the earlier callback; otherwise one click would run several.
void Dlg_SNS_Team::setBtnGroupListener(const std::string& group, std::function<void()> left,
                                       std::function<void()> right)
{
    Node* buttons = _uiLayout ? engine::childOf(_uiLayout, "btn_group") : nullptr;
    Node* g = buttons ? engine::childOf(buttons, group) : nullptr;
    if (!g) return;
    g->setVisible(true);
    for (auto [name, fn] : {std::pair{"btn_left", left}, std::pair{"btn_right", right}})
        if (auto* b = dynamic_cast<engine::ui::Button*>(engine::childOf(g, name))) {
            // The redraw hides the buttons as well as their groups, so showing the group alone
            // would leave it empty.
            b->setVisible(true);
            b->setTouchEnabled(true);
            // The init capture gives each button its own copy of the function, which outlives this
            // loop; C++17 also does not let a lambda capture a structured binding by its plain
            // name.
            b->addClickEventListener([fn = fn](engine::Ref*) {
                click("sound/112.mp3");
                fn();
            });
        }
}

void Dlg_SNS_Team::showInfo(const std::string& textKey, bool createButton)
{
    auto* info = dynamic_cast<engine::ui::Text*>(content("txt_info"));
    if (!info) return;
    info->setString(SnsTeamStyle::text(textKey));
    show(info);
    if (!createButton) return;
    // The create button is a child of the info text, not of a button group, so it can be seen only
    // while the text is shown.
    if (auto* b = dynamic_cast<engine::ui::Button*>(engine::childOf(info, "btn_createTeam"))) {
        b->setVisible(true);
        b->setTouchEnabled(true);
        b->addClickEventListener([](engine::Ref*) {
            click("sound/112.mp3");
            M::getInstance()->onClick_createTeam();
        });
    }
}

// Redraws the page for a code and remembers it in _status. Codes 2 and 5 show the no-team message,
// 3 the nearby players, 4 the nearby teams, 6 and 7 the hero's own team. Code 1 names no page: it
// draws the remembered one again with the current data.
void Dlg_SNS_Team::onSwtich(int code)
{
    if (!_uiLayout) return;
    M* m = M::getInstance();
    const int s = m->getMyTeamStatus();
    // Pages 2 to 4 are for a hero without a team. If a search result comes in after the hero has
    // joined one, it is dropped here and the team page stays.
    if (s != M::kNoTeam && (code == 2 || code == 3 || code == 4)) return;
    if (code == 1) {
        // A remembered page may be out of date by now. If _status is 3 when the hero joins a team,
        // the next code 1 turns it into 6 and draws the team instead of the nearby players.
        if (s != M::kNoTeam && _status != 5 && _status != 6 && _status != 7) _status = 6;
        code = _status;
    } else {
        _status = code;
    }
    // Everything is hidden first and each case shows only what it needs, so no case has to know
    // which page was drawn before it.
    hideChildren(engine::childOf(_uiLayout, "content_group"));
    Node* buttons = engine::childOf(_uiLayout, "btn_group");
    hideChildren(buttons);
    if (buttons)
        for (const auto& g : buttons->getChildren()) hideChildren(g.get());
    // Shared by the pages that have no list to act on; it offers the two searches, players on the
    // left and teams on the right.
    auto noPlayerButtons = [this, m] {
        setBtnGroupListener("btn_group_noplayer", [m] { m->onClick_getPlayers(); }, [m] { m->onClick_getTeams(); });
    };
    switch (_status) {
    case 2:
    case 5:
        showInfo("info_no_in_team", true);
        noPlayerButtons();
        break;
    case 3:
        // The list may be unset as well as empty, so it is tested before it is read. Both cases
        // end in the same message.
        if (m->players() && !m->players()->empty()) {
            Node* list = content("listview_1");
            // The list node is shared by the player page and the team page, so the rows of the
            // previous page have to go first.
            empty(list);
            for (const auto& p : *m->players())
                setPlayerInfo(list, p->name, &M::onClick_freePlayers, true, visitColour(p->name));
            show(list, true);
            setBtnGroupListener("btn_group_hasPlayer", [m] { m->onClick_inviteAll(); },
                                [m] { m->onClick_getTeams(); });
        } else {
            showInfo("info_no_player", false);
            noPlayerButtons();
        }
        break;
    case 4:
        if (m->teams() && !m->teams()->empty()) {
            Node* list = content("listview_1");
            empty(list);
            for (const auto& t : *m->teams()) {
                setPlayerInfo(list, t.name, &M::onClick_freeTeams, true, visitColour(t.name, true));
                // The row keeps the plain team name as its node name and only the visible title
                // gets the suffix. Setting the suffix through setPlayerInfo() would change the
                // node name too, and a later search by team name would miss the row.
                if (auto* row = rowNamed(list, t.name))
                    if (auto* title = dynamic_cast<engine::ui::Text*>(engine::childOf(row, "title")))
                        title->setString(t.name + "的队伍");
            }
            show(list, true);
            setBtnGroupListener("btn_group_hasTeam", [m] { m->onClick_getPlayers(); }, [m] { m->onClick_apply(); });
        } else {
            showInfo("info_no_team", true);
            noPlayerButtons();
        }
        break;
    case 6:
    case 7:
        if (s == M::kLeader) {
            // Members may not have been set yet. The buttons below are outside this test, so a
            // leader can still use them while the lists stay hidden.
            if (m->members()) {
                Node* head = content("listview_head");
                empty(head);
                // The hero gets a row of his own from heroInfo(), and the loop below adds one for
                // each entry of members(). The page therefore expects members() to leave the hero
                // out; otherwise he would appear twice.
                setPlayerInfo(head, m->heroInfo().name, &M::onClick_hitMe_inMyTeam, false,
                              SnsTeamStyle::colour("player_titleColor_my"));
                show(head);
                Node* body = content("listview_body");
                empty(body);
                for (const auto& r : *m->members())
                    setPlayerInfo(body, r->name, &M::onClick_hitOther_inMyTeam, true, visitColour(r->name));
                show(body, true);
            }
            setBtnGroupListener("btn_group_myTeam", [m] { m->onClick_dismissTeam(); },
                                [m] { m->onClick_gotoMyTeam(); });
        } else if (m->members() && !m->members()->empty()) {
            Node* head = content("listview_head");
            empty(head);
            if (m->getMyTeamCaptainInfo()) {
                setPlayerInfo(head, m->heroInfo().name, &M::onClick_hitMe_inOtherTeam, false,
                              SnsTeamStyle::colour("player_titleColor_my"));
                show(head);
            }
            Node* body = content("listview_body");
            empty(body);
            // The first entry of members() is taken to be the captain and gets the leader colour.
            // The order of that list therefore matters here.
            bool first = true;
            for (const auto& r : *m->members()) {
                setPlayerInfo(body, r->name, &M::onClick_hitOther_inOtherTeam, true,
                              first ? SnsTeamStyle::colour("player_titleColor_leader") : visitColour(r->name));
                first = false;
            }
            show(body, true);
            setBtnGroupListener("btn_group_otherTeam", [m] { m->onClick_quitTeam(); },
                                [m] { m->onClick_gotoMyTeam(); });
        }
        break;
    default:
        break;
    }
}

void Dlg_SNS_Team::onAction_addTeamMember(const SnsTeamMember& member)
{
    const int s = M::getInstance()->getMyTeamStatus();
    // Without a team there is no member page to add to. Otherwise the handler is chosen by the
    // hero's role, as in onSwtich(), so a row added later reacts like one from a full redraw.
    if (s == M::kNoTeam) return;
    setPlayerInfo(content("listview_body"), member.name,
                  s == M::kLeader ? &M::onClick_hitOther_inMyTeam : &M::onClick_hitOther_inOtherTeam, true,
                  visitColour(member.name));
}

void Dlg_SNS_Team::onAction_removeTeamMember(const std::string& name)
{
    removeRowNamed(content("listview_body"), name);
}

void Dlg_SNS_Team::onAction_visitPlayer(const std::string& name)
{
    const engine::Color3B visit = SnsTeamStyle::colour("player_titleColor_visit");
    Node* body = content("listview_body");
    // The captain's row keeps its own colour, so a visit does not repaint it. Hidden lists are
    // skipped: their rows belong to an earlier page and are built again, with fresh colours,
    // before they are shown.
    if (body && body->isVisible() && name != M::getInstance()->captainName())
        if (Node* row = rowNamed(body, name)) colourText(engine::childOf(row, "title"), visit);
    Node* list = content("listview_1");
    if (list && list->isVisible())
        if (Node* row = rowNamed(list, name)) colourText(engine::childOf(row, "title"), visit);
}

// ============================== the team window

Window_SNS_Team* Window_SNS_Team::_instance = nullptr;

// Opens the window if none is on stage, or reuses the present one, and selects a tab. Tabs count
// from 1 here and the radio buttons from 0, so tab 2 selects button 1. The selection raises no
// event, so onSelectRadioItem() does not run and no search is sent to the model from here.
void Window_SNS_Team::openWindows(int tab)
{
    if (!_instance) {
        UIRootView* ui = UIRootView::getInstance();
        if (!ui) return;
        auto window = create();
        ui->addSettingView(window.get());
    }
    // Tested again because _instance is set by onEnter(), not by create(), and is null once more
    // if the window closed itself while entering.
    if (_instance && _instance->_radioButtonGroup)
        _instance->_radioButtonGroup->setSelectedButtonWithoutEvent(tab - 1);
}

engine::RefPtr<Window_SNS_Team> Window_SNS_Team::create()
{
    return engine::createNode<Window_SNS_Team>();
}

bool Window_SNS_Team::init()
{
    if (!Layer::init()) return false;
    setName("Window_SNS_Team");
    _model = M::getInstance();
    _model->addWidget(this);
    return true;
}

void Window_SNS_Team::onEnter()
{
    Layer::onEnter();
    _instance = this;
    // Nodes, close button and tabs are made once. The tabs have to exist before the switch to code
    // 1 further down, because onSwtich() returns without a radio group.
    if (!root_) {
        root_ = engine::LayoutLoader::createNode(kLayout);
        if (root_) {
            addChild(root_.get());
            _uiLayout = engine::childOf(root_.get(), "layout");
        }
        if (_uiLayout) {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            _uiLayout->setContentSize(visible);
            // The body's position is relative to the layout, so the centre of the screen is
            // converted into the layout's space before use.
            if (Node* body = engine::seekChild(_uiLayout, "body"))
                body->setPosition(_uiLayout->convertToNodeSpace(screenCentre()));
            if (auto* close = engine::seekChild<engine::ui::Button>(_uiLayout, "btn_close"))
                close->addClickEventListener([this](engine::Ref*) {
                    click("sound/113.mp3");
                    this->close();
                });
            if (Node* tabs = engine::seekChild(_uiLayout, "tabPanel"))
                _radioButtonGroup = makeTabs(tabs,
                                             {{"tab_myteam", "team_btn_myteamsheet_", "我的队伍"},
                                              {"tab_aroundplayer", "team_btn_aroundplayersheet_", "附近玩家"},
                                              {"tab_aroundteam", "team_btn_aroundteamsheet_", "附近队伍"}},
                                             [this](int index) { onSelectRadioItem(index); });
        }
    }
    M::getInstance()->addWidget(this);
    M::getInstance()->onSwtich(1);
    View_Guide::onEnter_GuideView("guide_SNS_View");
    // The observer is stored under this and its callback uses this, so onExit() has to remove it
    // before the window can be destroyed.
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Comes last because close() runs onExit(), which undoes the registrations above. Closing any
    // earlier would leave the later ones in place on a window that has already left.
    if (View_Guide::isGuide()) close();
}

void Window_SNS_Team::onExit()
{
    if (M::hasInstance()) M::getInstance()->removeWidget(this);
    if (_instance == this) _instance = nullptr;
    View_Guide::onExit_GuideView("guide_SNS_View");
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void Window_SNS_Team::close()
{
    // Removing the window from its parent may release the last reference while close() is still
    // running, so one is held until it returns.
    engine::RefPtr<Window_SNS_Team> keep(this);
    removeFromParent();
}

void Window_SNS_Team::onAction_refresh()
{
    M::getInstance()->onAction_refresh();
}

int Window_SNS_Team::selectedTab() const
{
    return _radioButtonGroup ? _radioButtonGroup->getSelectedButtonIndex() : -1;
}

Node* Window_SNS_Team::content(const std::string& name) const
{
    Node* group = _uiLayout ? engine::seekChild(_uiLayout, "content_group") : nullptr;
    return group ? engine::childOf(group, name) : nullptr;
}

engine::ui::ListView* Window_SNS_Team::nearbyList() const
{
    // The layout nests two nodes of the same name: the outer one is shown and hidden with the
    // page, the inner one is the ListView that holds the rows. Callers use content() for
    // visibility and this method for rows.
    Node* outer = content("listview_1");
    return outer ? dynamic_cast<engine::ui::ListView*>(engine::childOf(outer, "listview_1")) : nullptr;
}

// Reacts to a tap on a tab. The team tab can be drawn at once from what the model holds. The other
// two only start a search here, and their lists appear when onSwtich() is called next.
void Window_SNS_Team::onSelectRadioItem(int index)
{
    click("sound/104.mp3");
    M* m = M::getInstance();
    // The status is passed as the code, but onSwtich() reads the code only on the nearby-teams
    // tab, so any value would draw the same page here.
    if (index == myTeam)
        onSwtich(m->getMyTeamStatus());
    else if (index == nearPlayer)
        m->onClick_getPlayers();
    else if (index == nearTeam)
        m->onClick_getTeams();
}

// Fills one row with name, level, career and gang. Unlike the compact page, it binds the handler
// to the name text rather than to the whole row, which leaves the gang text free to have a handler
// of its own. A null guildHandler makes the gang plain text.
void Window_SNS_Team::addPlayerRow(Node* list, const SnsTeamMember& member, M::RowHandler handler, bool asItem,
                                   const engine::Color3B& colour, M::RowHandler guildHandler)
{
    auto row = loadRow("sns_item_info_player.csb", member.name);
    if (!row || !list) return;
    if (auto* name = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "name"))) {
        name->setString(member.name);
        // The text node takes the player's name as its node name, so from here on "name" no longer
        // finds it. onAction_visitPlayer() relies on this and looks for the child by player name.
        name->setName(member.name);
        colourText(name, colour);
        M::bindRow(name, handler);
    }
    if (auto* lv = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "lv")))
        lv->setString(std::to_string(member.level) + "级");
    // PlayerCareer() may return null for a career, and the text then stays as the layout has it.
    if (const char* career = PlayerCareer(member.career))
        if (auto* type = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "type"))) type->setString(career);
    if (!member.gang.empty())
        if (auto* gang = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "groupName"))) {
            gang->setString(member.gang);
            gang->setName(member.gang);
            // Only a gang other than the hero's own can be tapped. With the hero in gang A, a
            // player of gang B gets the coloured, bound text, while one of gang A gets white text
            // that takes no touches.
            if (guildHandler && member.gang != M::getInstance()->heroInfo().gang) {
                colourText(gang, SnsTeamStyle::colour("gang_titleColor"));
                M::bindRow(gang, guildHandler);
            } else {
                gang->setTouchEnabled(false);
                colourText(gang, {255, 255, 255});
            }
        }
    // A row that is not a list item gets no place from a list, so it is centred by hand: a row 260
    // wide in a node 300 wide starts at x = 20.
    if (!asItem) {
        row->setAnchorPoint({0, 0});
        row->setPosition({(list->getContentSize().width - row->getContentSize().width) / 2,
                          (list->getContentSize().height - row->getContentSize().height) / 2});
    }
    append(list, row.get(), asItem);
}

void Window_SNS_Team::addTeamRow(Node* list, const SnsNearbyTeam& team, const engine::Color3B& colour)
{
    auto row = loadRow("sns_item_info_team.csb", team.name);
    if (!row || !list) return;
    if (auto* name = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "name"))) {
        name->setString(team.name + "的队伍");
        // Only the visible text carries the suffix. The node name stays the bare team name, which
        // is the string the click handler's node is known by.
        name->setName(team.name);
        colourText(name, colour);
        M::bindRow(name, &M::onClick_freeTeams);
    }
    if (auto* count = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "count")))
        count->setString("队伍人数: " + std::to_string(team.count));
    if (!team.gang.empty())
        if (auto* gang = dynamic_cast<engine::ui::Text*>(engine::childOf(row.get(), "groupName"))) {
            gang->setString(team.gang);
            gang->setName(team.gang);
            if (team.gang != M::getInstance()->heroInfo().gang) {
                colourText(gang, SnsTeamStyle::colour("gang_titleColor"));
                M::bindRow(gang, &M::onClick_applyGang);
            }
        }
    append(list, row.get(), true);
}

void Window_SNS_Team::showInfo(const std::string& textKey)
{
    if (auto* info = dynamic_cast<engine::ui::Text*>(content("txt_info"))) {
        info->setString(SnsTeamStyle::text(textKey));
        show(info);
    }
    show(content("txt_info_bg"));
    // This backdrop is searched for in the whole layout, not in content_group. onSwtich()
    // therefore hides it in a separate step before each redraw.
    if (_uiLayout) show(engine::seekChild(_uiLayout, "txt_info_bg_bg"));
}

// Redraws the window for the selected tab, the hero's team status and the lists in the model.
// Unlike in the compact page, the code hardly matters: only the nearby-teams tab reads it and
// draws its list for code 4. All content is hidden first, and the branch that matches shows its
// own nodes and picks a button set by number.
void Window_SNS_Team::onSwtich(int code)
{
    if (!_uiLayout || !_radioButtonGroup) return;
    M* m = M::getInstance();
    const int s = m->getMyTeamStatus();
    const int tab = selectedTab();
    hideChildren(engine::seekChild(_uiLayout, "content_group"));
    if (Node* bg = engine::seekChild(_uiLayout, "txt_info_bg_bg")) bg->setVisible(false);
    auto header = [this](const char* key) {
        if (auto* h = dynamic_cast<engine::ui::Text*>(content("header_1"))) {
            h->setString(SnsTeamStyle::text(key));
            show(h);
        }
    };
    const bool hasMembers = m->members().has_value();
    // Both team branches need the member list. A leader or member whose list is not set yet
    // matches no branch of this tab, and its content stays hidden until a later switch.
    if (tab == myTeam && s == M::kLeader && hasMembers) {
        header("header_TeamHeader");
        Node* head = content("listview_head");
        empty(head);
        addPlayerRow(head, m->heroInfo(), &M::onClick_hitMe_inOtherTeam, false,
                     SnsTeamStyle::colour("player_titleColor_my"), nullptr);
        show(head);
        show(content("header_2"));
        Node* body = content("listview_body");
        empty(body);
        for (const auto& r : *m->members())
            addPlayerRow(body, *r, &M::onClick_hitOther_inMyTeam, true, visitColour(r->name), &M::onClick_applyGang);
        show(body, true);
        updateBtnGroup(4);
    } else if (tab == myTeam && s == M::kMember && hasMembers) {
        header("header_TeamHeader");
        Node* head = content("listview_head");
        empty(head);
        const auto& members = *m->members();
        // The first member is shown as the captain in the head. An empty list leaves the head
        // without a row, and the test keeps front() from being called on it.
        if (!members.empty())
            addPlayerRow(head, *members.front(), &M::onClick_hitOther_inOtherTeam, false,
                         SnsTeamStyle::colour("player_titleColor_leader"), &M::onClick_applyGang);
        show(head);
        show(content("header_2"));
        Node* body = content("listview_body");
        empty(body);
        addPlayerRow(body, m->heroInfo(), &M::onClick_hitMe_inOtherTeam, true,
                     SnsTeamStyle::colour("player_titleColor_my"), nullptr);
        // Starts at 1 because entry 0 is already in the head. With members A, B and C, A is in the
        // head and the body lists the hero, B and C.
        for (std::size_t i = 1; i < members.size(); ++i)
            addPlayerRow(body, *members[i], &M::onClick_hitOther_inOtherTeam, true, visitColour(members[i]->name),
                         nullptr);
        show(body, true);
        updateBtnGroup(5);
    } else if (tab == myTeam && s == M::kNoTeam && (!hasMembers || m->members()->empty())) {
        showInfo("info_no_in_team");
        updateBtnGroup(1);
    } else if (tab == nearPlayer) {
        if (m->players() && !m->players()->empty()) {
            header("header_playerList");
            show(content("listview_1"), true);
            // The outer node has just been shown, but the rows go into the ListView inside it. If
            // that is missing, the header and buttons still appear.
            if (auto* list = nearbyList()) {
                list->removeAllItems();
                for (const auto& p : *m->players())
                    addPlayerRow(list, *p, &M::onClick_freePlayers, true, visitColour(p->name),
                                 &M::onClick_applyGang);
            }
            updateBtnGroup(2);
        } else {
            showInfo("info_no_player");
            updateBtnGroup(6);
        }
    } else if (tab == nearTeam && code == 4) {
        if (m->teams() && !m->teams()->empty()) {
            header("header_TeamList");
            show(content("listview_1"), true);
            if (auto* list = nearbyList()) {
                list->removeAllItems();
                for (const auto& t : *m->teams()) addTeamRow(list, t, visitColour(t.name, true));
            }
            updateBtnGroup(3);
        } else {
            showInfo("info_no_team");
            updateBtnGroup(7);
        }
    }
}

// Shows and connects the buttons for one of seven situations. n counts from 1: no team, nearby
// players, nearby teams, leader, member, no players found, no teams found. So 4 picks cases[3],
// with the dismiss and invite buttons. Other numbers leave all the buttons hidden.
void Window_SNS_Team::updateBtnGroup(int n)
{
    Node* group = _uiLayout ? engine::seekChild(_uiLayout, "btn_group") : nullptr;
    if (!group) return;
    hideChildren(group);
    M* m = M::getInstance();
    struct Side {
        const char* title;
        void (M::*handler)();
        // Set for the refresh buttons only, and handed on to button_addListener_delayCanTouch() as
        // it is.
        std::optional<int> seconds;
    };
    struct Case {
        std::optional<Side> mid, left, right;
    };
    const std::optional<int> none;
    const Case cases[] = {
        {Side{"创建队伍", &M::onClick_createTeam, none}, {}, {}},
        {{}, Side{"刷新", &M::onClick_getPlayers, 5}, Side{"一键邀请", &M::onClick_inviteAll, none}},
        {{}, Side{"刷新", &M::onClick_getTeams, 5}, Side{"一键申请", &M::onClick_apply, none}},
        {{}, Side{"解散队伍", &M::onClick_dismissTeam, none}, Side{"一键邀请", &M::onClick_inviteAll, none}},
        {{}, Side{"退出队伍", &M::onClick_quitTeam, none}, Side{"一键邀请", &M::onClick_inviteAll, none}},
        {Side{"刷新", &M::onClick_getPlayers, 5}, {}, {}},
        {Side{"刷新", &M::onClick_getTeams, 5}, {}, {}},
    };
    if (n < 1 || n > 7) return;
    const Case& c = cases[n - 1];
    auto delayed = [&](const char* name, const std::optional<Side>& side) {
        auto* b = dynamic_cast<engine::ui::Button*>(engine::childOf(group, name));
        if (!b || !side) return;
        // Copied out because the table is local to this call, while the click callback runs long
        // after it has gone. The model pointer is captured in the same way.
        auto handler = side->handler;
        button_addListener_delayCanTouch(
            b, std::string(side->title),
            [m, handler](engine::Ref*) {
                click("sound/104.mp3");
                (m->*handler)();
            },
            side->seconds, std::nullopt);
    };
    delayed("btn_mid", c.mid);
    delayed("btn_left", c.left);
    // The right button is connected directly and its seconds are not read. No right entry in the
    // table sets them; one that did would need the helper used for the other two.
    if (c.right)
        if (auto* b = dynamic_cast<engine::ui::Button*>(engine::childOf(group, "btn_right"))) {
            b->setVisible(true);
            b->setTouchEnabled(true);
            b->setEnabled(true);
            b->setTitleText(c.right->title);
            auto handler = c.right->handler;
            b->addClickEventListener([m, handler](engine::Ref*) {
                click("sound/104.mp3");
                (m->*handler)();
            });
        }
}

void Window_SNS_Team::onAction_addTeamMember(const SnsTeamMember& member)
{
    M* m = M::getInstance();
    // The body list belongs to the team tab. On another tab nothing is added, because the body is
    // emptied and filled from members() when that tab is drawn again.
    if (!m->members() || selectedTab() != myTeam) return;
    const int s = m->getMyTeamStatus();
    if (s == M::kNoTeam) return;
    Node* body = content("listview_body");
    // The body may still be hidden from an earlier switch, so it is shown before the row goes in.
    show(body, true);
    addPlayerRow(body, member, s == M::kLeader ? &M::onClick_hitOther_inMyTeam : &M::onClick_hitOther_inOtherTeam,
                 true, visitColour(member.name), &M::onClick_applyGang);
}

void Window_SNS_Team::onAction_removeTeamMember(const std::string& name)
{
    // Same condition as for adding: a change made while another tab is open is picked up by the
    // next full redraw.
    if (!M::getInstance()->members() || selectedTab() != myTeam) return;
    removeRowNamed(content("listview_body"), name);
}

void Window_SNS_Team::onAction_visitPlayer(const std::string& name)
{
    const engine::Color3B visit = SnsTeamStyle::colour("player_titleColor_visit");
    Node* body = content("listview_body");
    // The captain is left out so that his colour stays. The text is looked up by player name, not
    // by "name", because addPlayerRow() and addTeamRow() renamed it.
    if (body && body->isVisible() && name != M::getInstance()->captainName())
        if (Node* row = rowNamed(body, name)) colourText(engine::childOf(row, name), visit);
    Node* outer = content("listview_1");
    // Visibility is read from the outer node and the rows from the inner list, since onSwtich()
    // hides and shows only the outer one.
    if (outer && outer->isVisible())
        if (Node* row = rowNamed(nearbyList(), name)) colourText(engine::childOf(row, name), visit);
}
