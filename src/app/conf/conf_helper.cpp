/*
 * Builds the helper's catalogue at start-up and reads the player only later, when an entry is
 * used. Entries store functions, not results: a go action posts an open-panel message or starts a
 * walk, and a progress function works out a pair of current and maximum when called. Walks go
 * through returnTargetPoint, which picks a row of helperTargetInfo by the player's level, and from
 * there to the core's path finding. Entries of the first category carry a progress function; those
 * of the other five carry a star count.
 */
#include "src/app/conf/conf_helper.h"

#include "src/app/RelateFrameID.h"

#include "core/game/GameController.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/equip/Widget_Equip_Bless.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"

#include <nlohmann/json.hpp>
#include "src/app/views/RoleJingMai.h"

namespace {

// Panels are named as PanelID members and resolved when the action runs, so an id
// that the router's table does not hold yet refuses the action instead of opening
// a wrong panel.
std::function<void()> openPanel(std::string panel, std::optional<int> frame = std::nullopt)
{
    // The lambda owns its copy of the name, because the action outlives the call that made it: it
    // stays in the catalogue until the player uses the entry.
    return [panel = std::move(panel), frame] {
        const auto panelID = PanelID::lookup(panel);
        if (!panelID) {
            engine::logWarn("game helper: no panel id for ", panel);
            return;
        }
        // For example, the guild boss entry sends panelID 4 with frameID 6. Without a frame the
        // key is left out altogether, so the receiver can tell "no tab asked for" from a tab
        // number.
        nlohmann::json payload = {{"isCloseOtherDlg", true}, {"panelID", *panelID}};
        if (frame) payload["frameID"] = *frame;
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, payload);
    };
}

void walkToNpc()
{
    // The target is looked up at the click, not when the catalogue is built, since no player need
    // exist at that time.
    findWayToNpcWithTask(returnTargetPoint("npcInfo"));
}
void walkToMonsters()
{
    // Looked up anew on each use, so a player who has moved into another level band is sent to
    // that band's monsters.
    findWayToMonster(returnTargetPoint("monsterInfo"));
}

// HAND-OVER POINT: the progress statics of the forging and gem modules
// (getStrengthLoadingData, getBlessLoadingData, getMountiongLoadingData) take
// these places once those modules are built; until then
// the entry shows an empty bar.
HelperProgress notKeptYet()
{
    return {std::nullopt, 0};
}

// The strengthen tab's pair: strengthen levels against the role level per worn piece.
HelperProgress strengthLoadingData()
{
    // Repacks the tab's own pair as a HelperProgress, which gives all progress functions the one
    // signature HelperLoadingData can point to.
    const auto [current, max] = Widget_Equip_Strengthen::getStrengthLoadingData();
    return {current, max};
}

// The bless tab's pair: the weapon's luck against 9; a curse is an empty bar.
HelperProgress blessLoadingData()
{
    const auto [current, max] = Widget_Equip_Bless::getBlessLoadingData();
    // Only the lower end is clamped: a luck of -3 is reported as 0 and a luck of 5 stays 5.
    return {std::max(current, 0), max};
}

// The meridian controller's pair: opened points against 120.
HelperProgress meridianLoadingData()
{
    const auto [current, max] = Meridian_Controller::getUpgradeLoadingData();
    return {current, max};
}

// The gem model's pair: the mounted gem levels against 70.
HelperProgress gemLoadingData()
{
    const auto [current, max] = Model_Gem_Mountiong::getMountiongLoadingData();
    return {current, max};
}

// Makes an entry measured by a bar. starcount and id stay empty, and the level gate is required
// here, unlike in starred. data is kept as a plain function pointer, so it cannot be a lambda that
// captures something.
HelperEntry progress(std::string name, int needlv, HelperLoadingData data, std::string ico,
                     std::function<void()> go, std::string desp)
{
    HelperEntry e;
    e.name = std::move(name);
    e.desp = std::move(desp);
    e.ico = std::move(ico);
    e.needlv = needlv;
    e.loadingData = data;
    e.goto_ = std::move(go);
    return e;
}

// Makes an entry rated by stars. loadingData stays null, so code that reads an entry must check
// the pointer before calling it. An empty needlv means the entry has no level gate, and itemID is
// given only by the materials category.
HelperEntry starred(std::string name, std::optional<int> needlv, int stars, std::string ico,
                    std::function<void()> go, std::string desp, std::optional<int> itemID = std::nullopt)
{
    HelperEntry e;
    e.name = std::move(name);
    e.desp = std::move(desp);
    e.ico = std::move(ico);
    e.needlv = needlv;
    e.starcount = stars;
    e.id = itemID;
    e.goto_ = std::move(go);
    return e;
}

// Stands in the needlv place of the rows below for "no level gate".
constexpr std::nullopt_t none = std::nullopt;

// Writes the whole catalogue as one literal. Categories and entries keep the order given here, as
// nothing in this code sorts them; within a category the gated entries stand in rising level
// order, so a new one should be put in its place. An activity entry passes a module id as its
// frame when it aims at one activity and leaves the frame out when the panel alone is enough. The
// same activity may stand in several categories with its own text, stars and icon, so a changed
// level gate has to be changed in each of them.
std::vector<HelperCategory> buildCatalogue()
{
    using namespace ModuleID;
    const char* const exp = "helper_jingyan.png";
    const char* const equip = "helper_zhuangbei.png";
    const char* const ingot = "helper_yuanbao.png";
    const char* const gold = "helper_jinbi.png";
    return {
        {"我要变强",
         {
             progress("技能升级", 5, returnSkillLoadingData, "mainpanel_btn_skill_1.png",
                      openPanel("MainPlayerSkillPanel"), "所有已学技能的提升均加战力"),
             progress("称号激活", 11, returnTitleActivationLoadingData, "mainpanel_btn_role_1.png",
                      openPanel("TitlePanel"), "激活称号可获得永久属性加成"),
             progress("装备强化", 13, strengthLoadingData, "zhuangbei_1.png", openPanel("StrengthenPanel"),
                      "强化穿戴装备，稳定提升战斗力"),
             progress("翅膀升级", 14, Model_Wing_upgrade::getUpgradeLoadingData, "mainpanel_btn_role_1.png", openPanel("WingPanel"),
                      "升级翅膀可获永久数值加成"),
             progress("武器祝福", 15, blessLoadingData, "zhuangbei_1.png", openPanel("BlessPanel"),
                      "提升武器幸运，保证输出最大化"),
             progress("英雄升级", 16, returnHeroLvUpLoadingData, "hero_1.png", openPanel("HeroPanel"),
                      "及时提升英雄等级稳步提升战力"),
             progress("英雄技能升级", 16, returnHeroSkillUpLoadingData, "hero_1.png", openPanel("HeroPanel"),
                      "提升上阵英雄已学技能增强实力"),
             progress("宝石镶嵌", 22, gemLoadingData, "baoshi_1.png", openPanel("GemMountingPanel"),
                      "镶嵌的宝石等级越高效果越明显"),
             progress("经脉点亮", 24, meridianLoadingData, "mainpanel_btn_role_1.png", openPanel("MeridianPanel"),
                      "点亮经脉获取强力经脉技能"),
             progress("英雄培养", 35, returnHeroCultivateLoadingData, "hero_1.png", openPanel("HeroPanel"),
                      "针对性培养英雄提升属性"),
         }},
        {"我要经验",
         {
             starred("单人副本", 15, 3, exp, openPanel("SingleCopyPanel"), "日常经验产出，不止有经验"),
             starred("魔王试炼", 22, 5, exp, openPanel("ActivityPanel"), "每日三次，耗时少经验多"),
             starred("王城幻境盗宝", 27, 5, exp, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_CASTLE_DUOBAO),
                     "中后期必做，海量经验升级快"),
             starred("除魔任务", 28, 4, exp, walkToNpc, "每日六次，星级越高经验越多"),
             starred("焰火屠魔", 32, 5, exp, openPanel("ActivityPanel", MODULE_ID_YANHUO),
                     "消耗焰火刷怪拿经验"),
             starred("挂机", none, 2, exp, walkToMonsters, "挂机时有几率触发异兽哦"),
         }},
        {"我要装备",
         {
             starred("定点BOSS", none, 5, equip, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_BOSSTIMER),
                     "击杀限时BOSS，抢夺神兵利器"),
             starred("夺宝地宫", 17, 5, equip, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_DXDB),
                     "寻找宝箱，抢夺掉落！"),
             starred("行会BOSS", 19, 3, equip, openPanel("RelatePanel", RelateFrameID::GuildBossID),
                     "只有行会成员才能参加哦！"),
             starred("异兽来袭", 26, 4, equip, walkToMonsters, "击杀怪物之后有几率触发异兽"),
             starred("神装宝藏", 33, 5, equip, openPanel("ShenzhuangPanel"), "土豪玩家最喜欢的途径"),
             starred("六道轮回", 36, 5, equip, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_SIXLEVEL),
                     "闯关杀boss，神装等你拿"),
             starred("魔界裂缝", 45, 5, equip, openPanel("GroupCopyPanel"), "终极套装产出，唯我独尊！"),
         }},
        {"我要元宝",
         {
             starred("精彩福利", none, 4, ingot, openPanel("AmazingRewardPanel"), "福利多多，需要时常关注哦"),
             starred("定点BOSS", none, 4, ingot, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_BOSSTIMER),
                     "击杀BOSS，随机爆绑元"),
             starred("夺宝地宫", 17, 5, ingot, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_DXDB),
                     "寻找宝箱，手速快者得"),
             starred("竞技场", 26, 5, ingot, openPanel("ArenaPanel"), "排名越高，结算奖励绑元越多"),
             starred("异兽来袭", 26, 4, ingot, walkToMonsters, "击杀异兽，随机爆绑元"),
             starred("王城守宝", 27, 5, ingot, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_CASTLE_DUOBAO),
                     "王城行会专属，守宝拿绑元"),
         }},
        {"我要金币",
         {
             starred("定点BOSS", none, 4, gold, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_BOSSTIMER),
                     "击杀BOSS，金币满地"),
             starred("精彩福利", none, 4, gold, openPanel("AmazingRewardPanel"), "福利多多，需要时常关注哦"),
             starred("单人副本", 15, 3, gold, openPanel("SingleCopyPanel"), "日常副本，积少成多"),
             starred("夺宝地宫", 17, 5, gold, openPanel("ActivityPanel", MODULE_ID_ACTIVITY_DXDB),
                     "宝箱掉落海量金币"),
             starred("金币副本", 20, 5, gold, openPanel("ActivityPanel"), "每日三次，伤害越高金币越多"),
             starred("竞技场", 26, 5, gold, openPanel("ArenaPanel"), "排名越高，结算奖励金币越多"),
             starred("异兽来袭", 26, 4, gold, walkToMonsters, "击杀异兽，金币满地"),
             starred("招财进宝", 30, 5, gold, openPanel("LotteryGoldPanel"), "每天都有免费招财次数哦"),
             starred("烟火屠魔", 32, 5, gold, openPanel("ActivityPanel", MODULE_ID_YANHUO),
                     "消耗烟花，挂机刷怪"),
         }},
        {"我要材料",
         {
             starred("分解魂石", none, 5, "ui_itm1665.png", openPanel("MainPlayerBagPanel"),
                     "分解无用的魂石可获取将魂", 7323),
             starred("定点BOSS", none, 5, "ui_itm1670.png",
                     openPanel("ActivityPanel", MODULE_ID_ACTIVITY_BOSSTIMER), "击杀BOSS，随机掉落灵石",
                     8013),
             starred("夺宝地宫", 17, 5, "ui_itm1210.png", openPanel("ActivityPanel", MODULE_ID_ACTIVITY_DXDB),
                     "宝箱掉落大量羽毛", 7320),
             starred("兵装武库", 22, 5, "ui_itm1345.png", openPanel("ActivityPanel"),
                     "每日三次，轻松获取黑铁矿石", 406),
             starred("幸运转盘", 22, 5, "ui_itm1787.png", openPanel("TurnTablePanel"),
                     "每天转几次，获取高级宝石", 537),
             starred("深渊殿堂", 23, 5, "ui_itm1400.png", openPanel("ActivityPanel"),
                     "每日三次，轻松获取书页", 242),
             starred("铁血修行", 24, 5, "ui_itm1615.png", openPanel("ActivityPanel"),
                     "每日三次，轻松获取魔族血晶", 6002),
             starred("玄天古刹", 26, 5, "ui_itm4585.png", openPanel("ActivityPanel"),
                     "每日三次，轻松获取英雄阅历书", 8006),
             starred("异兽来袭", 26, 5, "ui_itm1999.png", walkToMonsters, "击杀异兽，随机掉落幸运币", 451),
             starred("六道轮回", 48, 5, "itm1620.png",
                     openPanel("ActivityPanel", MODULE_ID_ACTIVITY_SIXLEVEL), "击杀怪物即可获得强者之血",
                     6031),
         }},
    };
}

} // namespace

// Filled during static initialization. Another source file's static initializer must not read it,
// because the order between files is not fixed and the vector could still be empty.
const std::vector<HelperCategory> conf_helper = buildCatalogue();

// The monster bands join without gap or overlap from level 1 to 100, and a changed limit must be
// matched in the neighbouring row. The transparent comparator std::less<> lets returnTargetPoint
// search with a string_view without building a string.
const std::map<std::string, std::vector<HelperTargetRow>, std::less<>> helperTargetInfo = {
    {"monsterInfo",
     {
         {1, 24, 50009, 29, 20, "僵尸"},
         {25, 27, 50006, 13, 14, "黑鬃猪"},
         {28, 30, 50024, 31, 53, "黑鬃猪"},
         {31, 34, 50012, 28, 28, "跃刺蜂"},
         {35, 39, 50014, 15, 9, "獠牙蜘蛛"},
         {40, 42, 50015, 18, 25, "花纹蜘蛛"},
         {43, 44, 50017, 34, 34, "枯骨枪兵"},
         {45, 46, 50018, 22, 13, "僵尸"},
         {47, 100, 50019, 23, 20, "蛮牛战士"},
     }},
    {"npcInfo", {{1, 100, 50008, 56, 28, "告示官"}}},
};

// Starts from an empty target and overwrites it when a band fits. At level 33 "monsterInfo" gives
// the row 31 to 34, which is map 50012 and cell (28, 28); at level 101 no row fits and the empty
// target is returned.
HelperTarget returnTargetPoint(std::string_view kind)
{
    HelperTarget target;
    const tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    auto rows = helperTargetInfo.find(kind);
    // The check on rows has to come before the loop, which would otherwise read through the end
    // iterator.
    if (!player || rows == helperTargetInfo.end()) return target;
    const int level = player->getLevel();
    // Both limits belong to the band. The loop does not stop at a match, so if two bands
    // overlapped the later row would win.
    for (const HelperTargetRow& row : rows->second)
        if (row.minLv <= level && level <= row.maxLv) target = {row.mapID, row.posX, row.posY, row.name};
    return target;
}

// The core plans the path and walks; the helper reads no result.
void findWayToNpcWithTask(const HelperTarget& target)
{
    // Without a main player the request is dropped silently.
    if (tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer())
        player->findPathToNpc(target.mapID, target.posX, target.posY, target.name);
}

// Differs from the NPC walk only in the core call, which is told that the name is a monster's.
void findWayToMonster(const HelperTarget& target)
{
    if (tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer())
        player->findPathToMonster(target.mapID, target.posX, target.posY, target.name);
}

// HAND-OVER POINT: the core keeps no hero skills or training yet, so those two hero
// entries count nothing but the open slots.
// Every learned normal or meridian skill of the career counts its level + 1 of its
// highest level + 1.
HelperProgress returnSkillLoadingData()
{
    if (!tolv::GameController::getInstance()->getMainPlayer()) return {0, 0};
    tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!p) return {0, 0};
    auto* data = tolv::LocalDataManager::getInstance();
    long long current = 0, max = 0;
    // The index runs over the skills the career can have, learned or not; the filters below decide
    // which of them count.
    for (int i = 0; i < data->getSkillInfoNumWithJob(p->getCareer()); ++i) {
        const tolv::SkillStaticInfo* e = data->getSkillInfoWithJobAndIndex(p->getCareer(), i);
        // The null check comes first because the tag is read from the same pointer. Skills with
        // another tag are left out of both sums.
        if (!e || (e->getMagicTag() != MagicTag::normal && e->getMagicTag() != MagicTag::meridian)) continue;
        // A skill not yet learned has no data here and adds nothing to the maximum either. With
        // two learned skills, one at level 2 of 3 and one at level 0 of 3, the result is 3 + 1 = 4
        // of 4 + 4 = 8.
        if (const tolv::MagicData* m = p->getMagicInfoWithID(e->getMagicID())) {
            current += m->getLevel() + 1LL;
            max += m->getMaxLevel() + 1LL;
        }
    }
    return {current, max};
}

// The onboard heroes' levels against the player's level on every open slot.
HelperProgress returnHeroLvUpLoadingData()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!p) return {0, 0};
    long long current = 0;
    // Adds up the levels of the heroes in the slots; an open slot without a hero adds nothing here
    // but still counts in the maximum below.
    for (const auto& [slot, card] : p->getHeroManager()->getOnboardHeroCardMap()) current += card->getLevel();
    // If three slots are open at level 40, the maximum is 120, and heroes of levels 30 and 25 show
    // 55 of it. The cast comes before the product so that it is worked out in long long.
    return {current, static_cast<long long>(p->getLevel()) * heroCardSlotsOpenAt(p->getLevel())};
}

HelperProgress returnHeroSkillUpLoadingData()
{
    // No player gives 0 of 0, while a player gives an empty current, which means "cannot tell".
    if (!tolv::MainPlayerModel::getInstance()) return {0, 0};
    return notKeptYet();
}

HelperProgress returnHeroCultivateLoadingData()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!p) return {0, 0};
    // The current value is a fixed 0, so only the maximum moves, with the number of slots open at
    // the player's level.
    return {0, static_cast<long long>(HeroTrainMaxCnt) * heroCardSlotsOpenAt(p->getLevel())};
}

// A fixed eight titles, whatever the configuration holds.
HelperProgress returnTitleActivationLoadingData()
{
    constexpr long long kTitleMax = 8;
    long long current = 0;
    // Asks whether the title model exists before fetching it. If it or the player is missing, the
    // answer is 0 of 8, not 0 of 0.
    if (tolv::MainPlayerModel::getInstance() && MainPlayerModelEx::hasInstance()) {
        const MainPlayerModelEx* model = MainPlayerModelEx::getInstance();
        const nlohmann::json& configs = model->getTitleConfigInfo();
        if (configs.is_array())
            for (const nlohmann::json& record : configs) {
                // The configuration is loose JSON, so a record that is no object or has no
                // whole-number id is skipped instead of making the conversion throw.
                if (!record.is_object()) continue;
                auto id = record.find("id");
                if (id == record.end() || !id->is_number_integer()) continue;
                // A title counts as activated when the model holds some state for its id; what the
                // state says is not looked at.
                if (!model->getTitleState(id->get<int>()).is_null()) ++current;
            }
    }
    return {current, kTitleMax};
}
