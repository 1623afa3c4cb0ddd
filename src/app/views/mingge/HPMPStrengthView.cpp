/*
 * Shows the current and next strength level with the cost of the next one, and runs the level-up
 * button. Entering the view builds the layout once and queries the server; the reply goes through
 * onRecv_JsonMsg to minggeBaseInfo, which fills the labels and the cost. A tap only sends a
 * request: the code in the reply makes upLevelResult play an effect and query again, offer to buy
 * what is missing, or show a tip. Widgets are looked up by name and may be null, so they are
 * checked before use.
 */
#include "src/app/views/mingge/HPMPStrengthView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/conf/conf_equip.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/mingge/HPMPStrengthView", [] {});

const engine::Color4B kMaxColour{255, 158, 0, 255};
const engine::Color4B kShort{255, 0, 0, 255};
const engine::Color4B kEnough{255, 255, 255, 255};
constexpr const char* kLevelText = "命格等级：";
constexpr const char* kMaxMark = "(MAX)";

// Gives nothing when the record is no object, the key is absent or the value is not a number, so
// callers can tell a missing field from a real 0.
std::optional<long long> number(const json& record, const char* key)
{
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_float()) return static_cast<long long>(it->get<double>());
    // Unsigned values above LLONG_MAX are capped there; a plain conversion would turn
    // 18446744073709551615 into -1 and make a huge cost look affordable.
    if (it->is_number_unsigned())
        return static_cast<long long>(std::min<unsigned long long>(
            it->get<unsigned long long>(), static_cast<unsigned long long>(LLONG_MAX)));
    return it->get<long long>();
}

void postTip(const char* text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// The value of an ability entry: a number, or numeric text shown as sent.
std::optional<std::string> entryValue(const json& entry)
{
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find("value");
    if (it == entry.end()) return std::nullopt;
    // Whole numbers are tested first because is_number accepts them too; what reaches dump is a
    // fraction, printed as JSON text such as 12.5.
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number()) return it->dump();
    if (it->is_string()) return it->get<std::string>();
    return std::nullopt;
}

// A level line: the mark in orange when the level is the highest.
void showLevel(engine::ui::Text* label, const std::optional<long long>& level,
               const std::optional<long long>& max)
{
    // Without a level the label keeps its text; an unknown maximum only means that no mark is
    // added.
    if (!label || !level) return;
    if (max && *level == *max) {
        label->setString(kLevelText + std::to_string(*level) + kMaxMark);
        label->setTextColor(kMaxColour);
    } else {
        label->setString(kLevelText + std::to_string(*level));
    }
}

// Rows 1 and 2 from the list; entries past the second are ignored and rows without
// an entry keep their state.
void showAbilities(const json& list, const std::array<engine::ui::Text*, 2>& desc,
                   const std::array<engine::ui::Text*, 2>& value)
{
    if (!list.is_array()) return;
    // The list position picks the row, so when the first entry has no usable value, the second
    // still goes to row 2.
    for (std::size_t k = 0; k < 2 && k < list.size(); ++k) {
        const std::optional<std::string> v = entryValue(list[k]);
        if (!v) continue;
        if (desc[k]) desc[k]->setVisible(true);
        if (value[k]) {
            value[k]->setVisible(true);
            value[k]->setString(*v);
        }
    }
}

long long playerGold()
{
    return player_getResCount(tolv::MainPlayerModel::getInstance(), -CommonItemID::CI_ID_BindGold);
}
} // namespace

RefPtr<HPMPStrengthView> HPMPStrengthView::create()
{
    RefPtr<HPMPStrengthView> tab = engine::createNode<HPMPStrengthView>();
    if (tab) tab->setName("HPMPStrengthView");
    return tab;
}

void HPMPStrengthView::sendUpgrade(int opertype)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_HPMP_STRENGTH,
                             HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE, json{{"opertype", opertype}});
}

// Answers from the record cached in the player model, so it can be asked while the tab is closed.
// A missing field, a closed module switch or a level already at the maximum gives no dot.
bool HPMPStrengthView::showRedPoint()
{
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::HPMP_STRENGTH)) return false;
    if (!MainPlayerModelEx::hasInstance()) return false;
    const json& info = MainPlayerModelEx::getInstance()->getHPMPStrengthConfigInfo();
    const auto cur = number(info, "curLv"), max = number(info, "maxLv");
    const auto gold = number(info, "nextNeedGoldNum"), item = number(info, "nextNeedItemID"),
               count = number(info, "nextNeedItemNum");
    if (!cur || !max || *cur == *max || !gold || !item || !count) return false;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // The id arrives as long long and is cast to int below; the range check keeps an oversized id
    // from turning into some other item's id.
    if (!player || *item < INT_MIN || *item > INT_MAX) return false;
    // Having exactly the need is enough: 500 gold against a need of 500 passes, 499 does not.
    return playerGold() >= *gold && player_getResCount(player, static_cast<int>(*item)) >= *count;
}

void HPMPStrengthView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_HPMP_STRENGTH,
                             HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this,
        [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
}

// The listener captures this, so it has to go before the view can be destroyed; the next onEnter
// adds it again.
void HPMPStrengthView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Layer::onExit();
}

void HPMPStrengthView::build()
{
    // Set before loading, so a layout that fails to load is not tried again on later entries; the
    // widget pointers then stay null.
    built_ = true;
    RefPtr<Node> root = engine::LayoutLoader::createNode(kLayout);
    Node* layout = root ? engine::childOf(root.get(), "layout") : nullptr;
    if (!layout) return;
    setContentSize(root->getContentSize());
    // This reference keeps the node alive between leaving its loaded root and joining this view;
    // without it removeFromParent could free it.
    RefPtr<Node> keep(layout);
    layout->removeFromParent();
    addChild(layout);
    minggeView = layout;

    if (Node* spot = engine::seekChild(layout, "Image_18")) effect_pos = spot->getPosition();
    if (Node* head = engine::seekChild(layout, "panel_head"))
        if (Node* myRes = engine::seekChild(head, "myRes")) {
            _resPlusList = Widget_ResPlusList::create(std::vector<int>{
                CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold, CommonItemID::CI_ID_QIANGZHEZHIXUE});
            if (_resPlusList) myRes->addChild(_resPlusList.get());
        }

    auto text = [layout](const std::string& name) {
        return engine::seekChild<engine::ui::Text>(layout, name);
    };
    text_curLv = text("text_curLv");
    text_nextLv = text("text_nextLv");
    text_needMoney = text("text_money");
    text_needXueFu = text("text_xuefu");
    item_icon = engine::seekChild<engine::ui::ImageView>(layout, "item_icon");
    for (int k = 0; k < 2; ++k) {
        // Widget names count from 1 while the arrays count from 0: k = 0 gives text_curLvDesc_1
        // for the caption and text_curLv_1 for the value.
        const std::string n = std::to_string(k + 1);
        text_curLvDesc[k] = text("text_curLvDesc_" + n);
        text_curLvValue[k] = text("text_curLv_" + n);
        text_nextLvDesc[k] = text("text_nextLvDesc_" + n);
        text_nextLvValue[k] = text("text_nextLv_" + n);
    }

    if (auto* up = engine::seekChild<engine::ui::Widget>(layout, "btn_upLv"))
        up->addClickEventListener([](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            sendUpgrade(0);
        });

    if (Node* rule = engine::seekChild(layout, "layout_rule"))
        if (Node* panel = engine::childOf(rule, "layout")) {
            const engine::Size size = panel->getContentSize();
            if (RefPtr<tolv::HTMLLabel> help = tolv::HTMLLabel::create(
                    std::string(conf_equip::HPMPStrength::desc_help), {size.width, 0}, 18)) {
                // With the top left corner anchored at the panel's top edge, the text hangs down
                // from there whatever height it turns out to have.
                help->setAnchorPoint({0, 1});
                help->setPosition(0, size.height);
                panel->addChild(help.get());
            }
        }
}

void HPMPStrengthView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_HPMP_STRENGTH) return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("HPMPStrengthView: reply of function ", reply->getFuncID(), " is not a record");
        return;
    }
    // Holds the view until the handler returns, in case something it triggers takes the view out
    // of its parent.
    RefPtr<Node> keep(this);
    if (reply->getFuncID() == HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY)
        minggeBaseInfo(data);
    else if (reply->getFuncID() == HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE)
        upLevelResult(data);
}

// Needs an object, which onRecv_JsonMsg ensures, since json::value throws on other types. Absent
// fields leave their widgets as they were: a missing ability list becomes null, and showAbilities
// ignores it.
void HPMPStrengthView::minggeBaseInfo(const json& info)
{
    const auto max = number(info, "maxLv");
    showLevel(text_curLv, number(info, "curLv"), max);
    showLevel(text_nextLv, number(info, "nextLv"), max);
    showAbilities(info.value("curAbility", json()), text_curLvDesc, text_curLvValue);
    showAbilities(info.value("nextAbility", json()), text_nextLvDesc, text_nextLvValue);
    const auto item = number(info, "nextNeedItemID"), gold = number(info, "nextNeedGoldNum"),
               count = number(info, "nextNeedItemNum");
    // The cost is redrawn only when all three parts are present, so a partial record does not mix
    // with numbers from an earlier reply.
    if (item && gold && count) createItemIcon(*item, *gold, *count);
}

void HPMPStrengthView::createItemIcon(long long itemID, long long goldNeed, long long itemNeed)
{
    needItemID = itemID;
    // An id outside int cannot be looked up: the icon stays as it is, and the owned count below is
    // taken as 0, so a positive need shows red.
    const bool known = itemID >= INT_MIN && itemID <= INT_MAX;
    if (item_icon && known)
        if (const auto* row =
                tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))) {
            char frame[32];
            // The remainder keeps the number to four digits, padded with zeros: picture 37 gives
            // itm0037.png and 12345 gives itm2345.png.
            std::snprintf(frame, sizeof frame, "itm%04d.png", row->getPicID() % 10000);
            item_icon->loadTexture(frame,
                                   engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(frame)
                                       ? engine::ui::TextureResType::Plist
                                       : engine::ui::TextureResType::Local);
            item_icon->setScale(kIconScale);
        }
    if (text_needMoney) {
        text_needMoney->setString(game_convertCount(goldNeed));
        // Either colour is set explicitly, so a cost shown in red turns white again once the gold
        // suffices.
        text_needMoney->setTextColor(playerGold() < goldNeed ? kShort : kEnough);
    }
    if (text_needXueFu) {
        text_needXueFu->setString(std::to_string(itemNeed));
        const long long have =
            known ? player_getResCount(tolv::MainPlayerModel::getInstance(), static_cast<int>(itemID)) : 0;
        text_needXueFu->setTextColor(have < itemNeed ? kShort : kEnough);
    }
}

void HPMPStrengthView::upLevelResult(const json& result)
{
    // The counters are refreshed before the code is read, so this happens for refused upgrades
    // too.
    if (auto* list = dynamic_cast<Widget_ResPlusList*>(_resPlusList.get())) list->updateCount();
    const auto code = number(result, "retCode");
    if (!code) {
        engine::logWarn("HPMPStrengthView: upgrade reply without retCode");
        return;
    }
    switch (*code) {
    case 1:
        if (minggeView) {
            // Removes an effect still playing from the previous upgrade, so that quick upgrades do
            // not stack several under the same tag.
            minggeView->removeChildByTag(kEffectTag);
            if (RefPtr<Node> effect = createTimeline_autoRmoveSelf(kEffect)) {
                effect->setAnchorPoint({0.5f, 0.5f});
                effect->setPosition(effect_pos);
                minggeView->addChild(effect.get(), 10, kEffectTag);
            }
        }
        // The new level is not read from the upgrade reply; this query brings it, with the next
        // cost, through minggeBaseInfo.
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_HPMP_STRENGTH,
                                 HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY);
        break;
    case -3:
        showLessResDialog(LessResErrorCode::Less_YuanBao);
        break;
    // The reply names the shortages and the price in needYB. Only positive amounts are listed:
    // gold short by 200 with an item shortage of 0 gives one entry. The callback handed to the
    // dialog repeats the upgrade with opertype 1.
    case -2: {
        std::vector<std::pair<int, long long>> missing;
        const auto gold = number(result, "nextNeedBuyGoldNum"), item = number(result, "nextNeedItemID"),
                   count = number(result, "nextNeedBuyItemNum");
        if (gold && *gold > 0) missing.emplace_back(CommonItemID::CI_ID_Gold, *gold);
        if (item && count && *count > 0 && *item >= INT_MIN && *item <= INT_MAX)
            missing.emplace_back(static_cast<int>(*item), *count);
        MessageHelper::buyLessResDialog(number(result, "needYB").value_or(0), missing,
                                        [] { sendUpgrade(1); });
        break;
    }
    case 0:
        postTip("当前命格已达到最大等级，无法升级！");
        break;
    case -1:
        postTip("命格等级不能超过人物等级，无法升级！");
        break;
    default:
        break;
    }
}
