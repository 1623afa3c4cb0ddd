/*
 * Writes the main player's figures into the labels and bars of a sheet loaded from a layout. The
 * first entry builds the sheet, and every entry and every ability message then runs detailInfo,
 * which reads the player model afresh. sheet_ ties these together: until build has set it, a
 * redraw does nothing. The static helpers only turn numbers into text or bar percentages and touch
 * no state.
 */
#include "src/app/views/roleEquip/RoleDetailInfo.h"

#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"

#include <algorithm>
#include <cstdio>

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/RoleDetailInfo", [] {});

// Can be null, so both callers test it before reading.
tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

// A label the sheet lacks is skipped without a log entry, so a misspelt name shows up only as a
// line that never changes.
void setText(engine::Node* sheet, const char* name, const std::string& text)
{
    if (auto* label = engine::childOf<engine::ui::Text>(sheet, name)) label->setString(text);
}

void setBar(engine::Node* sheet, const char* name, float percent)
{
    if (auto* bar = engine::childOf<engine::ui::LoadingBar>(sheet, name)) bar->setPercent(percent);
}

// Low and high are joined as given: 12 and 30 give "12~30", and equal ends are still written
// twice.
std::string range(int low, int high)
{
    return std::to_string(low) + "~" + std::to_string(high);
}
} // namespace

engine::RefPtr<RoleDetailInfo> RoleDetailInfo::create()
{
    return engine::createNode<RoleDetailInfo>();
}

bool RoleDetailInfo::init()
{
    if (!Layer::init()) return false;
    setName("RoleDetailInfo");
    return true;
}

// Dividing as a double keeps the fraction, which is then rounded to one decimal: 1234 becomes
// 12.34 and prints as "12.3%". The buffer has room for the largest long long.
std::string RoleDetailInfo::percentText(long long hundredths)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(hundredths) / 100.0);
    return buffer;
}

// Both values are in hundredths of a per cent and are added before formatting. A reduction of 500
// and an inner strength reduction of 250 give "7.5%" with a shield above 0, and "5.0%" without
// one.
std::string RoleDetailInfo::reduceDamageText(const tolv::MainPlayerModel& player)
{
    long long reduction = player.getReduceDamage();
    if (player.getInnerStrengthShield() > 0) reduction += player.getInnerStrengthReduceDamage();
    return percentText(reduction);
}

// Works in doubles because 30 / 120 in integers would be 0 instead of 25 per cent. The clamp keeps
// a value above its maximum, such as 150 of 100, at a full bar and a negative one at an empty bar.
float RoleDetailInfo::barPercent(long long value, long long max)
{
    if (max <= 0) return 0;
    return static_cast<float>(std::clamp(static_cast<double>(value) / static_cast<double>(max) * 100.0, 0.0, 100.0));
}

void RoleDetailInfo::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_PLAYER_ABILITY, this,
                                                      [this](int, tolv::MsgObject*) { detailInfo(); });
    if (!sheet_) build();
    // Needed on every entry, not just the first: messages sent while the view was off the scene
    // did not reach it, as onExit removes the listener.
    detailInfo();
}

void RoleDetailInfo::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_PLAYER_ABILITY, this);
    Layer::onExit();
}

// Centres the layout in the visible area and finds the sheet in its list. Each early return leaves
// sheet_ null, which detailInfo takes as nothing to draw on.
void RoleDetailInfo::build()
{
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("RoleDetailInfo: layout ", kLayout, " is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(layout.get());
    auto* list = engine::seekChild<engine::ui::ListView>(layout.get(), "ListView_1");
    if (!list) return;
    list->setScrollBarEnabled(false);
    // The labels are looked up in the list's first item and not in the layout. The pointer is not
    // owned; the item lives as long as the list does.
    sheet_ = list->getItem(0);
    if (!sheet_) {
        engine::logError("RoleDetailInfo: ListView_1 has no sheet");
        return;
    }
    if (tolv::MainPlayerModel* p = mainPlayer()) setText(sheet_, "Text_Level", std::to_string(p->getLevel()));
}

// The message that triggers this is ignored, so the player model must be up to date by the time it
// arrives.
void RoleDetailInfo::detailInfo()
{
    tolv::MainPlayerModel* p = mainPlayer();
    if (!sheet_ || !p) return;
    setText(sheet_, "Text_Exp", std::to_string(p->getExp()) + "/" + std::to_string(p->getNextExp()));
    // Before the next level's requirement is known, a maximum of 0 gives an empty bar and not a
    // division by zero.
    setBar(sheet_, "LoadingBar_1", barPercent(p->getExp(), p->getNextExp()));
    setText(sheet_, "Text_HP", std::to_string(p->getHP()) + "/" + std::to_string(p->getMaxHP()));
    setBar(sheet_, "LoadingBar_2", barPercent(p->getHP(), p->getMaxHP()));
    setText(sheet_, "Text_MP", std::to_string(p->getMP()) + "/" + std::to_string(p->getMaxMP()));
    setBar(sheet_, "LoadingBar_3", barPercent(p->getMP(), p->getMaxMP()));
    setText(sheet_, "Text_Attack", range(p->getDC(), p->getMaxDC()));
    setText(sheet_, "Text_PhyDefence", range(p->getAC(), p->getMaxAC()));
    setText(sheet_, "Text_Magic", range(p->getMC(), p->getMaxMC()));
    setText(sheet_, "Text_MagicDefence", range(p->getMAC(), p->getMaxMAC()));
    setText(sheet_, "Text_Taosim", range(p->getSC(), p->getMaxSC()));
    setText(sheet_, "Text_Hits", std::to_string(p->getNicety()));
    setText(sheet_, "Text_Doage", std::to_string(p->getQuick()));
    // One signed number feeds two lines, and at least one of them shows 0: luck 3 gives lucky 3
    // and curse 0, luck -2 gives lucky 0 and curse 2.
    const long long luck = p->getLuck();
    setText(sheet_, "Text_Lucky", std::to_string(luck >= 0 ? luck : 0));
    setText(sheet_, "Text_Curse", std::to_string(luck >= 0 ? 0 : -luck));
    setText(sheet_, "Text_hit", std::to_string(p->getCritRate()));
    setText(sheet_, "text_rx", std::to_string(p->getAntiCritRate()));
    // This value is in hundredths of a per cent and is converted, while the two critical rates
    // above are printed as plain numbers.
    setText(sheet_, "text_shzf", percentText(p->getIncreaseDamage()));
    setText(sheet_, "text_jsbl", std::to_string(p->getInnerStrengthShield()));
    setText(sheet_, "text_ngjs", reduceDamageText(*p));
    setText(sheet_, "text_pk", std::to_string(p->getPKPoint()));
}
