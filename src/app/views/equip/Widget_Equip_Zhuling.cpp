#include "src/app/views/equip/Widget_Equip_Zhuling.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/conf/conf_equip.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Set up afresh each time the forging window shows the tab.
const ModuleRegistry::Registrar kModule("app/views/equip/Widget_Equip_Zhuling", [] {});

constexpr int kBlockerDepth = 500;
constexpr float kBlockSeconds = 2.f;
constexpr int kModule47 = ModuleID::MODULE_ID_EQUIP_ZHULING;
const engine::Color4B kOrange{255, 158, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::MainPlayerModel::getInstance();
}

long long number(const json& info, const char* key)
{
    if (!info.is_object()) return 0;
    auto it = info.find(key);
    if (it == info.end() || !it->is_number()) return 0;
    return it->is_number_float() ? static_cast<long long>(it->get<double>()) : it->get<long long>();
}

// The first entry's value of an ability list; 0 without one.
long long firstValue(const json& info, const char* key)
{
    const json list = info.is_object() ? info.value(key, json()) : json();
    return list.is_array() && !list.empty() ? number(list[0], "value") : 0;
}

void setValue(Node* layout, const char* holder, const std::string& text, const engine::Color4B& colour)
{
    Node* box = layout ? engine::seekChild(layout, holder) : nullptr;
    EquipTab::setText(box ? engine::childOf(box, "value") : nullptr, text, colour);
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

void query()
{
    JsonMsg_postToGameServer(kModule47, EQUIP_ZHULING_FUNCID::FUNC_QUERY, json::object());
}
} // namespace

RefPtr<Widget_Equip_Zhuling> Widget_Equip_Zhuling::create()
{
    return engine::createNode<Widget_Equip_Zhuling>();
}

bool Widget_Equip_Zhuling::init()
{
    if (!EquipTab::init()) return false;
    setName("Widget_Equip_Zhuling");
    return true;
}

// --- rules offered to other screens

bool Widget_Equip_Zhuling::canZhuling()
{
    tolv::MainPlayerModel* player = mainPlayer();
    tolv::EquipInfo* equip = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WEAPON) : nullptr;
    const tolv::ItemInfo* weapon = equip ? equip->getItemInfo() : nullptr;
    Player_MsgData* store = Player_MsgData::getInstance();
    if (!store || !weapon || !Model_ModuleSwitch::isOpen(Module_Switch_ID::WEAPON_SOUL)) return false;
    const json& stored = store->getData(kModule47, EQUIP_ZHULING_FUNCID::FUNC_QUERY);
    if (!stored.is_object()) {
        query();
        return false;
    }
    return weapon->getSoulLevel() < weapon->getMaxSoulLevel() &&
           player->getBagItemTotalCnt(_costRes) >= number(stored, "nextNeedItemNum");
}

std::string Widget_Equip_Zhuling::percentText(long long hundredths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(hundredths) / 100.0);
    return text;
}

std::string Widget_Equip_Zhuling::recycleText(long long code)
{
    switch (code) {
    case 1:
    case -4:
    case -5: return "";
    case 0: return "参数错误";
    case -1: return "武器不存在";
    case -2: return "武器注灵等级为0";
    case -3: return "背包空间不足";
    default: return "未知错误！ 错误ID: " + std::to_string(code);
    }
}

// --- the tab

void Widget_Equip_Zhuling::onEnter()
{
    EquipTab::onEnter();
    if (Player_MsgData* store = Player_MsgData::getInstance()) store->register_widget(kModule47, std::nullopt, this);
    if (!_uiLayout) build();
}

void Widget_Equip_Zhuling::onExit()
{
    if (Player_MsgData* store = Player_MsgData::getInstance()) store->unregister_widget(this);
    EquipTab::onExit();
}

void Widget_Equip_Zhuling::build()
{
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(kLayout);
    _uiLayout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!_uiLayout) {
        engine::logError("Widget_Equip_Zhuling: ", kLayout, " is missing or has no 'layout'");
        return;
    }
    addChild(loaded.get());
    setContentSize(loaded->getContentSize());
    showInHolder(engine::seekChild(_uiLayout, "ani_lu"), createTimeline_repeatePlay(kFurnaceLayout));
    if (Node* myres = engine::seekChild(_uiLayout, "myres")) {
        _resPlusList = Widget_ResPlusList::create(std::vector<int>{_costRes});
        myres->addChild(_resPlusList.get());
    }
    auto hook = [this](const char* name, std::function<void()> act) {
        if (auto* b = engine::seekChild<Widget>(_uiLayout, name))
            b->addClickEventListener([act](engine::Ref*) { act(); });
    };
    hook("btn_zhuling", [this] { onInfuse(normal); });
    hook("btn_recycle_money", [this] { onRecycle(normal); });
    hook("btn_recycle_yb", [this] { onRecycle(useYB); });
    hook("btn_help", [this] { showHelp(); });
    if (Node* row = engine::seekChild(_uiLayout, "tab"))
        for (const RefPtr<Node>& child : row->getChildren())
            if (auto* b = dynamic_cast<Widget*>(child.get())) {
                const int tab = b->getTag();
                b->addClickEventListener([this, tab](engine::Ref*) {
                    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
                    onSwitch(tab);
                });
            }
    // Under the cost line: the counter row in myres has a cell of the same name.
    Node* resInfo = engine::seekChild(_uiLayout, "layout_resInfo");
    if (Node* res = resInfo ? engine::childOf(resInfo, "res_1") : nullptr) {
        const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(_costRes);
        if (engine::ui::SpriteFrame* frame =
                Widget_ItemIcon::getEquipIconSpriteFrame(item ? item->getPicID() : _costRes))
            showInHolder(engine::childOf(res, "icon"), engine::ui::Sprite::createWithSpriteFrame(frame));
    }
    reLoadData();
    onSwitch(1);
    query();
    _swallowTouchLayer = Layer_SwallowTouch::create();
    addChild(_swallowTouchLayer.get(), kBlockerDepth);
}

void Widget_Equip_Zhuling::showHelp()
{
    EquipTab::showHelp(windowNode ? windowNode : this, conf_equip::zhuling::desc_help);
}

void Widget_Equip_Zhuling::reLoadData()
{
    tolv::MainPlayerModel* player = mainPlayer();
    tolv::EquipInfo* now = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WEAPON) : nullptr;
    if (now && !now->getItemInfo()) now = nullptr;
    const int icon = now ? now->getItemInfo()->getIconID() : -1;
    // Before anything was shown, no weapon counts as shown: the layout's area stays.
    if (!drawn_ && !now) return;
    if (drawn_ && now == _equip.get() && icon == lastEquipID) return;
    drawn_ = true;
    _equip = now;
    lastEquipID = icon;
    drawWeapon(_uiLayout, now ? now->getItemInfo() : nullptr);
}

void Widget_Equip_Zhuling::onSwitch(int tab)
{
    _selTab = tab;
    if (Node* row = _uiLayout ? engine::seekChild(_uiLayout, "tab") : nullptr)
        for (const RefPtr<Node>& child : row->getChildren())
            if (auto* b = dynamic_cast<Widget*>(child.get())) {
                const bool shown = b->getTag() == tab;
                b->setTouchEnabled(!shown);
                if (Node* sel = engine::childOf(b, "img_sel")) sel->setVisible(shown);
                if (Node* unsel = engine::childOf(b, "img_unsel")) unsel->setVisible(!shown);
            }
    if (Node* g = engine::seekChild(_uiLayout, "group_btns_recycle")) g->setVisible(tab == 2);
    if (Node* g = engine::seekChild(_uiLayout, "group_btns_zhuling")) g->setVisible(tab == 1);
    onRefresh_model(tab, queryInfo);
}

void Widget_Equip_Zhuling::onRefresh_model(int tab, const json& info)
{
    if (!_uiLayout) return;
    const bool known = info.is_object();
    const long long cur = number(info, "curLv"), max = number(info, "maxLv"), next = number(info, "nextLv");
    const bool atZero = !known || cur == 0;
    const bool atMax = known && cur >= max;
    const bool nextAtMax = known && next >= max;
    auto enable = [this](const char* name, bool on) {
        if (auto* b = engine::seekChild<Widget>(_uiLayout, name)) b->setEnabled(on);
    };
    enable("btn_recycle_yb", !atZero);
    enable("btn_recycle_money", !atZero);
    enable("btn_zhuling", !atMax);
    setText(engine::seekChild(_uiLayout, "lab_action"), tab == 2 ? "回　收" : tab == 1 ? "下一级" : "");
    const std::string maxText = "/" + std::to_string(max);
    setValue(_uiLayout, "lv_cur", known ? std::to_string(cur) + maxText : "0", atMax ? kOrange : kWhite);
    const long long curValue = firstValue(info, "curAbility");
    setValue(_uiLayout, "value_cur", percentText(curValue), kWhite);
    setValue(_uiLayout, "lv_next", !known ? "0" : tab == 2 ? "0" + maxText : std::to_string(next) + maxText,
             nextAtMax ? kOrange : kWhite);
    const long long nextValue = tab == 1 ? firstValue(info, "nextAbility") : 0;
    setValue(_uiLayout, "value_next", percentText(nextValue),
             nextValue > curValue ? TextColor::cl_isUseful : TextColor::cl_isUseless);

    tolv::MainPlayerModel* player = mainPlayer();
    auto covered = [player](int resource, long long need) {
        return player_getResCount(player, resource) >= need ? TextColor::cl_more_res : TextColor::cl_less_res;
    };
    const long long gold = number(info, "recycleNeedGold"), ingots = number(info, "recycleNeedYB");
    setText(engine::seekChild(_uiLayout, "count_money"), game_convertCount(gold),
            covered(-CommonItemID::CI_ID_Gold, gold));
    setText(engine::seekChild(_uiLayout, "count_yb"), game_convertCount(ingots),
            covered(-CommonItemID::CI_ID_YB, ingots));
    Node* resInfo = engine::seekChild(_uiLayout, "layout_resInfo");
    if (!resInfo) return;
    const long long showLv = number(info, "nextChangeShowLv");
    if (Node* tips = engine::childOf(resInfo, "lab_tips")) {
        tips->setVisible(tab == 1 && showLv != 0);
        setText(tips, "提示：注灵到" + std::to_string(showLv) + "级可以激发炫目特效！");
    }
    setText(engine::childOf(resInfo, "lab_res"), tab == 2 ? "回收返还：" : "注灵需要：");
    if (tab == 2) {
        setText(engine::childOf(resInfo, "count"), "X " + game_convertCount(number(info, "recycleStoneNum")),
                TextColor::cl_more_res);
    } else {
        const long long need = number(info, "nextNeedItemNum");
        const int item = static_cast<int>(std::clamp<long long>(number(info, "nextNeedItemID"), 0, INT32_MAX));
        setText(engine::childOf(resInfo, "count"), "X " + game_convertCount(need), covered(item, need));
    }
}

void Widget_Equip_Zhuling::block()
{
    _isDoAction = true;
    if (_swallowTouchLayer) _swallowTouchLayer->setCanTouchTime(kBlockSeconds);
    // A lost reply ends the busy state with the block; a late one is still handled.
    scheduleOnce([this](float) { _isDoAction = false; }, kBlockSeconds, "busy");
}

void Widget_Equip_Zhuling::reset()
{
    query();
    if (_swallowTouchLayer) _swallowTouchLayer->setCanTouchTime(0);
    unschedule("busy");
    _isDoAction = false;
}

void Widget_Equip_Zhuling::onInfuse(int opertype)
{
    if (_isDoAction) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    JsonMsg_postToGameServer(kModule47, EQUIP_ZHULING_FUNCID::FUNC_UPGRADE, {{"opertype", opertype}});
    block();
}

void Widget_Equip_Zhuling::onRecycle(int opertype)
{
    if (_isDoAction) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    messageBoxInfo box;
    box.text = opertype == normal ? "金币只能回收70%灵力，要继续吗？"
                                  : "是否花费" + std::to_string(number(queryInfo, "recycleNeedYB")) + "元宝回收灵力？";
    RefPtr<Widget_Equip_Zhuling> self(this);
    box.buttonsInfo = {{"取  消", nullptr},
                       {"确  定", [self, opertype](const MessageBoxReply&) {
                            JsonMsg_postToGameServer(kModule47, EQUIP_ZHULING_FUNCID::FUNC_RECYCLE,
                                                     {{"opertype", opertype}});
                            self->block();
                        }}};
    MessageBoxView::showMessageBoxView(std::move(box));
}

void Widget_Equip_Zhuling::onRecv_JsonMsg(int moduleID, int funcID, const json& data)
{
    if (moduleID != kModule47) return;
    RefPtr<Node> keep(this);
    reLoadData();
    if (funcID == EQUIP_ZHULING_FUNCID::FUNC_QUERY) {
        if (!data.is_object()) {
            engine::logWarn("Widget_Equip_Zhuling: the query reply is not a record");
            return;
        }
        queryInfo = data;
        if (_resPlusList) _resPlusList->updateCount();
        onRefresh_model(_selTab, queryInfo);
    } else if (funcID == EQUIP_ZHULING_FUNCID::FUNC_UPGRADE) {
        onInfuseResult(data);
    } else if (funcID == EQUIP_ZHULING_FUNCID::FUNC_RECYCLE) {
        const long long code = number(data, "retCode");
        if (code == -4)
            showLessResDialog(LessResErrorCode::Less_Money);
        else if (code == -5)
            showLessResDialog(LessResErrorCode::Less_YuanBao);
        else if (const std::string text = recycleText(code); !text.empty())
            postTip(text);
        reset();
    }
}

void Widget_Equip_Zhuling::onInfuseResult(const json& data)
{
    const long long code = number(data, "retCode");
    if (code == 1) {
        RefPtr<Widget_Equip_Zhuling> self(this);
        playIn(engine::seekChild(_uiLayout, "img_updir"), kSuccessLayout, [self] { self->reset(); });
        return;
    }
    if (code == -2) {
        postTip("已经注灵到最高级！");
    } else if (code == -3) {
        std::vector<std::pair<int, long long>> missing;
        const long long buy = number(data, "nextNeedBuyItemNum");
        const int item = static_cast<int>(std::clamp<long long>(number(data, "nextNeedItemID"), 0, INT32_MAX));
        if (buy > 0) missing.emplace_back(item, buy);
        RefPtr<Widget_Equip_Zhuling> self(this);
        MessageHelper::buyLessResDialog(number(data, "needYB"), missing, [self] { self->onInfuse(useYB); });
    } else if (code == -4) {
        showLessResDialog(LessResErrorCode::Less_YuanBao);
    }
    reset();
}
