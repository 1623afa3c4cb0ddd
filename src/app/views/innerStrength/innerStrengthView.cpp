/*
 * Shows the current and next level of a skill with their bonuses and experience, and lets the
 * player ask for an upgrade. Data comes from the server: onEnter() sends a query, onRecv_JsonMsg()
 * sorts the replies by function, innerStrengthBaseInfo() writes the numbers into the labels and
 * returnUpLvResult() handles the answer to an upgrade. A successful upgrade sends the query again,
 * which refreshes the labels. showRedPoint() stands apart: it is answered from the player cache
 * and needs no open view.
 */
#include "src/app/views/innerStrength/innerStrengthView.h"

#include "core/game/AudioManager.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/conf/conf_equip.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"

#include <algorithm>
#include <cstdio>
#include <optional>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/innerStrength/innerStrengthView", [] {});

const engine::Color4B kMaxColour{255, 158, 0, 255};
constexpr const char* kLevelText = "内功等级：";
constexpr const char* kMaxMark = "（MAX）";

// An integer field; none when absent or not a number.
std::optional<long long> number(const json& record, const char* key)
{
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    // Fractions are cut towards zero, so 12.9 is read as 12.
    if (it->is_number_float()) return static_cast<long long>(it->get<double>());
    // The value is capped before the conversion, as an unsigned number above LLONG_MAX would not
    // fit the signed result.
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

engine::ui::Text* textIn(Node* parent, const char* name)
{
    // Accepts a null parent, so a layout without one of the two columns yields null labels, which
    // the writers below skip.
    return parent ? engine::seekChild<engine::ui::Text>(parent, name) : nullptr;
}
} // namespace

RefPtr<innerStrengthView> innerStrengthView::create()
{
    RefPtr<innerStrengthView> tab = engine::createNode<innerStrengthView>();
    if (tab) tab->setName("innerStrengthView");
    return tab;
}

std::string innerStrengthView::reduceDamageText(long long hundredths)
{
    char text[48];
    // The value counts hundredths of a percent and is shown with one decimal: 1250 becomes "12.5%"
    // and 1234 becomes "12.3%".
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(hundredths) / 100.0);
    return text;
}

float innerStrengthView::expPercent(long long exp, long long need)
{
    // Handles a requirement of 0 or less before the division: any experience then fills the bar,
    // none leaves it empty. Otherwise 50 of 200 gives 25, and 300 of 200 is held at 100.
    if (need <= 0) return exp > 0 ? 100.0f : 0.0f;
    if (exp <= 0) return 0.0f;
    return static_cast<float>(std::min(100.0, static_cast<double>(exp) / static_cast<double>(need) * 100.0));
}

bool innerStrengthView::showRedPoint()
{
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::MINNER_STRENGTH)) return false;
    // Asks first whether the cache exists, so that a mere check for the mark goes no further when
    // there is no player model.
    if (!MainPlayerModelEx::hasInstance()) return false;
    const MainPlayerModelEx* cache = MainPlayerModelEx::getInstance();
    const json& info = cache->getInnerStrengthConfigInfo();
    const auto cur = number(info, "curLv"), max = number(info, "maxLv"), need = number(info, "nextNeedExp");
    // No mark is shown while any of the three fields is missing, for instance before the data has
    // arrived, nor at the top level, where no upgrade is left.
    if (!cur || !max || !need || *cur == *max) return false;
    const json& exp = cache->getPlayerCurInnerStrengthExpValue();
    // Reaching the requirement exactly is enough: 500 of 500 shows the mark, 499 does not.
    return exp.is_number() && exp.get<double>() >= static_cast<double>(*need);
}

void innerStrengthView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    // Sent on each entry and not just the first, so a tab that is shown again gets fresh numbers
    // although its widgets are kept.
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_INNER_STRENGTH,
                             INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this,
        [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
}

void innerStrengthView::onExit()
{
    // The listener holds a plain pointer to this tab, so it has to be taken off when the tab
    // leaves the scene.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Layer::onExit();
}

void innerStrengthView::build()
{
    // Set before loading, so a failed layout is not tried again; view_ and the labels then stay
    // null, and the reply handlers check for that.
    built_ = true;
    RefPtr<Node> view = engine::LayoutLoader::createNode(kLayout);
    if (!view) return;
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    view->setAnchorPoint({0.5f, 0.5f});
    // The centre of the visible area is a world position. Converting it puts the layout in the
    // middle of the screen wherever the parent has placed this tab.
    view->setPosition(convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2}));
    addChild(view.get());
    view_ = view.get();

    Node* cur = engine::seekChild(view_, "Image_8");
    Node* next = engine::seekChild(view_, "Image_9");
    text_curLv = textIn(cur, "text_curLv");
    text_cur_neigongjianshang = textIn(cur, "text_curLv_1");
    text_cur_neigonghudun = textIn(cur, "text_curLv_2");
    text_nextLv = textIn(next, "text_nextLv");
    text_next_neigongjianshang = textIn(next, "text_nextLv_1");
    text_next_neigonghudun = textIn(next, "text_nextLv_2");
    btn_upLv = engine::seekChild<engine::ui::Widget>(view_, "btn_upLv");
    loadBar = engine::seekChild<engine::ui::LoadingBar>(view_, "loadBar");
    text_percent = engine::seekChild<engine::ui::Text>(view_, "text_percent");
    // Remembered as the place where returnUpLvResult adds the upgrade effect.
    if (Node* spot = engine::seekChild(view_, "Image_18")) effect_pos = spot->getPosition();

    if (btn_upLv)
        btn_upLv->addClickEventListener([](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            // Nothing is checked on this side; whether the level may rise is decided by the
            // reply's retCode.
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_INNER_STRENGTH,
                                     INNER_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE);
        });

    if (Node* rule = engine::seekChild(view_, "layout_rule"))
        if (Node* panel = engine::childOf(rule, "layout")) {
            const engine::Size size = panel->getContentSize();
            if (RefPtr<tolv::HTMLLabel> help = tolv::HTMLLabel::create(
                    std::string(conf_equip::innerStrength::desc_help), {size.width, 0}, 18)) {
                // Anchoring the text at its upper left corner and placing it at the panel's full
                // height makes it start at the top and run downwards.
                help->setAnchorPoint({0, 1});
                help->setPosition(0, size.height);
                panel->addChild(help.get());
            }
        }
}

void innerStrengthView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // Replies of other modules arrive through the same message id, so those that do not belong to
    // this module are dropped here.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_INNER_STRENGTH) return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("innerStrengthView: reply of function ", reply->getFuncID(), " is not a record");
        return;
    }
    // Holds a reference until the handler returns, in case something it sets off releases the tab.
    RefPtr<Node> keep(this);
    if (reply->getFuncID() == INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY)
        innerStrengthBaseInfo(data);
    else if (reply->getFuncID() == INNER_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_UPGRADE)
        returnUpLvResult(data);
}

void innerStrengthView::innerStrengthBaseInfo(const json& info)
{
    // A field that is missing leaves its label as the layout has it.
    if (auto v = number(info, "curReduceDamage"); v && text_cur_neigongjianshang)
        text_cur_neigongjianshang->setString(reduceDamageText(*v));
    if (auto v = number(info, "nextReduceDamage"); v && text_next_neigongjianshang)
        text_next_neigongjianshang->setString(reduceDamageText(*v));
    if (auto v = number(info, "curMaxShield"); v && text_cur_neigonghudun)
        text_cur_neigonghudun->setString(std::to_string(*v));
    if (auto v = number(info, "nextMaxShield"); v && text_next_neigonghudun)
        text_next_neigonghudun->setString(std::to_string(*v));

    // Written before the level, because the top level replaces both the text and the bar below.
    // Both values are needed; with one missing, the former display stays.
    const auto exp = number(info, "curTotalExp"), need = number(info, "nextNeedExp");
    if (exp && need) {
        if (text_percent) text_percent->setString(std::to_string(*exp) + "/" + std::to_string(*need));
        if (loadBar) loadBar->setPercent(expPercent(*exp, *need));
    }

    const auto cur = number(info, "curLv"), max = number(info, "maxLv"), next = number(info, "nextLv");
    if (cur && text_curLv) {
        // At the top level there is no next requirement to show, so "MAX" and a full bar replace
        // the figures just written, and the upgrade button is disabled.
        if (max && *cur == *max) {
            text_curLv->setString(kLevelText + std::to_string(*cur) + kMaxMark);
            text_curLv->setTextColor(kMaxColour);
            if (btn_upLv) btn_upLv->setEnabled(false);
            if (text_percent) text_percent->setString("MAX");
            if (loadBar) loadBar->setPercent(100);
        } else {
            text_curLv->setString(kLevelText + std::to_string(*cur));
        }
    }
    if (next && text_nextLv) {
        // Judged apart from the current level: at level 9 of 10 the next level already carries the
        // mark and its colour, while the current one does not and the button stays as it is.
        if (max && *next == *max) {
            text_nextLv->setString(kLevelText + std::to_string(*next) + kMaxMark);
            text_nextLv->setTextColor(kMaxColour);
        } else {
            text_nextLv->setString(kLevelText + std::to_string(*next));
        }
    }
}

void innerStrengthView::returnUpLvResult(const json& result)
{
    const auto code = number(result, "retCode");
    // A missing code is logged and dropped; treating it as 0 would tell the player that the top
    // level is reached.
    if (!code) {
        engine::logWarn("innerStrengthView: upgrade reply without retCode");
        return;
    }
    switch (*code) {
    case 1: {
        if (!view_) break;
        // Removes an effect that is still playing, so quick upgrades in a row do not pile up
        // several under the same tag.
        view_->removeChildByTag(kEffectTag);
        if (RefPtr<Node> effect = createTimeline_autoRmoveSelf(kEffect)) {
            effect->setAnchorPoint({0.5f, 0.5f});
            effect->setPosition(effect_pos);
            view_->addChild(effect.get(), 10, kEffectTag);
        }
        // Only the code is read from the upgrade reply, so the new level, bonuses and experience
        // have to be asked for; their reply goes through innerStrengthBaseInfo.
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_INNER_STRENGTH,
                                 INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY);
        break;
    }
    case 0:
        postTip("当前内功等级达到最大值，无法修炼！");
        break;
    case -1:
        postTip("内功等级不能大于人物等级，无法修炼！");
        break;
    case -2:
        postTip("内功经验不足！");
        break;
    // Codes other than those above change nothing and show no tip.
    default:
        break;
    }
}
