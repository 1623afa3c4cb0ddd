// The hero panel's training tab: the selected hero's trained values, the pending
// result with its signs and tops, the trainings left, the costs against what the
// player holds, and the four operations with their shortfalls and prompts.
#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/Hero/HeroView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"

#include <cstdio>
#include <cstdlib>

using engine::Node;

namespace {

// Draws the training tab from three sources: the hero's ability, its training record and the main
// player's holdings. updateHeroTrainInfo builds the layout on first need and then refills the same
// widgets. The four buttons meet in onHeroTrainButtonClicked, which checks costs or asks first,
// and sendHeroTrain sends the operation. Nothing is changed locally; onHeroTrainingInfo redraws
// the tab from the record in heroManager. trainedPairs fixes the order of the rows for the values,
// the result and the prompt on abandoning.
constexpr const char* kTrainLayout = "csb/Hero/HeroTrain.csb";
constexpr int kTrainTab = 3;
// Serves both to count the material in the player's bag and to look up its icon.
constexpr int kMaterialItem = 7323;
const engine::Color4B kGain{51, 255, 4, 255};
const engine::Color4B kLoss{255, 26, 26, 255};
const engine::Color4B kShort{255, 0, 0, 255};

// Without a colour the label keeps the one it had, so a text that can turn red must be given white
// again when the shortfall is gone.
void setText(Node* root, const char* name, const std::string& value, const engine::Color4B* colour = nullptr)
{
    auto* label = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr;
    if (!label) return;
    label->setString(value);
    if (colour) label->setTextColor(*colour);
}

// A pattern with a single %d leaves b unused, which printf-style functions allow. The longest
// pattern here, "+ %d~%d(MAX)" with two ten-digit numbers, takes 28 characters and fits the
// buffer; anything longer would be cut off, not overrun it.
std::string format(const char* pattern, int a, int b = 0)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Touch and look are switched together, so a button that does not react is also drawn dimmed.
void enable(Node* root, const char* name, bool on)
{
    if (auto* w = root ? engine::seekChild<engine::ui::Widget>(root, name) : nullptr) {
        w->setTouchEnabled(on);
        w->setBright(on);
    }
}

void putIcon(Node* holder, const std::string& frame)
{
    if (!holder) return;
    // Emptied first because the tab is refilled many times; otherwise the icons would pile up.
    holder->removeAllChildren();
    if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(frame)) {
        icon->setScale(0.65f);
        holder->addChild(icon.get());
    }
}

long long ingotsOf(const tolv::MainPlayerModel& p)
{
    // Bound and unbound ingots both count towards a cost. The 1LL widens the sum: 2,000,000,000 of
    // each gives 4,000,000,000, more than an int can hold.
    return 1LL * p.getYBNum() + p.getBindYBNum();
}

long long goldOf(const tolv::MainPlayerModel& p)
{
    return 1LL * p.getGoldNum() + p.getBindGoldNum();
}

// Only the second button runs the action. The first has an empty callback, so cancelling just ends
// the question.
void confirmBox(const std::string& text, std::function<void()> onConfirm)
{
    messageBoxInfo info;
    info.text = text;
    info.buttonsInfo = {{"取  消", {}}, {"确  定", [fn = std::move(onConfirm)](const MessageBoxReply&) { fn(); }}};
    MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
}

} // namespace

// The four rows in the order of the panel: attack, AC, MAC, HP. The job picks the attack values,
// and any job other than warrior or wizard gets SC. A high of 0 marks a row with one number only,
// and only the attack row has a label, since the others do not vary with the job.
std::array<HeroView::TrainedPair, 4> HeroView::trainedPairs(int job)
{
    using namespace AllTAbility;
    const TrainedPair attack = job == tolv::Job::JOB_WARRIOR  ? TrainedPair{ABILITY_DC, ABILITY_MAXDC, "物理攻击："}
                               : job == tolv::Job::JOB_WIZARD ? TrainedPair{ABILITY_MC, ABILITY_MAXMC, "魔法攻击："}
                                                              : TrainedPair{ABILITY_SC, ABILITY_MAXSC, "道术攻击："};
    return {attack, TrainedPair{ABILITY_AC, ABILITY_MAXAC, ""}, TrainedPair{ABILITY_MAC, ABILITY_MAXMAC, ""},
            TrainedPair{ABILITY_MAXHP, 0, ""}};
}

// Both ends must have reached their maximum: with maxima of 5 and 8, a result of 5~8 is at the top
// and 5~7 is not. For a row with a high of 0 the low value decides alone.
bool HeroView::trainedPairAtTop(const tolv::HeroTrainingInfo& t, const TrainedPair& pair)
{
    return t.getAbility(pair.low) == t.getMaxAblity(pair.low) &&
           (pair.high == 0 || t.getAbility(pair.high) == t.getMaxAblity(pair.high));
}

// The sign follows the low value, and only a gain can carry the MAX mark. A low of 3 and a high of
// 5 give "+ 3~5", or "+ 3~5(MAX)" at the top; -2 and -4 give "- 2~4", with the minus written once
// in front.
std::string HeroView::trainResultText(const tolv::HeroTrainingInfo& t, const TrainedPair& pair)
{
    const int low = t.getAbility(pair.low);
    const bool top = trainedPairAtTop(t, pair);
    if (pair.high == 0) return low > 0 ? format(top ? "+ %d(MAX)" : "+ %d", low) : format("- %d", std::abs(low));
    const int high = t.getAbility(pair.high);
    if (low > 0) return format(top ? "+ %d~%d(MAX)" : "+ %d~%d", low, high);
    return format("- %d~%d", std::abs(low), std::abs(high));
}

bool HeroView::trainTabShown() const
{
    return mode() == Mode::details && tabNodes_[kTrainTab] && tabNodes_[kTrainTab]->isVisible();
}

void HeroView::updateHeroTrainInfo()
{
    if (!selectedHero_) {
        if (trainRoot_) trainRoot_->setVisible(false);
        return;
    }
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::HeroTrainingInfo* t = heroManager ? heroManager->getHeroTrainingInfoWithHeroID(selectedHero_) : nullptr;
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    // Until all three are there the tab stays as it was, and the layout is not built either.
    if (!a || !t || !p) return;
    // trainRoot_ stays null when the build fails, so the next update tries again.
    if (!trainRoot_) buildHeroTrain();
    if (!trainRoot_) return;
    trainRoot_->setVisible(true);
    const auto pairs = trainedPairs(tolv::clampInt(a->getJob()));
    // Translates the ability numbers of trainedPairs into the hero's present values. Whatever is
    // not listed gives the maximum HP, which is how ABILITY_MAXHP is served. The getters must all
    // return the same type, or the lambda's return type cannot be deduced.
    const auto value = [&](int id) {
        switch (id) {
        case AllTAbility::ABILITY_DC: return a->getDC();
        case AllTAbility::ABILITY_MAXDC: return a->getMaxDC();
        case AllTAbility::ABILITY_MC: return a->getMC();
        case AllTAbility::ABILITY_MAXMC: return a->getMaxMC();
        case AllTAbility::ABILITY_SC: return a->getSC();
        case AllTAbility::ABILITY_MAXSC: return a->getMaxSC();
        case AllTAbility::ABILITY_AC: return a->getAC();
        case AllTAbility::ABILITY_MAXAC: return a->getMaxAC();
        case AllTAbility::ABILITY_MAC: return a->getMAC();
        case AllTAbility::ABILITY_MAXMAC: return a->getMaxMAC();
        default: return a->getMaxHP();
        }
    };
    const char* rows[] = {"Text_Attack", "Text_AC", "Text_MAC", "Text_MaxHP"};
    Node* current = engine::seekChild(trainRoot_, "Panel_CurrentAbility");
    setText(current, "Text_AttackDesc", pairs[0].label);
    // Stops before the HP row, which has no high value and is written by itself below.
    for (int i = 0; i < 3; ++i)
        setText(current, rows[i], format("%d~%d", tolv::clampInt(value(pairs[i].low)), tolv::clampInt(value(pairs[i].high))));
    setText(current, "Text_MaxHP", std::to_string(a->getMaxHP()));

    Node* result = engine::seekChild(trainRoot_, "Panel_TrainResult");
    // A result waits for the player's decision while the record lists at least one ability. This
    // one flag governs the result panel and which buttons are offered.
    const bool pending = t->getAbilityNum() > 0;
    if (result) result->setVisible(pending);
    for (int i = 0; pending && i < 4; ++i)
        setText(result, rows[i], trainResultText(*t, pairs[i]), t->getAbility(pairs[i].low) > 0 ? &kGain : &kLoss);

    Node* cost = engine::seekChild(trainRoot_, "Panel_Cost");
    // With 5 of 20 trainings used, 15 are left and the reset button works; with none used, left
    // equals the maximum and there is nothing to reset.
    const int left = t->getMaxTrainingCount() - t->getCurTrainingCount();
    setText(cost, "Text_TrainCount", std::to_string(left), left == 0 ? &kShort : &heropics::kWhite);
    enable(cost, "Button_ResetTrainCount", left != t->getMaxTrainingCount());
    setText(cost, "Text_ResetTrainCountNeedItemCount", format("x%d", t->getResetNeedYBNum()),
            ingotsOf(*p) < t->getResetNeedYBNum() ? &kShort : &heropics::kWhite);
    Node* money = engine::seekChild(cost, "Panel_CostItemInfo1");
    Node* material = engine::seekChild(cost, "Panel_CostItemInfo2");
    // Cleared ahead of the test below, so a record that names neither kind of money as free shows
    // no icons from an earlier one.
    for (Node* panel : {money, material})
        if (Node* holder = panel ? engine::seekChild(panel, "Node_ItemIcon") : nullptr) holder->removeAllChildren();
    // The kind of money not asked for is 0 in the record. When both are 0, ingotTraining wins and
    // the panel shows ingots with a cost of x0.
    const bool ingotTraining = t->getNeedGoldNum() == 0, goldTraining = t->getNeedYBNum() == 0;
    if (ingotTraining || goldTraining) {
        const long long need = ingotTraining ? t->getNeedYBNum() : t->getNeedGoldNum();
        const long long have = ingotTraining ? ingotsOf(*p) : goldOf(*p);
        putIcon(money ? engine::seekChild(money, "Node_ItemIcon") : nullptr, ingotTraining ? "ui_itm0921.png" : "ui_itm0901.png");
        setText(money, "Text_ItemCnt", format("x%d", tolv::clampInt(need)), have < need ? &kShort : &heropics::kWhite);
        const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(kMaterialItem);
        // If the item is missing from the local table, its own number stands in for the picture
        // number.
        putIcon(material ? engine::seekChild(material, "Node_ItemIcon") : nullptr, heropics::itemIconFrame(item ? item->getPicID() : kMaterialItem));
        setText(material, "Text_ItemCnt", format("x%d", t->getNeedJHNum()),
                p->getBagItemTotalCnt(kMaterialItem) < t->getNeedJHNum() ? &kShort : &heropics::kWhite);
    }
    // Train and abandon take turns: a new training is offered only when no result is pending, and
    // a pending one can be abandoned or reserved.
    if (Node* train = engine::seekChild(cost, "Button_Train")) train->setVisible(!pending);
    if (Node* abandon = engine::seekChild(cost, "Button_Abandon")) abandon->setVisible(pending);
    enable(cost, "Button_Reserve", pending);
}

void HeroView::buildHeroTrain()
{
    Node* host = tabNodes_[kTrainTab];
    auto layout = host ? engine::LayoutLoader::createNode(kTrainLayout) : nullptr;
    // Covers a missing tab node as well as a layout that did not load.
    if (!layout) {
        engine::logError("HeroView: layout ", kTrainLayout, " is missing");
        return;
    }
    host->addChild(layout.get());
    trainRoot_ = engine::seekChild(layout.get(), "Panel_Root");
    if (!trainRoot_) return;
    const std::pair<const char*, int> buttons[] = {{"Button_Train", HeroTrainOpCode::train},
                                                   {"Button_Abandon", HeroTrainOpCode::abandon},
                                                   {"Button_Reserve", HeroTrainOpCode::reserve},
                                                   {"Button_ResetTrainCount", HeroTrainOpCode::reset}};
    for (const auto& [name, op] : buttons)
        if (auto* button = engine::seekChild<engine::ui::Widget>(trainRoot_, name))
            button->addClickEventListener([this, op = op](engine::Ref*) { onHeroTrainButtonClicked(op); });
    // Set once, since the reset is always paid in ingots; updates change only the number and its
    // colour.
    putIcon(engine::seekChild(trainRoot_, "Node_ResetTrainCountNeedItemIcon"), "ui_itm0921.png");
}

void HeroView::sendHeroTrain(int operCode)
{
    const tolv::HeroAbility* a = selectedAbility();
    // With no hero selected there is nobody to train, and the click sends nothing.
    if (!a) return;
    auto request = tolv::CM_HeroReqTraining::create();
    request->setHeroID(a->getHeroID());
    request->setHeroRecogID(a->getHeroRecogID());
    request->setOperCode(operCode);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_REQ_TRAINING, request.get());
}

void HeroView::onHeroTrainButtonClicked(int operCode)
{
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::HeroTrainingInfo* t = heroManager && selectedHero_ ? heroManager->getHeroTrainingInfoWithHeroID(selectedHero_) : nullptr;
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    auto* audio = tolv::AudioManager::getInstance();
    // Keeping a result costs nothing and needs no question, so it goes out ahead of the data
    // checks, and without the click sound at the end.
    if (operCode == HeroTrainOpCode::reserve) {
        sendHeroTrain(operCode);
        return;
    }
    if (!a || !t || !p) return;
    if (operCode == HeroTrainOpCode::train) {
        // Checks run in the order gold, ingots, material, and only the first shortfall is
        // reported. A cost of 0 passes its check, so one chain serves both kinds of training.
        if (t->getNeedGoldNum() > goldOf(*p))
            showLessResDialog(LessResErrorCode::Less_Money);
        else if (t->getNeedYBNum() > ingotsOf(*p))
            showLessResDialog(LessResErrorCode::Less_YuanBao);
        else if (t->getNeedJHNum() > p->getBagItemTotalCnt(kMaterialItem))
            confirmBox(kTrainMaterialTip, [] {
                postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                              {{"panelID", PanelID::LotteryHeroPanel}, {"isCloseOtherDlg", true}});
            });
        else
            sendHeroTrain(operCode);
    } else if (operCode == HeroTrainOpCode::abandon) {
        bool top = false;
        // One row at its top is enough to make the player confirm before the result is thrown
        // away.
        for (const TrainedPair& pair : trainedPairs(tolv::clampInt(a->getJob()))) top = top || trainedPairAtTop(*t, pair);
        // When showDayPrompt returns false no question stands in the way and the request goes out
        // at once; otherwise only the prompt's callback sends it, so it is never sent twice.
        if (!top || !MessageHelper::showDayPrompt(UserDefaultKey::AbandonHeroTrainPrompt, kAbandonTopTip,
                                                   [this] { sendHeroTrain(HeroTrainOpCode::abandon); }, {}))
            sendHeroTrain(operCode);
    } else if (operCode == HeroTrainOpCode::reset) {
        confirmBox(kResetTip, [this] {
            // The box can stay open while holdings or selection change, so the record and the
            // player are read again on confirming instead of being captured. The cost is checked
            // only then: with 50 ingots needed, 49 brings the shortfall dialog and 50 sends the
            // reset.
            const tolv::HeroTrainingInfo* now =
                heroManager && selectedHero_ ? heroManager->getHeroTrainingInfoWithHeroID(selectedHero_) : nullptr;
            const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
            if (!now || !player) return;
            if (ingotsOf(*player) < now->getResetNeedYBNum())
                showLessResDialog(LessResErrorCode::Less_YuanBao);
            else
                sendHeroTrain(HeroTrainOpCode::reset);
        });
    }
    audio->playSoundEffect("sound/104.mp3");
}

void HeroView::onHeroTrainingInfo()
{
    // A hidden tab is left alone, and the redraw takes its values from heroManager, not from a
    // message.
    if (trainTabShown()) updateHeroTrainInfo();
}
