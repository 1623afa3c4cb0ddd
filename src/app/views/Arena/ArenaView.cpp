/*
 * Runs the arena panel from one cached server record, arenaInfoTable. Entry requests the record,
 * builds the widgets once and registers for messages; a full reply replaces the record and redraws
 * the panel, while a reply about challenge times patches three counts. Button handlers read the
 * record at the moment of the tap and post requests, leaving the counts to change when the server
 * answers. The cool-down timer and the purchase dialog each have their own state, cleared by
 * stopCountDown and closeBuyDialog.
 */
#include "src/app/views/Arena/ArenaView.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Arena/ArenaHistoryView.h"
#include "src/app/views/Arena/ArenaRewardInfoView.h"
#include "src/app/views/Arena/CreditShopView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Arena/ArenaView", [] {});

constexpr const char* kCountDownKey = "ArenaView.refreshCountDown";

// Accepts a null root, so callers may draw before the layout exists or when a panel is absent.
engine::ui::Text* textIn(Node* root, const char* name)
{
    return root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr;
}

void setText(Node* root, const char* name, const std::string& text)
{
    if (auto* t = textIn(root, name)) t->setString(text);
}

void post(int func, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_PVP_RANKING, func, data);
}

// A null root or a missing button is passed over. The listener keeps its own copy of fn, so
// whatever fn captures by pointer must live as long as the button can be tapped.
template <class Fn> void onClick(Node* root, const char* name, Fn fn)
{
    if (auto* button = root ? engine::seekChild<engine::ui::Widget>(root, name) : nullptr)
        button->addClickEventListener([fn](engine::Ref*) { fn(); });
}
} // namespace

RefPtr<ArenaView> ArenaView::create()
{
    return engine::createNode<ArenaView>();
}

bool ArenaView::init()
{
    if (!Layer::init()) return false;
    setName("ArenaView");
    return true;
}

void ArenaView::onEnter()
{
    Layer::onEnter();
    post(PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVPINFO);
    // Building once matters beyond cost: build() appends to opponentInfoPanelVec, so a second run
    // would double the slots.
    if (!layout_) build();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int id, tolv::MsgObject* msg) { onRecvJsonMsg(id, msg); });
    centre->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int id, tolv::MsgObject* msg) { onIntValueChanged(id, msg); });
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // This must return right after close(), since the view may no longer be held by its parent and
    // should not be made visible again.
    if (!View_Guide::canOpenGamePanel("guide_pvp_ranking")) {
        close();
        return;
    }
    setVisible(true);
}

void ArenaView::onExit()
{
    // Stopping here also clears the running flag, so the record that answers the next entry can
    // start a new countdown.
    stopCountDown();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    centre->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void ArenaView::close()
{
    // Without this reference the view could be destroyed inside removeFromParent, while its own
    // method is still running.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void ArenaView::build()
{
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) {
        engine::logError("ArenaView: layout ", kLayout, " is missing");
        return;
    }
    layout_->setPosition(screenCentre());
    Node* root = layout_.get();
    onClick(root, "Button_Close", [this] {
        arena::playSound("sound/113.mp3");
        close();
    });
    onClick(root, "Button_CreditShop", [this] { onCreditShopButtonClicked(); });
    onClick(root, "Button_ArenaHistory", [this] { onArenaHistoryButtonClicked(); });
    onClick(root, "Button_RewardInfo", [this] { onRewardInfoButtonClicked(); });
    onClick(root, "Button_ChangeOpponent", [this] { onChangeOpponentButtonClicked(); });
    onClick(root, "Button_BuyChallengeTimes", [this] { onBuyChallengeTimesButtonClicked(); });

    // The score comes from the local player model rather than the arena record, so it can be shown
    // before any reply. Without a player it reads 0.
    if (Node* score = engine::seekChild(root, "Node_CombatScore"))
        if (auto* atlas = engine::seekChild<engine::ui::TextAtlas>(score, "AtlasLabel_CombatScore")) {
            const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
            atlas->setString(std::to_string(player ? player->getCombatScore() : 0));
        }
    changeButton_ = engine::seekChild<engine::ui::Widget>(root, "Button_ChangeOpponent");
    if (changeButton_) {
        // The button stays off until a record arrives without a cool-down or a countdown runs out.
        changeButton_->setEnabled(false);
        countDownText_ = textIn(changeButton_, "Text_CountDown");
    }
    if (countDownText_) countDownText_->setVisible(false);
    setText(root, "Text_OwnRanking", kNoRank);
    setText(root, "Text_LeftChallengeTimes", "0");
    for (int slot = 1; slot <= kSlots; ++slot) {
        Node* panel = engine::seekChild(root, "Panel_Opponent" + std::to_string(slot));
        // A missing panel is stored as null instead of being skipped, so index i always belongs to
        // slot i + 1. With Panel_Opponent2 absent, index 2 still means slot 3.
        opponentInfoPanelVec.push_back(panel);
        if (!panel) continue;
        setText(panel, "Text_PlayerName", "");
        setText(panel, "Text_PlayerCombatScore", "0");
        setText(panel, "Text_PlayerRanking", "0");
        if (auto* challenge = engine::seekChild<engine::ui::Widget>(panel, "Button_Challenge")) {
            challenge->setTag(slot);
            // The slot number is captured by value and counts from 1, as the panel names do.
            challenge->addClickEventListener([this, slot](engine::Ref*) { onChallengeOpponentButtonClicked(slot); });
        }
    }
}

void ArenaView::onRecvJsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_PVP_RANKING) return;
    const int func = reply->getFuncID();
    if (func != PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVPINFO && func != PVP_RANKING_FUNCID::FUNC_ID_UPDATE_CHALLENGE_TIMES)
        return;
    const json data = JsonMsg_decode(reply->getJsonData());
    // Anything but an object is dropped here, so the stored record is either null or an object,
    // and updateArenaInfoDisplay can call value() on it, which throws on other kinds.
    if (!data.is_object()) {
        engine::logWarn("ArenaView: reply of function ", func, " is not a record");
        return;
    }
    RefPtr<Node> keep(this);
    if (func == PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVPINFO) {
        updateArenaInfoDisplay(data);
        return;
    }
    if (!arenaInfoTable.is_object()) return; // counts before the first record
    // Fields the reply leaves out keep their old values: a reply with just LeftChallengeTimes
    // changes that count and leaves the purchase counts alone.
    for (const char* field : {"MaxBuyTimes", "AlreadyBuyTimes", "LeftChallengeTimes"})
        if (data.contains(field)) arenaInfoTable[field] = data[field];
    drawLeftTimes();
}

void ArenaView::onIntValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // The message can concern another object or another value, so both the object ID and the type
    // must match before the score is redrawn.
    if (!change || !player || change->getObjID() != player->getObjID() ||
        change->getType() != IntValueType::INTVALUE_COMBAT_SCORE || !layout_)
        return;
    if (Node* score = engine::seekChild(layout_.get(), "Node_CombatScore"))
        if (auto* atlas = engine::seekChild<engine::ui::TextAtlas>(score, "AtlasLabel_CombatScore"))
            atlas->setString(std::to_string(change->getValue()));
}

long long ArenaView::infoInt(const char* field) const
{
    // A missing record or an unreadable field counts as 0, so callers need no check of their own
    // but cannot tell absent from zero.
    return arenaInfoTable.is_object() ? JsonMsg_int(arenaInfoTable, field).value_or(0) : 0;
}

void ArenaView::drawLeftTimes()
{
    // The cast of roles is simple: the count comes from the record, and a count of exactly 0 is
    // drawn red.
    if (auto* left = textIn(layout_.get(), "Text_LeftChallengeTimes")) {
        const long long n = infoInt("LeftChallengeTimes");
        left->setString(std::to_string(n));
        left->setTextColor(n == 0 ? arena::kRed : arena::kWhite);
    }
}

std::string ArenaView::avatarFrame(const json& job, const json& sex)
{
    if (!job.is_number_integer() || !sex.is_number_integer()) return "";
    const long long j = job.get<long long>(), s = sex.get<long long>();
    // The ranges are checked before the frame number is computed, and each pair gets its own
    // number from 1 to 6. Job 2 with sex 1 gives (2 - 1) * 2 + 1 = 3, and job 3 with sex 2 gives
    // 6.
    if (j < 1 || j > 3 || s < 1 || s > 2) return "";
    return "m_headpanel_ico" + std::to_string((j - 1) * 2 + s) + ".png";
}

void ArenaView::updateArenaInfoDisplay(const json& info)
{
    // The record is stored before the layout is tested, so the handlers that read it have current
    // data even when nothing can be drawn.
    arenaInfoTable = info;
    if (!layout_) return;
    Node* root = layout_.get();
    const long long rank = infoInt("MyRankID");
    setText(root, "Text_OwnRanking", rank == 0 ? kNoRank : std::to_string(rank));
    drawLeftTimes();

    if (Node* prize = engine::seekChild(root, "Node_RewardInfoNode")) {
        // Each record adds a new strip, so the previous one has to go first or they would pile up
        // on the same node.
        prize->removeAllChildren();
        prize->addChild(createSingleRewardInfoNode(info.value("DayPrizeInfo", json())).get());
    }

    refreshCDTime = infoInt("RefreshCDTime");
    if (refreshCDTime > 0) {
        // The old timer is stopped before the new one is scheduled under the same key, so a record
        // that arrives mid-countdown restarts it rather than adding a second tick per second. With
        // RefreshCDTime 30 the text shows 30 at once and 29 after the first tick.
        stopCountDown();
        refreshCDTimeUpdateEntry = true;
        schedule([this](float) { updateRefreshCDTime(); }, 1.0f, kCountDownKey);
        if (countDownText_) {
            countDownText_->setVisible(true);
            countDownText_->setString(std::to_string(refreshCDTime) + kCountDownSuffix);
        }
    } else {
        // No cool-down: a countdown left from an earlier record is ended here, or its ticks would
        // go on changing refreshCDTime.
        stopCountDown();
        if (changeButton_) changeButton_->setEnabled(true);
        if (countDownText_) countDownText_->setVisible(false);
    }

    // Slots past the list stay empty and cannot be challenged; more than four are cut.
    const json players = info.value("PlayerList", json());
    for (std::size_t i = 0; i < opponentInfoPanelVec.size(); ++i) {
        Node* panel = opponentInfoPanelVec[i];
        if (!panel) continue;
        // The tests run from left to right, so players[i] is read only when the list is an array
        // and long enough. A slot without a valid entry gets a null player, and the lines below
        // draw it with an empty name and zeros.
        const json player = players.is_array() && i < players.size() && players[i].is_object() ? players[i] : json();
        const bool present = player.is_object();
        const json name = present ? player.value("Name", json()) : json();
        setText(panel, "Text_PlayerName", name.is_string() ? ChatLine::plainName(name.get<std::string>()) : "");
        setText(panel, "Text_PlayerCombatScore",
                std::to_string(present ? JsonMsg_int(player, "CombatScore").value_or(0) : 0));
        setText(panel, "Text_PlayerRanking", std::to_string(present ? JsonMsg_int(player, "RankID").value_or(0) : 0));
        if (auto* avatar = engine::seekChild<engine::ui::ImageView>(panel, "Image_PlayerAvatar")) {
            const std::string frame =
                present ? avatarFrame(player.value("Job", json()), player.value("Sex", json())) : std::string();
            // A job or sex outside the known range yields an empty frame name, which hides the
            // avatar instead of loading a texture with no name.
            avatar->setVisible(!frame.empty());
            if (!frame.empty()) {
                avatar->ignoreContentAdaptWithSize(true);
                avatar->loadTexture(frame, engine::ui::TextureResType::Plist);
            }
        }
        // The button depends on the name being a string, the same test
        // onChallengeOpponentButtonClicked makes before it posts. A player entry without a name is
        // therefore drawn but cannot be challenged.
        if (Node* challenge = engine::seekChild(panel, "Button_Challenge")) challenge->setVisible(name.is_string());
    }
}

void ArenaView::updateRefreshCDTime()
{
    // Called once a second by the timer. The count drops before the test, so a value of 1 becomes
    // 0 and ends the cool-down on this tick, without showing 0 in the text.
    --refreshCDTime;
    if (refreshCDTime <= 0) {
        stopCountDown();
        if (changeButton_) changeButton_->setEnabled(true);
        if (countDownText_) countDownText_->setVisible(false);
        return;
    }
    if (countDownText_) countDownText_->setString(std::to_string(refreshCDTime) + kCountDownSuffix);
}

void ArenaView::stopCountDown()
{
    // The flag makes repeated calls harmless: updateArenaInfoDisplay, the last tick and onExit may
    // call this in whatever order they come.
    if (!refreshCDTimeUpdateEntry) return;
    refreshCDTimeUpdateEntry = false;
    unschedule(kCountDownKey);
}

RefPtr<Node> ArenaView::createSingleRewardInfoNode(const json& list)
{
    if (!list.is_array()) {
        auto none = engine::ui::Text::create("无", arena::kFont, 17);
        none->setAnchorPoint({0, 0.5f});
        // The text is anchored at its left middle and placed in a plain node, so the caller
        // receives a node to attach just as it does with an item strip.
        auto holder = Node::create();
        holder->addChild(none.get());
        return holder;
    }
    return arena::itemStrip(list, arena::kDayPrizeStrip);
}

void ArenaView::onChangeOpponentButtonClicked()
{
    post(PVP_RANKING_FUNCID::FUNC_ID_REFRESH);
    // The button goes off at the tap, without waiting for the reply, so a second tap cannot post
    // again. A later record or the end of a countdown turns it back on.
    if (changeButton_) changeButton_->setEnabled(false);
    arena::playSound("sound/104.mp3");
}

void ArenaView::onChallengeOpponentButtonClicked(int slot)
{
    if (!arenaInfoTable.is_object()) return;
    const json players = arenaInfoTable.value("PlayerList", json());
    // Slots count from 1 and the array from 0, so slot 3 reads index 2. A slot of 0 would wrap to
    // the largest size_t and fail the size test below.
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    const json name = players.is_array() && i < players.size() && players[i].is_object()
                          ? players[i].value("Name", json())
                          : json();
    if (!name.is_string()) return; // an empty slot
    arena::playSound("sound/104.mp3");
    // The name goes out as the record holds it, not in the plainName form shown on the panel.
    post(PVP_RANKING_FUNCID::FUNC_ID_DO_CHALLENGE, {{"idx", slot}, {"name", name}});
    // The request is posted whatever the count, but the panel closes only if the last record still
    // had challenges left. At 0 it stays open, with the button for buying more at hand.
    if (infoInt("LeftChallengeTimes") > 0) close();
}

void ArenaView::onCreditShopButtonClicked()
{
    // The temporary reference ends with this statement, so from here the new view lives as a child
    // of the panel and leaves the scene with it.
    addChild(CreditShopView::create().get());
    arena::playSound("sound/104.mp3");
}

void ArenaView::onArenaHistoryButtonClicked()
{
    addChild(ArenaHistoryView::create().get());
    arena::playSound("sound/104.mp3");
}

void ArenaView::onRewardInfoButtonClicked()
{
    addChild(ArenaRewardInfoView::create().get());
    arena::playSound("sound/104.mp3");
}

// --- the buy dialog

void ArenaView::onBuyChallengeTimesButtonClicked()
{
    // Needs a record for the limits and allows one dialog at a time; a tap while one is open does
    // nothing.
    if (!arenaInfoTable.is_object() || buyDialog_) return;
    arena::playSound("sound/104.mp3");
    RefPtr<Node> dialog = engine::LayoutLoader::createNode(kBuyLayout);
    if (!dialog) {
        engine::logError("ArenaView: layout ", kBuyLayout, " is missing");
        return;
    }
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(screenCentre());
    addChild(dialog.get());
    // A bare pointer: the child list owns the dialog, and closeBuyDialog must reset this when it
    // removes the node, or the next tap on the buy button would be ignored.
    buyDialog_ = dialog.get();
    buyLeft_ = infoInt("MaxBuyTimes") - infoInt("AlreadyBuyTimes");
    if (Node* holder = engine::seekChild(buyDialog_, "Node_BuyLimitInfo")) {
        // The font tag covers just the first number, so the total keeps the label's own colour.
        // With a maximum of 5 and 2 already bought it reads 3/5; a remainder of exactly 0 turns
        // the first number red.
        const std::string text = std::string(buyLeft_ == 0 ? "<font color='0xffff0000'>" : "<font color='0xffffffff'>") +
                                 std::to_string(buyLeft_) + "</font>" + "/" + std::to_string(infoInt("MaxBuyTimes"));
        auto label = tolv::HTMLLabel::create(text, {0, 0}, 18);
        label->setAnchorPoint({0, 0.5f});
        holder->addChild(label.get());
    }
    // The count starts at 0, so a tap on the buy button does nothing until a step button raises
    // it.
    buyChallengeTimesNum = 0;
    setText(buyDialog_, "Text_Num", "0");
    setText(buyDialog_, "Text_ItemPrice", "0");
    if (Node* holder = engine::seekChild(buyDialog_, "Node_YBIcon"))
        if (auto icon = engine::ui::Sprite::createWithSpriteFrameName("bag_gold2.png")) holder->addChild(icon.get());
    using arena::CountStep;
    const std::pair<const char*, CountStep> steps[] = {{"Button_SubTen", CountStep::SubTen},
                                                       {"Button_SubOne", CountStep::SubOne},
                                                       {"Button_AddOne", CountStep::AddOne},
                                                       {"Button_AddTen", CountStep::AddTen}};
    // The init-capture copies step for the listener, which outlives the loop; before C++20 a
    // structured binding could not be captured by its bare name.
    for (const auto& [name, step] : steps) onClick(buyDialog_, name, [this, step = step] { stepBuyCount(step); });
    onClick(buyDialog_, "Button_Buy", [this] { buy(); });
    onClick(buyDialog_, "Button_Cancel", [this] {
        arena::playSound("sound/104.mp3");
        closeBuyDialog();
    });
}

void ArenaView::stepBuyCount(arena::CountStep step)
{
    arena::playSound("sound/104.mp3");
    // The limit as the record stands at this tap.
    const long long limit = infoInt("MaxBuyTimes") - infoInt("AlreadyBuyTimes");
    // The limit is clamped to 0..1048576 before the cast, so it fits an int and a negative
    // difference counts as 0. With a maximum of 5 and 7 bought, -2 becomes 0.
    buyChallengeTimesNum = arena::stepCount(step, buyChallengeTimesNum, static_cast<int>(std::clamp<long long>(limit, 0, 1 << 20)), 0);
    setText(buyDialog_, "Text_Num", std::to_string(buyChallengeTimesNum));
    // infoInt returns long long, so the product is computed in that width: 3 at a price of 50
    // shows 150.
    setText(buyDialog_, "Text_ItemPrice", std::to_string(buyChallengeTimesNum * infoInt("BuyChallengeNeedYB")));
}

void ArenaView::buy()
{
    arena::playSound("sound/104.mp3");
    // This tests the remainder taken when the dialog opened, whereas stepBuyCount works from the
    // current record. With none left, the dialog gives way to the VIP prompt and no purchase is
    // posted.
    if (buyLeft_ == 0) {
        closeBuyDialog();
        messageBoxInfo info;
        info.text = kVipPrompt;
        info.buttonsInfo = {
            {"取  消", nullptr},
            {"确  定",
             [](const MessageBoxReply&) {
                 postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                               {{"panelID", PanelID::VIPPanel}, {"isCloseOtherDlg", true}});
             }},
        };
        MessageBoxView::showMessageBoxView(std::move(info));
        return;
    }
    // With no count chosen the dialog stays open and nothing is sent.
    if (buyChallengeTimesNum <= 0) return;
    const long long price = buyChallengeTimesNum * infoInt("BuyChallengeNeedYB");
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // The first operand is widened before the sum, so adding the two balances cannot overflow an
    // int. Both kinds count together: 40 and 70 make 110, enough for a price of 100.
    const long long ingots = player ? static_cast<long long>(player->getYBNum()) + player->getBindYBNum() : 0;
    if (price <= ingots)
        post(PVP_RANKING_FUNCID::FUNC_ID_BUY_CHALLENGE_TIMES, {{"buyTimes", buyChallengeTimesNum}});
    else
        showLessResDialog(LessResErrorCode::Less_YuanBao);
    // The dialog closes whether the purchase was posted or the shortage dialog came up; the new
    // counts arrive with a later reply.
    closeBuyDialog();
}

void ArenaView::closeBuyDialog()
{
    // Safe to call with no dialog open. The pointer is reset after the removal, which lets
    // onBuyChallengeTimesButtonClicked open a fresh one.
    if (!buyDialog_) return;
    RefPtr<Node> keep(this);
    buyDialog_->removeFromParent();
    buyDialog_ = nullptr;
}
