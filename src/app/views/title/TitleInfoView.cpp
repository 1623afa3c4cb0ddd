/*
 * Lists the configured titles beside a details pane and asks the server to put one on or take it
 * off. The selected and the last drawn worn title are kept at file level, where create() can
 * preset the selection before a view exists; onExit() resets both. build() fills the pane and the
 * rows, and rowIds_, seledTitle and titleState then lead from a list index or title id to the
 * row's parts. The wear and back buttons only send a request; the picture changes when a server
 * message reaches the listeners set in onEnter().
 */
#include "src/app/views/title/TitleInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"

#include <ctime>
#include <limits>

using engine::Node;

namespace {
constexpr int kDefaultSelection = 1;
// The title whose row is marked and whose details build() shows first.
int g_selectedTitle = kDefaultSelection;
// The title last drawn as worn. The player model tells only the current one, so this is how
// intValueChanged() finds the row that has to lose its worn mark.
std::optional<int> g_wornTitle;

const ModuleRegistry::Registrar kModule("app/views/title/TitleInfoView", [] {
    g_selectedTitle = kDefaultSelection;
    g_wornTitle.reset();
});

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// 0 stands for no title worn, and is also the answer while there is no main player.
int wornTitleID()
{
    tolv::MainPlayerModel* p = tolv::GameController::getInstance()->getMainPlayer();
    return p ? p->getCurTitleID() : 0;
}

// Gives null both without a model and for a config that is not an array, so that callers have a
// single test to make before looping.
const nlohmann::json* titleConfig()
{
    if (!MainPlayerModelEx::hasInstance()) return nullptr;
    const nlohmann::json& config = MainPlayerModelEx::getInstance()->getTitleConfigInfo();
    return config.is_array() ? &config : nullptr;
}

// A title is owned when the model has a state for it; a null state means it is not.
bool isOwned(int titleID)
{
    return MainPlayerModelEx::hasInstance() && !MainPlayerModelEx::getInstance()->getTitleState(titleID).is_null();
}

// A positive whole id names the row's art file; anything else names none.
std::optional<int> rowID(const nlohmann::json& row)
{
    if (!row.is_object()) return std::nullopt;
    auto it = row.find("id");
    if (it == row.end() || !it->is_number_integer()) return std::nullopt;
    const long long id = it->get<long long>();
    if (id <= 0 || id > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(id);
}

// A missing key or a value that is not a string gives an empty text, so malformed rows do not
// throw.
std::string textOf(const nlohmann::json& row, const char* key)
{
    if (!row.is_object()) return "";
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

// Replaces the panel's contents, since the same panel serves one title after another. The label is
// put at the panel's full height, its top edge, as y grows upwards.
void fillRichPanel(Node* panel, const std::string& markup)
{
    if (!panel) return;
    panel->removeAllChildren();
    auto label = tolv::HTMLLabel::create(markup, {0, 0}, 18);
    if (!label) return;
    label->setPosition(0, panel->getContentSize().height);
    panel->addChild(label.get());
}
} // namespace

engine::RefPtr<TitleInfoView> TitleInfoView::create(std::optional<int> titleID)
{
    // Without an id the selection stays as it is, which is the default unless an earlier call has
    // set it.
    if (titleID) g_selectedTitle = *titleID;
    return engine::createNode<TitleInfoView>();
}

bool TitleInfoView::init()
{
    if (!Layer::init()) return false;
    setName("TitleInfoView");
    return true;
}

int TitleInfoView::selectedTitleID()
{
    return g_selectedTitle;
}

std::optional<int> TitleInfoView::rememberedWornTitleID()
{
    return g_wornTitle;
}

// True when no title is worn although at least one in the config is owned. Wearing any title turns
// it off, and an owned title missing from the config does not turn it on.
bool TitleInfoView::showRedPoint()
{
    const nlohmann::json* config = titleConfig();
    if (!config || wornTitleID() != 0) return false;
    for (const nlohmann::json& row : *config)
        if (auto id = rowID(row); id && isOwned(*id)) return true;
    return false;
}

// Takes seconds since the epoch, with 0 for a title that does not expire. The date is in local
// time and in the form of the current C locale; a time that cannot be converted gives an empty
// text.
std::string TitleInfoView::endTimeText(long long endTime)
{
    if (endTime == 0) return "无限制";
    const std::time_t t = static_cast<std::time_t>(endTime);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%c", &local);
    // strftime returns 0 when the text does not fit, and the result is then empty rather than cut
    // off.
    return std::string(buffer, n);
}

// An id of 0 asks for the worn title to be taken off. Nothing is changed locally here.
void TitleInfoView::sendTitleSwitch(int titleID)
{
    auto request = tolv::CM_TitleSwitch::create();
    request->setTitleID(titleID);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_TITLE_CURRENT, request.get());
}

void TitleInfoView::onEnter()
{
    Layer::onEnter();
    // The rows are built before the listeners are added, so a message finds them in place.
    if (!layout_) build();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_TITLE_ADD, this, [this](int, tolv::MsgObject* m) { addTitle(m); });
    centre->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int, tolv::MsgObject* m) { intValueChanged(m); });
}

void TitleInfoView::onExit()
{
    // The listeners capture this, so they have to be gone before the view can be destroyed.
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_TITLE_ADD, this);
    centre->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    // The selection outlives the view, so without this the next create() without an id would open
    // on the title tapped last.
    g_selectedTitle = kDefaultSelection;
    g_wornTitle.reset();
    Layer::onExit();
}

void TitleInfoView::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("TitleInfoView: layout ", kLayout, " is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(layout.get());
    layout_ = layout.get();
    // Any of these may be missing from the layout and is then null, which is why each use further
    // down tests first.
    node_ = engine::seekChild(layout_, "node");
    btnHelp_ = engine::seekChild<engine::ui::Widget>(layout_, "btn_help");
    btnBack_ = engine::seekChild<engine::ui::Widget>(layout_, "btn_back");
    btnWear_ = engine::seekChild<engine::ui::Widget>(layout_, "btn_wear");
    titleList_ = engine::seekChild<engine::ui::ListView>(layout_, "title_list");
    textCon_ = engine::seekChild<engine::ui::Text>(layout_, "text_con");
    textTime_ = engine::seekChild<engine::ui::Text>(layout_, "text_time");
    panelDes_ = engine::seekChild(layout_, "panel_des");
    panelExdes_ = engine::seekChild(layout_, "panel_exdes");

    if (btnHelp_)
        btnHelp_->addClickEventListener([this](engine::Ref*) {
            const PopupDialog popup = GameView_AddPopupDialog(this, kRuleLayout, "layout", "dlg", std::nullopt, true);
            if (!popup.root) return;
            if (auto* rule = engine::seekChild<engine::ui::Text>(popup.root, "lab_rule")) {
                rule->setVisible(true);
                rule->setString("1.称号一旦激活便会提供给角色属性加成，激活属性的加成与称号是否佩戴无关。\n"
                                "2.称号的佩戴属性只有在玩家佩戴该称号时才会加成到角色身上。\n"
                                "3.截止日期有限制的称号，只有在其持续时间内才能提供给角色属性加成。");
            }
        });
    showDetails(g_selectedTitle);
    buildRows();
    // Has to follow buildRows(), which fills seledTitle. A selected id without a row marks
    // nothing, though its details are still requested above.
    if (auto it = seledTitle.find(g_selectedTitle); it != seledTitle.end()) it->second->setVisible(true);
    if (titleList_) {
        titleList_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type == engine::ui::ListView::EventType::OnSelectedItemEnd)
                onRowSelected(titleList_->getCurSelectedIndex());
        });
        titleList_->setScrollBarEnabled(false);
    }
}

// Makes one list item for each usable config row. A row without a valid id or without its panel is
// skipped whole, leaving no trace in the list or the lookups.
void TitleInfoView::buildRows()
{
    const nlohmann::json* config = titleConfig();
    if (!config || !titleList_) return;
    for (const nlohmann::json& row : *config) {
        const std::optional<int> id = rowID(row);
        if (!id) {
            engine::logError("TitleInfoView: a title row without a positive id is skipped");
            continue;
        }
        auto rowLayout = engine::LayoutLoader::createNode(kRowLayout);
        auto* item = rowLayout ? engine::childOf<engine::ui::Widget>(rowLayout.get(), "panel") : nullptr;
        if (!item) continue;
        // The panel belongs to the loaded row layout. Taking it out there could drop its last
        // reference before the list has taken it over, so keep holds it in between.
        engine::RefPtr<engine::ui::Widget> keep(item);
        item->removeFromParent();
        titleList_->pushBackCustomItem(item);
        // Pushed together with the list item and nowhere else, so index i of the list is the title
        // rowIds_[i] even when config rows were skipped.
        rowIds_.push_back(*id);
        const engine::Size size = item->getContentSize();
        if (auto art = createTimeline_repeatePlay("csb/title/title_" + std::to_string(*id) + ".csb")) {
            art->setAnchorPoint({0.5f, 0.5f});
            art->setPosition(size.width / 2, size.height / 2);
            item->addChild(art.get());
        }
        if (Node* mark = engine::childOf(item, "seled")) {
            mark->setVisible(false);
            seledTitle[*id] = mark;
        }
        if (Node* state = engine::childOf(item, "node")) titleState[*id] = state;
        // Comes after the entry in titleState, which drawRowState() needs to find the row.
        drawRowState(*id);
    }
}

void TitleInfoView::onRowSelected(int index)
{
    // The list may report an index that belongs to no row, such as -1 for no selection.
    if (index < 0 || index >= static_cast<int>(rowIds_.size())) return;
    playSound("sound/112.mp3");
    // The old mark is looked up before the selection is overwritten. Tapping the selected row
    // again hides its mark and shows it once more.
    if (auto it = seledTitle.find(g_selectedTitle); it != seledTitle.end()) it->second->setVisible(false);
    g_selectedTitle = rowIds_[index];
    if (auto it = seledTitle.find(g_selectedTitle); it != seledTitle.end()) it->second->setVisible(true);
    showDetails(g_selectedTitle);
}

// Fills the pane for a title without changing the selection. The buttons end in one of three
// states: a title owned but not worn offers to wear it, the worn one offers to take it off, and
// one not owned shows the wear button without taps.
void TitleInfoView::showDetails(int titleID)
{
    if (!MainPlayerModelEx::hasInstance() || !layout_) return;
    MainPlayerModelEx* model = MainPlayerModelEx::getInstance();
    if (node_) {
        node_->removeAllChildren();
        if (auto art = game_getSprite("title_mingcheng_" + std::to_string(titleID) + ".png", true))
            node_->addChild(art.get());
    }
    const nlohmann::json& row = model->getSingleTitleInfo(titleID);
    // An unknown title gives empty texts here, which also clears those of the title shown before.
    if (textCon_) textCon_->setString(textOf(row, "desc"));
    fillRichPanel(panelDes_, textOf(row, "abildesc"));
    fillRichPanel(panelExdes_, textOf(row, "abilexdesc"));
    // Both are hidden first, so that the button of the previous title does not stay beside the new
    // one.
    if (btnBack_) btnBack_->setVisible(false);
    if (btnWear_) btnWear_->setVisible(false);

    const nlohmann::json& state = model->getTitleState(titleID);
    if (!state.is_null()) {
        // A state without a whole number as its end time keeps this 0 and reads as unlimited.
        long long endTime = 0;
        if (auto it = state.find("endTime"); it != state.end() && it->is_number_integer()) endTime = it->get<long long>();
        if (textTime_) textTime_->setString(endTimeText(endTime));
        if (wornTitleID() != titleID) {
            if (btnWear_) {
                btnWear_->setVisible(true);
                btnWear_->setEnabled(true);
                // A title not owned that was shown earlier has left the button without touch, so
                // it has to be switched on again.
                btnWear_->setTouchEnabled(true);
                btnWear_->addClickEventListener([titleID](engine::Ref*) {
                    playSound("sound/104.mp3");
                    sendTitleSwitch(titleID);
                });
            }
        } else if (btnBack_) {
            btnBack_->setVisible(true);
            btnBack_->setEnabled(true);
            btnBack_->setTouchEnabled(true);
            btnBack_->addClickEventListener([](engine::Ref*) {
                playSound("sound/104.mp3");
                sendTitleSwitch(0);
            });
        }
    } else {
        if (textTime_) textTime_->setString("未知");
        if (btnWear_) {
            // The normal look, but no taps.
            btnWear_->setVisible(true);
            btnWear_->setEnabled(true);
            btnWear_->setTouchEnabled(false);
        }
    }
}

// Redraws a row's state from the model, so it can be called at any time and for any id; one
// without a row is ignored.
void TitleInfoView::drawRowState(int titleID)
{
    auto it = titleState.find(titleID);
    if (it == titleState.end()) return;
    Node* state = it->second;
    Node* worn = engine::childOf(state, "cdz");
    Node* owned = engine::childOf(state, "yjh");
    Node* notOwned = engine::childOf(state, "wjh");
    // Cleared first because a row is redrawn in place. With all three hidden, at most one is
    // visible at the end.
    for (Node* n : {worn, owned, notOwned})
        if (n) n->setVisible(false);
    if (isOwned(titleID)) {
        if (owned) owned->setVisible(true);
        // Worn is a special case of owned, so its mark replaces the owned one. A title that is not
        // owned does not get the worn mark even if its id is the current one.
        if (wornTitleID() == titleID) {
            if (owned) owned->setVisible(false);
            if (worn) worn->setVisible(true);
            // Recorded only when the row is really drawn as worn, ready for the next change.
            g_wornTitle = titleID;
        }
    } else if (notOwned) {
        notOwned->setVisible(true);
    }
}

// Only the id comes from the message; whether the title is owned is read from the model again. The
// range is checked before the id is narrowed to int.
void TitleInfoView::addTitle(tolv::MsgObject* msg)
{
    auto* added = tolv::msgCast<tolv::SM_TitleAdd>(msg);
    if (!added) return;
    const long long id = added->getTitleID();
    if (id <= 0 || id > std::numeric_limits<int>::max()) return;
    drawRowState(static_cast<int>(id));
}

// Both redraws below read the worn id from the player model and not from the message, so the model
// must already hold the new value when this runs.
void TitleInfoView::intValueChanged(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    if (!change || change->getType() != IntValueType::INTVALUE_CUR_TITLEID) return;
    // Another object's worn title is not ours: the core keeps only the main player's.
    tolv::MainPlayerModel* p = tolv::GameController::getInstance()->getMainPlayer();
    if (!p || change->getObjID() != p->getObjID()) return;
    const long long v = change->getValue();
    // If title 3 was worn and 5 arrives, row 3 is redrawn as merely owned here, and row 5 gets the
    // worn mark below, which also makes 5 the remembered title.
    if (g_wornTitle) {
        drawRowState(*g_wornTitle);
        showDetails(g_selectedTitle);
    }
    // With 0 nothing is worn any more, so there is no new row to draw and the redraw above is all
    // that is needed.
    if (v != 0 && v > 0 && v <= std::numeric_limits<int>::max()) {
        showDetails(static_cast<int>(v));
        drawRowState(static_cast<int>(v));
    }
}
