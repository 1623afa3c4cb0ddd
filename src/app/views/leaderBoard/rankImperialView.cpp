/*
 * Fills a two-tab ranking panel from four JSON records that the game server sends in reply to the
 * requests made in init. onRecvJsonMsg stores each reply in its own member, and the recharge
 * ranking also opens the tabs through initLeftView. From then on selTab is the one path to the
 * screen: it sets the check boxes and refills the middle and right parts from the records held for
 * that tab. A record that comes after its tab was drawn therefore shows at the next selTab. Layout
 * lookups may give null, and the part concerned is then skipped.
 */
#include "src/app/views/leaderBoard/rankImperialView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/PanelID.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleChat/ChatLine.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/leaderBoard/rankImperialView", [] {});

namespace F = IMPERIAL_RANK_FUNCID;

// Does nothing when the parent is null or holds no Text of that name, so callers need not check
// the layout first.
void setText(Node* in, const std::string& name, const std::string& text)
{
    if (auto* label = in ? engine::seekChild<engine::ui::Text>(in, name) : nullptr) label->setString(text);
}

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}
} // namespace

RefPtr<rankImperialView> rankImperialView::create()
{
    return engine::createNode<rankImperialView>();
}

bool rankImperialView::init()
{
    if (!Layer::init()) return false;
    setName("rankImperialView");
    // The listener is in place before the requests below go out, so a reply finds it however early
    // it comes.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* msg) { onRecvJsonMsg(msg); });
    for (int func : {F::FUN_RECHARGE_CONF, F::FUN_RECHARGE_DATA, F::FUN_CONSUME_CONF, F::FUN_CONSUME_DATA})
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME, func);
    return true;
}

void rankImperialView::onEnter()
{
    Layer::onEnter();
    // A view that enters again keeps its nodes and their listeners; a load that failed is tried
    // again.
    if (!layout_) build();
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Comes last, since close() takes the view off its parent and no later step should count on it
    // still being in the scene.
    if (View_Guide::isGuide()) close();
}

void rankImperialView::onExit()
{
    // Both callbacks capture a bare this, so they must be gone before the view can be destroyed.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void rankImperialView::close()
{
    // The parent may hold the last reference; keep holds the view until this function returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void rankImperialView::build()
{
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) {
        engine::logError("rankImperialView: layout ", kLayout, " is missing");
        return;
    }
    layout_->setPosition(screenCentre());
    if (Node* black = engine::childOf(layout_.get(), "panel_black"))
        black->setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (Node* panel = engine::seekChild(layout_.get(), "panel"))
        if (auto* button = engine::seekChild<engine::ui::Widget>(panel, "btn_close"))
            button->addClickEventListener([this](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
                if (layout_) layout_->setVisible(false);
                close();
            });
    // The tabs wait for the first recharge ranking.
    for (int n = 1; n <= 2; ++n)
        if (CheckBox* box = tabBox(n)) box->setTouchEnabled(false);
    if (Node* right = engine::seekChild(layout_.get(), "imgRightBg"))
        if (auto* button = engine::seekChild<engine::ui::Widget>(right, "btn_recharge"))
            button->addClickEventListener([](engine::Ref*) {
                postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                              {{"panelID", PanelID::RechargePanel}, {"isCloseOtherDlg", true}});
            });
}

CheckBox* rankImperialView::tabBox(int n) const
{
    // Goes down one container at a time because the award slots in the middle part are also named
    // panel_item_1 and so on, and a search from the root could meet one of those first. Gives null
    // as soon as a step is missing.
    Node* left = layout_ ? engine::seekChild(layout_.get(), "imgLeftBg") : nullptr;
    Node* list = left ? engine::seekChild(left, "listView") : nullptr;
    Node* item = list ? engine::seekChild(list, "panel_item_" + std::to_string(n)) : nullptr;
    return item ? engine::seekChild<CheckBox>(item, "sel_checkBox") : nullptr;
}

void rankImperialView::onRecvJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME) return;
    const int func = reply->getFuncID();
    json* record = nullptr;
    switch (func) {
    case F::FUN_RECHARGE_CONF: record = &rechargeBaseInfo; break;
    case F::FUN_RECHARGE_DATA: record = &rechargeRankInfo; break;
    case F::FUN_CONSUME_CONF: record = &consumeBaseInfo; break;
    case F::FUN_CONSUME_DATA: record = &consumeRankInfo; break;
    default: return;
    }
    json data = JsonMsg_decode(reply->getJsonData());
    // A reply that is not an object is kept as an empty one, so the four members stay objects and
    // the fill functions fall back to the default minimum, no tiers and no rows. For the recharge
    // ranking this still opens the tabs.
    if (!data.is_object()) {
        engine::logWarn("rankImperialView: reply of function ", func, " is not a record");
        data = json::object();
    }
    *record = std::move(data);
    if (func == F::FUN_RECHARGE_DATA) initLeftView();
}

void rankImperialView::initLeftView()
{
    if (!layout_) return;
    if (Node* left = engine::seekChild(layout_.get(), "imgLeftBg"))
        if (auto* list = engine::seekChild<engine::ui::ListView>(left, "listView")) list->setScrollBarEnabled(false);
    // Ends the touch lock set in build(), as selTab leaves tab 2 touchable. Each recharge ranking
    // passes here, so a later one brings the view back to tab 1.
    selTab(1);
    for (int n = 1; n <= 2; ++n)
        if (CheckBox* box = tabBox(n))
            box->addEventListener([this, n](engine::Ref*, CheckBox::EventType type) {
                if (type != CheckBox::EventType::Selected) return;
                tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
                selTab(n);
            });
}

void rankImperialView::selTab(int n)
{
    if (n != 1 && n != 2) return;
    tab_ = n;
    for (int k = 1; k <= 2; ++k)
        if (CheckBox* box = tabBox(k)) {
            // The selected box takes no touch, so a second tap cannot clear it and one tab stays
            // selected.
            box->setSelected(k == n);
            box->setTouchEnabled(k != n);
        }
    initMidView(configurationOf(n));
    initRightView(n);
}

void rankImperialView::initMidView(const json& configuration)
{
    Node* mid = layout_ ? engine::seekChild(layout_.get(), "imgMidBg") : nullptr;
    if (!mid) return;
    setText(mid, "txt_time", JsonMsg_text(configuration, "timeDesc"));
    setText(mid, "txt_desc", JsonMsg_text(configuration, "ruleDesc"));
    // A named value rather than a temporary: tiers below is a reference and must have something to
    // refer to for the whole function.
    const json empty = json::array();
    const json& tiers =
        configuration.is_object() && configuration.contains("entryList") && configuration["entryList"].is_array()
            ? configuration["entryList"]
            : empty;
    // Both tabs fill the same slots: a slot beyond this tab's tiers is hidden.
    for (int k = 1; k <= kMaxTiers; ++k) {
        Node* tier = engine::childOf(mid, "imgItem_" + std::to_string(k));
        if (!tier) continue;
        // With 3 tiers, slots 1 to 3 are shown and 4 to 10 hidden.
        const bool used = static_cast<std::size_t>(k) <= tiers.size();
        tier->setVisible(used);
        // Hides the award slots before filling them: when a tier has three awards on one tab and
        // one on the other, the second and third must not stay visible after the switch.
        for (int j = 1; j <= kAwardSlots; ++j) setShown(engine::seekChild(tier, "panel_item_" + std::to_string(j)), false);
        if (!used) continue;
        const json& entry = tiers[static_cast<std::size_t>(k - 1)];
        if (!entry.is_object() || !entry.contains("award") || !entry["award"].is_array()) continue;
        const json& awards = entry["award"];
        // Awards count from 0 and slots from 1, so awards[0] goes to panel_item_1 and a fourth
        // award is dropped. An award without an id leaves its slot hidden.
        for (std::size_t j = 0; j < awards.size() && j < static_cast<std::size_t>(kAwardSlots); ++j) {
            const auto id = JsonMsg_int(awards[j], "id");
            Node* slot = engine::seekChild(tier, "panel_item_" + std::to_string(j + 1));
            if (!slot || !id) continue;
            slot->setVisible(true);
            Widget_ItemIcon::createItemIcon(slot, tolv::clampInt(*id), JsonMsg_int(awards[j], "num"), true);
        }
    }
}

std::string rankImperialView::tenths(long long value)
{
    const std::string sign = value < 0 ? "-" : "";
    // The sign is split off first: -5 / 10 would be 0 and lose it, while this gives "-0.5".
    // Negating in unsigned arithmetic also holds for the lowest long long, whose positive value
    // does not fit the signed type.
    const unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string text = sign + std::to_string(v / 10);
    if (v % 10 != 0) text += "." + std::to_string(v % 10);
    return text;
}

std::string rankImperialView::needText(int n, const json& configuration)
{
    // Both tabs share the default but not the unit: without a minValue, tab 1 reads 1000 and tab 2
    // reads 10000.
    const long long least = JsonMsg_int(configuration, "minValue").value_or(kDefaultMinValue);
    if (n == 1) return "最低需要充值" + tenths(least) + "元";
    return "最低需要消耗" + std::to_string(least) + "元宝";
}

std::string rankImperialView::myRankText(const json& ranking)
{
    const auto rank = JsonMsg_int(ranking, "myRank");
    // A place of 6 counts as unranked here, like 0 or a missing number.
    if (rank && *rank >= 1 && *rank <= kShownPlaces) return "我的排名：" + std::to_string(*rank);
    return "我的排名：未上榜";
}

void rankImperialView::initRightView(int n)
{
    Node* right = layout_ ? engine::seekChild(layout_.get(), "imgRightBg") : nullptr;
    if (!right) return;
    setText(right, "txt_need", needText(n, configurationOf(n)));
    const json& ranking = rankingOf(n);
    const json empty = json::array();
    const json& list = ranking.is_object() && ranking.contains("rankList") && ranking["rankList"].is_array()
                           ? ranking["rankList"]
                           : empty;
    for (int k = 1; k <= kShownPlaces; ++k) {
        Node* row = engine::seekChild(right, "panel_rank_" + std::to_string(k));
        if (!row) continue;
        // Rows follow the order of the list as received, without sorting: row k shows element k -
        // 1. With two elements, rows 3 to 5 are hidden.
        const bool used = static_cast<std::size_t>(k) <= list.size();
        row->setVisible(used);
        if (used)
            setText(row, "txt_name",
                    ChatLine::plainName(JsonMsg_text(list[static_cast<std::size_t>(k - 1)], "name")));
    }
    setText(right, "txt_myRank", myRankText(ranking));
}
