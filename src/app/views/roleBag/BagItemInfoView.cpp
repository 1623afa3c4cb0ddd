/*
 * Shows an item's tip and carries out what its buttons offer. init stores the item, the viewer's
 * data and the callbacks; the first onEnter runs buildTip, which stacks the sections downward
 * while adding up the height and then calls setupButtons. The use, drop, decompose, merge and
 * split handlers look the item up again through bagCheck before acting. Batch use and splitting
 * swap the tip's layout for a number picker in the same layer, and both keep their number in
 * chosen_ and its limit in chosenCount_. showSuitInfo builds the suit list and can also serve
 * another holder.
 */
#include "src/app/views/roleBag/BagItemInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/ItemLookup.h"

#include <cmath>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using namespace tolv::TItemRace;
using namespace tolv::EquipPos;

// Tells which side the next armring replaces when both are worn, true for the left. It is static,
// so the alternation carries on from one tip to the next; rings have a flag of their own.
bool BagItemInfoView::equipArmringFlag = true;
bool BagItemInfoView::equipRingFlag = true;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/BagItemInfoView", [] {});

constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kLineFontSize = 16;
constexpr engine::Color4B kGreen{16, 187, 72, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr float kSuitListWidth = 280;
// What the rows and the description leave of this height is the room for the suit list. Both
// tipHeight and buildTip measure against it.
constexpr float kSuitRoomTop = 605;
constexpr float kDescriptionHeight = 120;
constexpr float kNoDescriptionHeight = 75;

void click()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
}

engine::Color4B qualityColour(int quality)
{
    // The table is read one entry past the quality, so quality 0 takes entry 1; a quality without
    // an entry shows white.
    return EquipColor::at(quality + 1).value_or(kWhite);
}

// One row of the ability table: a label and one or two ability ids.
enum class Form { Number, Percent, Range, Luck };
// second is read for Form::Range alone and is 0 in the other rows.
struct LineRule {
    const char* label;
    int first;
    int second;
    Form form;
};
// The order here is the order on the tip, and the base, soul and random sections share it.
const LineRule kLines[] = {
    {"生命值：", AllTAbility::ABILITY_MAXHP, 0, Form::Number},
    {"生命加成：", AllTAbility::ABILITY_HP_INCREASE, 0, Form::Percent},
    {"魔法值：", AllTAbility::ABILITY_MAXMP, 0, Form::Number},
    {"攻击：", AllTAbility::ABILITY_DC, AllTAbility::ABILITY_MAXDC, Form::Range},
    {"魔法：", AllTAbility::ABILITY_MC, AllTAbility::ABILITY_MAXMC, Form::Range},
    {"道术：", AllTAbility::ABILITY_SC, AllTAbility::ABILITY_MAXSC, Form::Range},
    {"物防：", AllTAbility::ABILITY_AC, AllTAbility::ABILITY_MAXAC, Form::Range},
    {"魔防：", AllTAbility::ABILITY_MAC, AllTAbility::ABILITY_MAXMAC, Form::Range},
    {"命中：", AllTAbility::ABILITY_HITPOINT, 0, Form::Number},
    {"幸运：", AllTAbility::ABILITY_LUCK, 0, Form::Luck},
    {"闪避：", AllTAbility::ABILITY_SPEEDPOINT, 0, Form::Number},
    {"魔法躲避：", AllTAbility::ABILITY_ANIMAGIC, 0, Form::Number},
    {"中毒躲避：", AllTAbility::ABILITY_ANIPOSION, 0, Form::Number},
    {"中毒恢复：", AllTAbility::ABILITY_POISONRECOVER, 0, Form::Number},
    {"体力恢复：", AllTAbility::ABILITY_HEALTHRECOVER, 0, Form::Number},
    {"魔法恢复：", AllTAbility::ABILITY_SPELLRECOVER, 0, Form::Number},
    {"暴击：", AllTAbility::ABILITY_CRITRATE, 0, Form::Number},
    {"韧性：", AllTAbility::ABILITY_ANTICRITRATE, 0, Form::Number},
    {"暴击伤害：", AllTAbility::ABILITY_CRITDAMAGE, 0, Form::Percent},
    {"伤害吸收：", AllTAbility::ABILITY_REDUCEDAMAGE, 0, Form::Percent},
    {"伤害加强：", AllTAbility::ABILITY_INCREASEDAMAGE, 0, Form::Percent},
    {"对怪增伤：", AllTAbility::ABILITY_KILLMON_DAMAGE, 0, Form::Number},
};

// Adds the lines to the section: line k at (0, -(offset + 24k)).
int addLines(Node* section, const std::vector<std::string>& lines, float offset, std::optional<engine::Color4B> colour)
{
    // An offset of 10 puts the first lines at -10, -34 and -58. An offset of 34 leaves one row
    // free at the top for the section's heading, the same row that the height sums add as + 1.
    int k = 0;
    for (const std::string& line : lines) {
        auto label = engine::ui::Label::createWithTTF(line, kFont, kLineFontSize);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0, -(offset + BagItemInfoView::kRowHeight * k));
        if (colour) label->setTextColor(*colour);
        section->addChild(label.get());
        ++k;
    }
    return k;
}

std::string careerText(int job)
{
    switch (job) {
    case 1: return "战士";
    case 2: return "法师";
    case 3: return "道士";
    default: return "不限";
    }
}

std::string sexText(int sex)
{
    switch (sex) {
    case 1: return "男";
    case 2: return "女";
    default: return "不限";
    }
}

std::string iconFrame(int iconID)
{
    return Widget_ItemIcon::getEquipIconTexturePath(iconID);
}

// The quality frame with the icon on it, centred in the holder.
void addPicture(Node* holder, int quality, int iconID)
{
    if (!holder) return;
    if (auto frame = engine::ui::Sprite::createWithSpriteFrameName(Widget_ItemIcon::getEquipQualityTexturePath(quality)))
        holder->addChild(frame.get());
    // Order 1 keeps the icon above the frame. Either picture is left out when its sprite cannot be
    // created.
    if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(iconFrame(iconID))) holder->addChild(icon.get(), 1);
}

// Does nothing when root has no Text of that name, so callers need not test for it. Without a
// colour the text keeps the one it has.
void setText(Node* root, const char* name, const std::string& s, std::optional<engine::Color4B> colour = std::nullopt)
{
    if (auto* t = engine::seekChild<engine::ui::Text>(root, name)) {
        t->setString(s);
        if (colour) t->setTextColor(*colour);
    }
}

std::string today()
{
    return DayPrompt::today();
}

std::string dayRecord(const char* promptKey)
{
    // The result is compared with today() as plain text, so the stored day has to be written in
    // the same form.
    return engine::UserDefault::getInstance().getStringForKey(DayPrompt::storeKey(promptKey), "");
}

void send(int id, tolv::NetMsgObject* msg)
{
    tolv::NetManager::getInstance()->sendMsgToGameServer(id, msg);
}

// Takes the ID and not the view, so the confirm button of the message box can call it after the
// tip has gone.
void sendDecompose(int recogID)
{
    if (auto* player = tolv::GameController::getInstance()->getMainPlayer()) player->decomposeItems({recogID});
}
} // namespace

// --- rules

std::string BagItemInfoView::percentText(long long stored)
{
    char text[64];
    // Stored values are hundredths of a percent, and %.14g drops trailing zeros: 1250 gives 12.5%,
    // 500 gives 5%, and 0 gives 0%, the very text isShownRow tests for.
    std::snprintf(text, sizeof text, "%.14g", static_cast<double>(stored) / 100.0);
    return std::string(text) + "%";
}

// Gives one row for each entry of kLines, zeros included; abilityLines leaves out the empty ones
// afterwards. value is called a second time just for the upper end of a range.
std::vector<BagItemInfoView::AbilityRow> BagItemInfoView::abilityRows(const std::function<long long(int)>& value)
{
    std::vector<AbilityRow> out;
    for (const LineRule& shape : kLines) {
        const long long a = value(shape.first);
        switch (shape.form) {
        case Form::Number: out.push_back({shape.label, std::to_string(a), std::nullopt}); break;
        case Form::Percent: out.push_back({shape.label, percentText(a), std::nullopt}); break;
        case Form::Range: out.push_back({shape.label, std::to_string(a), std::to_string(value(shape.second))}); break;
        // A value of -3 gives the curse label with 3, and a value of 3 the luck label with 3.
        case Form::Luck:
            // The sign of the section's own value: a curse shows as its size.
            out.push_back({a < 0 ? "诅咒：" : "幸运：", std::to_string(a < 0 ? -a : a), std::nullopt});
            break;
        }
    }
    return out;
}

// A row is hidden when its value is zero and its max is absent or the same: 0 and 0 ~ 0 go, 0 ~ 5
// stays. The test works on the formatted text, so it depends on how percentText writes zero.
bool BagItemInfoView::isShownRow(const std::string& value, const std::optional<std::string>& max)
{
    const bool zero = value == "0" || value == "0%";
    return !(zero && (!max || *max == value));
}

// Joins label and values into finished lines, a range of 3 and 8 as "3 ~ 8" behind its label. An
// empty result tells buildTip that the section has no lines.
std::vector<std::string> BagItemInfoView::abilityLines(const std::function<long long(int)>& value)
{
    std::vector<std::string> out;
    for (const AbilityRow& row : abilityRows(value))
        if (isShownRow(row.value, row.max)) out.push_back(row.label + row.value + (row.max ? " ~ " + *row.max : ""));
    return out;
}

// Works out the tip's height from counts alone, by the same steps buildTip takes while it places
// nodes. A change to the spacing in one has to be made in the other as well, or the two results
// differ.
BagItemInfoView::HeightResult BagItemInfoView::tipHeight(const HeightInput& in)
{
    HeightResult r;
    float h = kStartHeight;
    if (in.durability) h += kRowHeight;
    if (in.strength) h += kRowHeight;
    h += kRowHeight * in.baseLines;
    // The added row is the heading with the soul level. With rows of 24, level 3 without lines
    // adds 24, and two lines add 72.
    if (in.soulLines > 0 || in.soulLevel != 0) h += kRowHeight * (in.soulLines + 1);
    if (in.randomLines > 0) h += kRowHeight * (in.randomLines + 1);
    // Taken before the description is counted, because the suit list follows the rows directly.
    r.suitTop = h;
    h += in.description ? kDescriptionHeight : kNoDescriptionHeight;
    if (in.suitListHeight) {
        // With h at 400 the room is 205. A list of 250 is cut to 205 and the tip takes its full
        // height, while a list of 150 stays whole and gives 400 + 150 + 5 = 555. If h is already
        // past 605 the room is negative and the list gets height 0.
        const float room = kSuitRoomTop - h;
        if (*in.suitListHeight >= room) {
            r.suitViewHeight = std::max(0.f, room);
            h = kMaxHeight;
        } else {
            r.suitViewHeight = *in.suitListHeight;
            h += *in.suitListHeight + 5;
        }
    }
    r.height = h;
    return r;
}

// A free side is taken first, the left before the right, and the toggle stays as it is. With both
// sides worn they alternate: true gives the left and turns to false, so the next call gives the
// right.
int BagItemInfoView::pairSlot(bool leftWorn, bool rightWorn, bool& toggle, int left, int right)
{
    if (!leftWorn) return left;
    if (!rightWorn) return right;
    const int slot = toggle ? left : right;
    toggle = !toggle;
    return slot;
}

// Armrings and rings are missing here because each has two slots; callers treat them apart. For
// other races without a slot the result is empty, which onUse takes as an item to be used and not
// worn.
std::optional<int> BagItemInfoView::singleSlotOfRace(int race)
{
    switch (race) {
    case ITEM_RACE_HELMET: return EQUIPPOS_HELMET;
    case ITEM_RACE_WEAPON: return EQUIPPOS_WEAPON;
    case ITEM_RACE_DRESS: return EQUIPPOS_DRESS;
    case ITEM_RACE_NECKLACE: return EQUIPPOS_NECKLACE;
    case ITEM_RACE_MEDAL: return EQUIPPOS_MADEL;
    case ITEM_RACE_BELT: return EQUIPPOS_BELT;
    case ITEM_RACE_BOOT: return EQUIPPOS_BOOT;
    case ITEM_RACE_WING: return EQUIPPOS_WING;
    default: return std::nullopt;
    }
}

// Goes up by one while the number is below both the cap and the pile: with 3 in a pile, 2 becomes
// 3 and 3 stays 3.
int BagItemInfoView::batchUseAdd(int number, int count)
{
    return number < kBatchUseCap && number < count ? number + 1 : number;
}

// Jumps to the pile's size or to the cap, whichever is smaller.
int BagItemInfoView::batchUseMax(int number, int count)
{
    if (number == kBatchUseCap) return number;
    return count >= kBatchUseCap ? kBatchUseCap : count;
}

// From a start of 1 the number stays between 1 and count - 1, so each pile gets at least one
// piece. A step that does not fit is dropped whole and not shortened: with 20 pieces, 9 + 10 gives
// 19, but 10 + 10 stays at 10, and so does 10 - 10.
int BagItemInfoView::splitStep(int number, int count, int step)
{
    if (step < 0) return number > -step ? number + step : number;
    return number < count - step ? number + step : number;
}

// From quality 4 up the answer is yes whatever the record says. Below that, a record equal to the
// given day skips the question.
bool BagItemInfoView::needsConfirmation(int quality, const std::string& record, const std::string& day)
{
    return quality >= 4 || record != day;
}

// --- the tip

RefPtr<BagItemInfoView> BagItemInfoView::create(tolv::ItemInfo* item, int playerLev, int playerJob, int playerSex,
                                                int type, Callbacks callbacks)
{
    return engine::createNode<BagItemInfoView>(item, playerLev, playerJob, playerSex, type, std::move(callbacks));
}

// Loads no layout, so setIsButtonVisible can still be called before the first onEnter and take
// effect there. A type out of range counts as normal_type. A null item is accepted here, and
// buildTip then logs it and shows nothing.
bool BagItemInfoView::init(tolv::ItemInfo* item, int playerLev, int playerJob, int playerSex, int type,
                           Callbacks callbacks)
{
    if (!Layer::init()) return false;
    setName("BagItemInfoView");
    bagItemInfo_ = item;
    playerLev_ = playerLev;
    playerJob_ = playerJob;
    playerSex_ = playerSex;
    type_ = type >= normal_type && type <= decompose_type ? type : normal_type;
    // Only what the type reads is kept.
    if (type_ == hero_type) {
        callbacks_.drop = std::move(callbacks.drop);
        callbacks_.use = std::move(callbacks.use);
        callbacks_.useText = std::move(callbacks.useText);
    } else if (type_ == storage_type) {
        callbacks_.storage = std::move(callbacks.storage);
        callbacks_.storageText = std::move(callbacks.storageText);
    } else if (type_ == decompose_type) {
        callbacks_.out = std::move(callbacks.out);
    }
    // The ID is kept beside the item because the bag can change while the tip is open; bagCheck
    // searches by it.
    if (item) recogID_ = item->getRecogID();
    return true;
}

// Before buildTip has run just the flag is recorded, and setupButtons reads it later. Afterwards
// the buttons are switched at once.
void BagItemInfoView::setIsButtonVisible(bool visible)
{
    isButtonVisible_ = visible;
    if (!built_) return;
    for (Node* b : buttons_)
        if (b) b->setVisible(visible);
}

void BagItemInfoView::removeBagAndEquipItemInfoView()
{
    if (UIRootView* ui = UIRootView::getInstance())
        if (Node* equipTip = ui->getEquipItemInfoView()) equipTip->removeFromParent();
    // Leaving the parent may drop the last reference to this view, so keep holds it until the
    // function returns. Callers should touch no member after this call.
    RefPtr<Node> keep(this);
    removeFromParent();
}

// The view can be entered more than once. The observer is added each time because onExit removes
// it, while the touch listener and the content are made once and kept.
void BagItemInfoView::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { removeBagAndEquipItemInfoView(); }, NotifyTag::GOTO_MAINSCENE);
    if (!touchListener_) {
        auto listener = engine::EventListenerTouchOneByOne::create();
        // Every touch that reaches the layer is claimed and swallowed, so listeners behind the tip
        // do not react to it; its release closes the tip.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch&) { return true; };
        listener->onTouchEnded = [this](engine::Touch&) { removeBagAndEquipItemInfoView(); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                                   this);
        touchListener_ = listener;
    }
    if (!built_) buildTip();
    if (View_Guide::isGuide()) removeBagAndEquipItemInfoView();
}

void BagItemInfoView::onExit()
{
    // The observer's callback captures this and must not outlive the view.
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void BagItemInfoView::buildTip()
{
    // Set before anything can fail, so a build that returns early is not tried again on the next
    // entry. setupButtons also needs it to be true when it calls setIsButtonVisible.
    built_ = true;
    tolv::ItemInfo* item = bagItemInfo_.get();
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_ || !item) {
        engine::logError("BagItemInfoView: nothing to show (layout or item missing)");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());

    Node* background = engine::seekChild(layout_.get(), "Image_1");
    Node* top = engine::seekChild(layout_.get(), "Node_1");
    Node* bottom = engine::seekChild(layout_.get(), "Node_6");
    if (!background || !top || !bottom) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background->setPosition(visible.width / 2, visible.height / 2);

    // Head.
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    setText(top, "Text_EquipName", itemName(item), qualityColour(item->getQuality()));
    if (Node* holder = engine::seekChild(top, "Node_2")) {
        Widget_ItemIcon::LayerOptions options;
        options.quality = std::vector<int>{};
        options.icon = std::vector<int>{};
        options.stars = std::vector<int>{};
        if (auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &options)) holder->addChild(icon.get());
    }
    const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
    setText(top, "Text_IsBinding", bound ? "已绑定" : "未绑定", bound ? kRed : kGreen);

    // Needs.
    const int needLevel = item->getNeedLv();
    const int needJob = item->getNeedJob();
    const int needSex = item->getNeedSex();
    const bool heroOnly = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_ONLY_HERO);
    setText(top, "Text_NeedLevel", std::to_string(needLevel), playerLev_ < needLevel ? kRed : kGreen);
    // A need of 0 means no restriction and shows white. Any other value is green on a match and
    // red otherwise: a need of 2 is red for a playerJob_ of 1.
    setText(top, "Text_NeedCareer", careerText(needJob),
            needJob == 0 ? kWhite : (playerJob_ != needJob ? kRed : kGreen));
    setText(top, "Text_NeedSex", sexText(needSex), needSex == 0 ? kWhite : (playerSex_ != needSex ? kRed : kGreen));
    // For an item that only heroes can use, the captions change and the red or green set above is
    // taken back to white.
    if (heroOnly) {
        const std::pair<const char*, const char*> rows[] = {{"Text_4", "Text_NeedLevel"},
                                                            {"Text_5", "Text_NeedCareer"},
                                                            {"Text_6", "Text_NeedSex"}};
        const char* captions[] = {"需要英雄等级:", "需要英雄职业:", "需要英雄性别:"};
        for (int i = 0; i < 3; ++i) {
            auto* caption = engine::seekChild<engine::ui::Text>(top, rows[i].first);
            auto* value = engine::seekChild<engine::ui::Text>(top, rows[i].second);
            if (!caption || !value) continue;
            // The text has to be set before the width is read below, because the value is moved to
            // the right end of the new caption.
            caption->setString(captions[i]);
            value->setTextColor(kWhite);
            value->setPosition(caption->getPositionX() + caption->getContentSize().width, caption->getPositionY());
        }
    }

    // Rows and sections stack downward from the start height.
    float h = kStartHeight;
    // Puts a section at the current depth and returns it, or removes it and returns null; a node
    // the layout lacks gives null too. It reads h by reference but does not advance it: the caller
    // adds the section's height once it is known to stay.
    const auto place = [&](const char* name, bool keep) -> Node* {
        Node* n = engine::seekChild(top, name);
        if (!n) return nullptr;
        if (!keep) {
            n->removeFromParent();
            return nullptr;
        }
        n->setPositionY(-h);
        return n;
    };
    const bool dura = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA);
    if (place("Node_8", dura)) {
        setText(top, "Text_10", game_convertCount(item->getDura()) + "/" + game_convertCount(item->getMaxDura()));
        h += kRowHeight;
    }
    const bool strength = item->getStrengthLv() != 0;
    if (place("Node_3", strength)) {
        setText(top, "Text_3", std::to_string(item->getStrengthLv()));
        h += kRowHeight;
    }
    const auto base = abilityLines([item](int id) { return static_cast<long long>(item->getBaseAbility(id)); });
    if (Node* section = place("Node_4", !base.empty())) {
        addLines(section, base, 10, std::nullopt);
        h += kRowHeight * static_cast<float>(base.size());
    }
    const auto soul = abilityLines([item](int id) { return static_cast<long long>(item->getSoulAbility(id)); });
    const int soulLevel = item->getSoulLevel();
    // A soul level alone is enough to keep the section, with the heading as its single row. The
    // text is searched within the section, not from top.
    if (Node* section = place("node_zhuling", !soul.empty() || soulLevel != 0)) {
        setText(section, "Text_8", std::to_string(soulLevel));
        addLines(section, soul, 34, kGreen);
        h += kRowHeight * static_cast<float>(soul.size() + 1);
    }
    const auto random = abilityLines([item](int id) { return static_cast<long long>(item->getRandomAbility(id)); });
    if (Node* section = place("Node_5", !random.empty())) {
        addLines(section, random, 34, kGreen);
        h += kRowHeight * static_cast<float>(random.size() + 1);
    }
    // Node_7 goes when durability, strength and base lines are all absent; one of them is enough
    // to keep it.
    if (!dura && !strength && base.empty())
        if (Node* line = engine::seekChild(top, "Node_7")) line->removeFromParent();

    // Description.
    const std::string description = entry ? entry->getDesEx() : "";
    Node* suitNode = place("node_suit", true);
    // The suit node has been placed by now, so the height added from here on does not push it
    // down. The description belongs to bottom, at the foot of the tip, and needs its space kept
    // free below the suit list.
    if (!description.empty()) {
        setText(bottom, "Text_EquipDes", description);
        h += kDescriptionHeight;
    } else {
        if (Node* d = engine::seekChild(bottom, "Text_EquipDes")) d->removeFromParent();
        h += kNoDescriptionHeight;
    }

    // Suit, with the main player as holder (also in a hero tip).
    RefPtr<engine::ui::ListView> suit = item->getSuitID() != 0 ? showSuitInfo(item->getSuitID()) : nullptr;
    if (suit && suitNode) {
        const float room = kSuitRoomTop - h;
        const float listHeight = suit->getContentSize().height;
        // A list that fills or exceeds the room is cut to it, and the rest is reached by
        // scrolling. listHeight was read beforehand, so the resize does not change the comparison.
        if (listHeight >= room) {
            suit->setContentSize({kSuitListWidth, std::max(0.f, room)});
            h = kMaxHeight;
        } else {
            suit->setContentSize({kSuitListWidth, listHeight});
            h += listHeight + 5;
        }
        suit->setPosition(0, -5);
        suitNode->addChild(suit.get());
    } else if (suitNode) {
        // Reached when the item has no suit, or when showSuitInfo returned null for it.
        suitNode->removeFromParent();
    }

    height_ = h;
    background->setContentSize({kWidth, h});
    // The sections were placed at negative offsets from top, so top can go to the upper edge only
    // now that the full height is known. bottom stays at 0 and needs no measuring.
    top->setPosition(kWidth / 2, h);
    bottom->setPosition(kWidth / 2, 0);
    setupButtons();
}

// Searches by ID at the moment of the call and does not rely on bagItemInfo_, which may be held
// longer than the item stays in the bag. Handlers stop when the result is null.
tolv::ItemInfo* BagItemInfoView::bagCheck() const
{
    return findBagItemByRecogID(recogID_);
}

void BagItemInfoView::setupButtons()
{
    tolv::ItemInfo* item = bagItemInfo_.get();
    Node* root = layout_.get();
    const auto button = [root](const char* name) { return engine::seekChild<engine::ui::Widget>(root, name); };
    auto* use = button("Button_2");
    auto* drop = button("Button_3");
    auto* decompose = button("Button_4");
    auto* split = button("btn_split");
    auto* merge = button("btn_merge");
    auto* storage = button("btn_storageOp");
    auto* out = button("btn_outOp");
    // A button the layout lacks is stored as null, so each use of these pointers tests them first.
    buttons_ = {use, drop, decompose, split, merge, storage, out};

    const int race = item->getRace();
    const bool own = type_ == normal_type || type_ == hero_type;
    // Splitting needs at least two pieces in the pile, since splitStep keeps one back.
    const bool stacks = item->getMaxPileCount() > 1 && item->getPileCount() > 1;
    const auto* player = tolv::GameController::getInstance()->getMainPlayer();
    const int held = player ? player->getBagItemTotalCnt(item->getItemID()) : 0;
    // Merging takes five with the same item ID. Without a player held is 0, and the button stays
    // hidden.
    const bool mergeable = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_CAN_COMPOSE) && held >= 5;
    // Relies on the order of the race values: races up to ITEM_RACE_HERO4 are usable as they are,
    // later ones need the flag.
    const bool usable = race <= ITEM_RACE_HERO4 || item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_CAN_USE);

    if (split) split->setVisible(own && stacks && isButtonVisible_);
    if (storage) storage->setVisible(false);
    if (out) out->setVisible(false);
    if (drop) drop->setVisible(own && isButtonVisible_);
    if (use) use->setVisible(own && usable && isButtonVisible_);
    if (decompose)
        decompose->setVisible(own && item->checkCtrlFlag(tolv::CtrlFlag::ITEM_CAN_DECOMPOSE) && isButtonVisible_);
    if (merge) merge->setVisible(own && mergeable && isButtonVisible_);

    // Captions.
    if (drop) setText(drop, "Text_1", item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND) ? "销毁" : "丢弃");
    if (use) {
        std::string caption = "使用";
        // A text given by the caller wins. Otherwise an armring or ring reads as a replacement
        // when both sides are worn, because pairSlot fills a free side first. A race without a
        // slot keeps the plain use caption.
        if (!callbacks_.useText.empty()) {
            caption = callbacks_.useText;
        } else if (auto* player = tolv::GameController::getInstance()->getMainPlayer()) {
            const auto worn = [player](int slot) { return player->getEquipInfoWithPos(slot) != nullptr; };
            if (race == ITEM_RACE_ARMRING)
                caption = worn(EQUIPPOS_L_ARMRING) && worn(EQUIPPOS_R_ARMRING) ? "替换" : "装备";
            else if (race == ITEM_RACE_RING)
                caption = worn(EQUIPPOS_L_RING) && worn(EQUIPPOS_R_RING) ? "替换" : "装备";
            else if (auto slot = singleSlotOfRace(race))
                caption = worn(*slot) ? "替换" : "装备";
        }
        setText(use, "Text_15", caption);
    }

    // Runs fn on Ended alone, so a press that is cancelled does nothing. fn is moved into the
    // listener, which owns it from then on.
    const auto onEnd = [](engine::ui::Widget* w, std::function<void()> fn) {
        if (!w) return;
        w->addTouchEventListener([fn = std::move(fn)](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            if (t == engine::ui::Widget::TouchEventType::Ended) fn();
        });
    };
    onEnd(use, [this] { onUse(); });
    onEnd(drop, [this] { onDrop(); });
    if (decompose) decompose->addClickEventListener([this](engine::Ref*) { onDecompose(); });
    if (merge) merge->addClickEventListener([this](engine::Ref*) { onMerge(); });
    if (split)
        split->addClickEventListener([this](engine::Ref*) {
            click();
            // The pile is read from the item found now, as its size may have changed since the tip
            // was built.
            if (tolv::ItemInfo* it = bagCheck()) shwoSplitView(it, it->getPileCount());
        });

    if (type_ == storage_type) {
        // Hides all the buttons, the storage one included, and clears isButtonVisible_. The
        // storage button therefore has to be shown after this call and not before.
        setIsButtonVisible(false);
        if (storage) {
            storage->setVisible(true);
            if (auto* b = dynamic_cast<engine::ui::Button*>(storage)) b->setTitleText(callbacks_.storageText);
            storage->addClickEventListener([this](engine::Ref*) {
                click();
                if (callbacks_.storage) callbacks_.storage();
            });
        }
    } else if (type_ == decompose_type) {
        setIsButtonVisible(false);
        // This button appears when the item is found in the bag; the storage button above is shown
        // without that test.
        if (out && bagCheck()) {
            out->setVisible(true);
            out->addClickEventListener([this](engine::Ref*) {
                click();
                if (callbacks_.out) callbacks_.out();
            });
        }
    }
}

void BagItemInfoView::onUse()
{
    tolv::ItemInfo* item = bagCheck();
    if (!item) return;
    // A callback takes over the whole use, so no sound, equipping or closing follows here. Once it
    // has run this view may be gone, which is why the function returns without reading a member.
    if (callbacks_.use) {
        auto use = callbacks_.use; // the callback closes the tip
        use();
        return;
    }
    click();
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player) return;
    const int race = item->getRace();
    const auto worn = [player](int slot) { return player->getEquipInfoWithPos(slot) != nullptr; };
    // The slot decides the path. An item with a slot is put on and never reaches the use requests
    // below; a pile of two or more with ITEMFLAG_BATCH_USE opens the number picker; anything else
    // is used straight away.
    std::optional<int> slot = singleSlotOfRace(race);
    if (race == ITEM_RACE_ARMRING)
        slot = pairSlot(worn(EQUIPPOS_L_ARMRING), worn(EQUIPPOS_R_ARMRING), equipArmringFlag, EQUIPPOS_L_ARMRING,
                        EQUIPPOS_R_ARMRING);
    else if (race == ITEM_RACE_RING)
        slot = pairSlot(worn(EQUIPPOS_L_RING), worn(EQUIPPOS_R_RING), equipRingFlag, EQUIPPOS_L_RING,
                        EQUIPPOS_R_RING);
    if (slot) {
        player->equipTakeOn(item, *slot);
        removeBagAndEquipItemInfoView();
        return;
    }
    if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BATCH_USE) && item->getPileCount() > 1) {
        // The tip is not closed here, because itemBatchUse builds its picker inside this layer.
        itemBatchUse(item, item->getPileCount());
        return;
    }
    player->useItem(item);
    removeBagAndEquipItemInfoView();
}

void BagItemInfoView::onDrop()
{
    tolv::ItemInfo* item = bagCheck();
    if (!item) return;
    click();
    // The callback replaces the confirmation as well as the drop request, and as in onUse it is
    // copied before the call.
    if (callbacks_.drop) {
        auto drop = callbacks_.drop;
        drop();
        return;
    }
    // The box is answered after this tip has been removed, so sendDrop captures the ID by value
    // and not this.
    const int recogID = recogID_;
    const auto sendDrop = [recogID] {
        if (auto* player = tolv::GameController::getInstance()->getMainPlayer()) player->dropItem(recogID);
    };
    const int quality = item->getQuality();
    if (needsConfirmation(quality, dayRecord(UserDefaultKey::SoldPrompt), today())) {
        const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        messageBoxInfo info;
        info.text = bound ? MessageHelper::makeDestroyItemTipRichText(itemName(item), quality)
                          : MessageHelper::makeDropItemTipRichText(itemName(item), quality);
        info.isRichText = true;
        // From quality 4 up no prompt key is passed, in step with needsConfirmation, which ignores
        // the day record there.
        if (quality < 4) info.promptKey = UserDefaultKey::SoldPrompt;
        info.buttonsInfo = {{"取  消", nullptr}, {"确  认", [sendDrop](const MessageBoxReply&) { sendDrop(); }}};
        MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
    } else {
        sendDrop();
    }
    removeBagAndEquipItemInfoView();
}

void BagItemInfoView::onDecompose()
{
    click();
    tolv::ItemInfo* item = bagCheck();
    if (!item) return;
    const int recogID = recogID_;
    const int quality = item->getQuality();
    // The same rule as for dropping, but with a day record of its own, so settling one question
    // for the day does not settle the other.
    if (needsConfirmation(quality, dayRecord(UserDefaultKey::Decompose), today())) {
        // Stays false for races other than hero cards and when there is no player, which leads to
        // the ordinary text. It turns true for a card whose hero is not recruited yet.
        bool unrecruitedStone = false;
        if (item->getRace() == ITEM_RACE_HEROCARD)
            if (auto* player = tolv::GameController::getInstance()->getMainPlayer())
                unrecruitedStone =
                    !player->getHeroManager()->getIsHeroRecruitedByHeroStoneItemID(item->getItemID());
        messageBoxInfo info;
        info.text = unrecruitedStone ? MessageHelper::makeDecomposeHeroStoneTipRichText(itemName(item), quality)
                                     : MessageHelper::makeDecomposeItemTipRichText(itemName(item), quality);
        info.isRichText = true;
        if (quality < 4) info.promptKey = UserDefaultKey::Decompose;
        info.buttonsInfo = {{"取  消", nullptr},
                            {"确  认", [recogID](const MessageBoxReply&) { sendDecompose(recogID); }}};
        MessageBoxView::showMessageBoxView(std::move(info), nullptr, 0, true);
    } else {
        sendDecompose(recogID);
    }
    removeBagAndEquipItemInfoView();
}

namespace {
std::function<void(tolv::ItemInfo*)>& openCompose()
{
    // A static inside a function is created on the first call, so the opener can be installed
    // during start-up whatever the order in which units are initialised.
    static std::function<void(tolv::ItemInfo*)> open;
    return open;
}
} // namespace

// A later call replaces the earlier opener. With an empty function onMerge skips the opening and
// still sends its query.
void BagItemInfoView::installOpenCompose(std::function<void(tolv::ItemInfo*)> open)
{
    openCompose() = std::move(open);
}

void BagItemInfoView::onMerge()
{
    click();
    tolv::ItemInfo* item = bagCheck();
    if (!item) return;
    // Copied now because the query goes out after the tip has been removed, when neither the item
    // nor a member should be read.
    const int itemID = item->getItemID();
    if (const auto& open = openCompose()) open(item);
    removeBagAndEquipItemInfoView();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE_QUERY, {{"itemid", itemID}});
}

// Swaps the content while the layer stays, so its touch listener goes on closing the view. The new
// layout may be missing; callers stop on null before they look up any node.
Node* BagItemInfoView::replaceLayout(const char* layoutName)
{
    if (layout_) layout_->removeFromParent();
    // These pointers lead into the layout just taken away. Clearing them keeps setIsButtonVisible
    // from reaching its nodes.
    buttons_.clear();
    layout_ = engine::LayoutLoader::createNode(layoutName);
    if (!layout_) return nullptr;
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    return layout_.get();
}

void BagItemInfoView::showNumber()
{
    // Both pickers call their number field text_num, so one function serves them both.
    if (layout_) setText(layout_.get(), "text_num", std::to_string(chosen_));
}

void BagItemInfoView::itemBatchUse(tolv::ItemInfo* item, int count)
{
    Node* root = replaceLayout(kBatchUseLayout);
    if (!root) return;
    // The use button's closure copies this reference, which keeps the item alive for the request
    // even if the bag lets go of it first.
    RefPtr<tolv::ItemInfo> keep(item);
    chosen_ = 1;
    // The limit is the pile's size on opening and is not read again while the picker is shown.
    chosenCount_ = count;
    addPicture(engine::seekChild(root, "node_pic"), item->getQuality(), item->getIconID());
    setText(root, "text_name", itemName(item), qualityColour(item->getQuality()));
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    if (entry) setText(root, "text_des", entry->getDesEx());
    setText(root, "text_total", std::to_string(count));
    showNumber();
    const auto on = [root](const char* name, std::function<void()> fn) {
        if (auto* b = engine::seekChild<engine::ui::Widget>(root, name))
            b->addClickEventListener([fn = std::move(fn)](engine::Ref*) { fn(); });
    };
    on("btn_lessOne", [this] {
        click();
        // One is the lowest number, so a request for zero pieces cannot be made.
        if (chosen_ > 1) --chosen_;
        showNumber();
    });
    on("btn_addOne", [this] {
        click();
        chosen_ = batchUseAdd(chosen_, chosenCount_);
        showNumber();
    });
    on("btn_max", [this] {
        click();
        chosen_ = batchUseMax(chosen_, chosenCount_);
        showNumber();
    });
    on("btn_canel", [this] {
        click();
        removeBagAndEquipItemInfoView();
    });
    on("btn_use", [this, keep] {
        click();
        // useItem takes no count, so the request is filled in here to carry chosen_. The other
        // fields come from the item held by keep.
        auto request = tolv::CM_UseItem::create();
        request->setRecogID(keep->getRecogID());
        request->setUseCount(chosen_);
        request->setCDType(keep->getCDType());
        request->setCDTime(keep->getCDTime());
        send(NetMsgID::CM_USEITEM, request.get());
        removeBagAndEquipItemInfoView();
    });
}

void BagItemInfoView::shwoSplitView(tolv::ItemInfo* item, int count)
{
    Node* root = replaceLayout(kSplitLayout);
    if (!root) return;
    // Starts at 1, the lowest number splitStep allows.
    chosen_ = 1;
    chosenCount_ = count;
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    // The picture comes from the item table and is left out when the table has no entry, while the
    // name and its colour come from the item itself.
    if (entry) addPicture(engine::seekChild(root, "node_pic"), entry->getQuality(), entry->getPicID());
    setText(root, "text_name", itemName(item), qualityColour(item->getQuality()));
    if (entry) setText(root, "text_des", entry->getDesEx());
    setText(root, "text_total", std::to_string(count));
    showNumber();
    const auto on = [root](const char* name, std::function<void()> fn) {
        if (auto* b = engine::seekChild<engine::ui::Widget>(root, name))
            b->addClickEventListener([fn = std::move(fn)](engine::Ref*) { fn(); });
    };
    // Each button differs just in its step. With 8 pieces the steps of ten do not fit, and those
    // two buttons leave the number alone.
    const std::pair<const char*, int> steps[] = {
        {"btn_lessTen", -10}, {"btn_lessOne", -1}, {"btn_addOne", 1}, {"btn_addTen", 10}};
    for (const auto& [name, step] : steps)
        on(name, [this, step = step] {
            click();
            chosen_ = splitStep(chosen_, chosenCount_, step);
            showNumber();
        });
    on("btn_canel", [this] {
        click();
        removeBagAndEquipItemInfoView();
    });
    on("btn_split", [this] {
        click();
        // The bag may have changed while the picker was open. If the item is gone no request is
        // sent and the picker stays open.
        if (!bagCheck()) return;
        if (auto* player = tolv::GameController::getInstance()->getMainPlayer()) player->splitItem(recogID_, chosen_);
        removeBagAndEquipItemInfoView();
    });
}

// --- the suit list

float numActPropDesc(int wornCount, const std::vector<std::string>& active, const std::vector<std::string>& inactive,
                     engine::ui::ListView* list, float width)
{
    if (!list) return 0;
    // A suit with fewer than three texts gets an empty one in place of a read past the end.
    const auto pick = [](const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); };
    std::vector<std::string> chosen;
    // The three effects become active at 3, 5 and 8 worn pieces. With 5 worn, the first two texts
    // come from active and the third from inactive; with 2 worn, all three come from inactive. A
    // count above 8 matches no branch and adds no rows.
    if (wornCount == 8) chosen = {pick(active, 0), pick(active, 1), pick(active, 2)};
    else if (wornCount >= 5 && wornCount <= 7) chosen = {pick(active, 0), pick(active, 1), pick(inactive, 2)};
    else if (wornCount >= 3 && wornCount <= 4) chosen = {pick(active, 0), pick(inactive, 1), pick(inactive, 2)};
    else if (wornCount < 3) chosen = {pick(inactive, 0), pick(inactive, 1), pick(inactive, 2)};
    float total = 0;
    for (const std::string& text : chosen) {
        auto label = tolv::HTMLLabel::create(text, {width, 0}, 16, 0, 0);
        const engine::Size size = label->getRealContentSize();
        auto row = engine::ui::Layout::create();
        row->setContentSize(size);
        // Anchored at its top left corner and raised by its own height, the label covers its row
        // exactly.
        label->setAnchorPoint({0, 1});
        label->setPosition(0, size.height);
        row->addChild(label.get());
        list->pushBackCustomItem(row.get());
        total += size.height;
    }
    return total;
}

RefPtr<engine::ui::ListView> showSuitInfo(int suitID, const EquipHolder& holder)
{
    auto list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list->setClippingEnabled(true);
    list->setScrollBarEnabled(false);
    // With the anchor at the top left, buildTip can hang the list from the suit node and shorten
    // it while its upper edge stays in place.
    list->setAnchorPoint({0, 1});

    auto loaded = engine::LayoutLoader::createNode(BagItemInfoView::kSuitLayout);
    RefPtr<engine::ui::Widget> panel(loaded ? engine::childOf<engine::ui::Widget>(loaded.get(), "layout") : nullptr);
    if (!panel) {
        engine::logError("showSuitInfo: the suit panel is missing");
        return nullptr;
    }
    // The reference in panel keeps the widget alive between leaving the loaded layout and joining
    // the list.
    panel->removeFromParent(false);
    list->pushBackCustomItem(panel.get());
    float height = panel->getContentSize().height;

    const tolv::SuitInfo* suit = tolv::LocalDataManager::getInstance()->getSuitInfo(suitID);
    // An unknown suit gives null just as a missing panel does, and buildTip then removes the suit
    // node.
    if (!suit) return nullptr;

    setText(panel.get(), "suit_name", suit->getSuitName());
    const std::vector<std::string> ids = stringSplit(suit->getSuitItemIDStr(), ":");
    const std::vector<std::string> active = stringSplit(suit->getSuitActPropDesc(), "|");
    const std::vector<std::string> inactive = stringSplit(suit->getSuitNonactPropDesc(), "|");

    // The holder answers which item is worn on a slot. Without one the main player is asked, and
    // with no player every slot counts as empty.
    EquipHolder worn = holder;
    if (!worn)
        worn = [](int slot) -> const tolv::ItemInfo* {
            auto* player = tolv::GameController::getInstance()->getMainPlayer();
            tolv::EquipInfo* equip = player ? player->getEquipInfoWithPos(slot) : nullptr;
            return equip ? equip->getItemInfo() : nullptr;
        };
    const tolv::ColorInfo* wornColour = tolv::LocalDataManager::getInstance()->lookupColorInfo(32);
    int wornCount = 0;
    // Piece k is compared with slot Pos[k], so the suit's ID order has to follow that of Pos. IDs
    // beyond Pos are not looked at, and a piece without a label is skipped and not counted.
    for (size_t k = 0; k < ids.size() && k < Pos.size(); ++k) {
        auto* label = engine::seekChild<engine::ui::Text>(panel.get(), "suit_" + std::to_string(k + 1));
        if (!label) continue;
        int pieceID = 0;
        try {
            pieceID = std::stoi(ids[k]);
        } catch (...) {
            // An ID that cannot be read as a number becomes 0, which the test below does not
            // accept as worn.
            pieceID = 0;
        }
        const tolv::ItemStaticInfo* piece = tolv::LocalDataManager::getInstance()->lookupItemInfo(pieceID);
        label->setString(piece ? piece->getName() : ""); // an unknown piece leaves its label empty
        const tolv::ItemInfo* onSlot = worn(Pos[k]);
        if (onSlot && pieceID != 0 && onSlot->getItemID() == pieceID) {
            // Without the colour entry a worn piece looks like the others but still adds to
            // wornCount, which selects the effect texts.
            const engine::Color3B c = wornColour ? wornColour->getColor3B() : engine::Color3B{231, 231, 231};
            label->setTextColor({c.r, c.g, c.b, 255});
            ++wornCount;
        } else {
            label->setTextColor({231, 231, 231, 255});
        }
    }
    height += numActPropDesc(wornCount, active, inactive, list.get());
    list->setItemsMargin(10);
    // The height is the panel's plus that of the effect rows. buildTip reads it back to see
    // whether the list fits and then sets the final size.
    list->setContentSize({274, height});
    return list;
}
