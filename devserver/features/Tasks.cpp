/*
 * Drives each task from offer to reward: a click on an NPC opens a dialog, the answer opens a task
 * window, and the click in that window accepts the task or hands it in. Kill events move accepted
 * tasks forward in between. All steps share progress_, filled on entry from the database and the
 * task table, and openWindows_, which ties an answer to the window that was sent. State changes
 * after entry pass through setState, which saves first and then tells the client.
 */
#include "devserver/features/Tasks.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/World.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// The day is the count that today() gives; it decides when the daily task starts over and is
// stored for the others without being compared.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS task_states (
    character_id INTEGER NOT NULL,
    task_id INTEGER NOT NULL,
    state INTEGER NOT NULL,
    kills INTEGER NOT NULL,
    day INTEGER NOT NULL,
    PRIMARY KEY (character_id, task_id)
);
)sql";

// The world's town, where the tasks' NPCs and monsters stand (its map id in walks and kills).
constexpr int kTownMap = 50008;

// One page of talk in a task window; a task has one set of pages for accepting and another for
// handing in.
struct Page {
    const char* content;
    const char* talker; // "0": the player
    int icon;           // 0: the player
};
struct Gift {
    int itemId, count, quality;
};
struct Place {
    const char* name;
    int x, y;
};
// A task as fixed data; what a character has done of it lives in Tasks::Progress. The kills here
// are the number needed, those in Progress the number made.
struct TaskDef {
    int id;
    int type;
    const char* name;
    std::int64_t giver, handIn;
    Place giverPlace;
    std::int64_t monster; // 0: any monster
    Place monsterPlace;
    int kills;
    int after; // a task that must be passed first (0: none)
    bool daily;
    std::vector<Page> acceptPages, handInPages;
    std::vector<Gift> gifts;
};

const Place kVeteran{"老兵", 50, 46};
const Place kKeeper{"仓库管理员", 54, 46};
// Monster kinds, as kills report them.
constexpr std::int64_t kScarecrow = 2001, kBat = 2002;
constexpr int kVeteranIcon = 1, kKeeperIcon = 2;

// The order of the entries is the order of the offers in an NPC's dialog and of the records sent
// on entry. The table is a static constant, so pointers to its entries stay valid after the call.
const std::vector<TaskDef>& taskDefs()
{
    static const std::vector<TaskDef> defs = {
        {Tasks::kFirstMainTask, codes::TASK_TYPE_MAIN, "初入比奇", Tasks::kVeteranNpc, Tasks::kVeteranNpc, kVeteran,
         kScarecrow, {"稻草人", 47, 52}, 3, 0, false,
         {{"年轻人，你终于醒了。城外的稻草人成了精，到处伤人。", "老兵", kVeteranIcon},
          {"交给我吧，我这就去收拾它们！", "0", 0},
          {"好！去城外击杀三只稻草人，回来找我领赏。", "老兵", kVeteranIcon}},
         {{"干得漂亮！这些东西你拿着，路上用得着。", "老兵", kVeteranIcon}},
         {{1001, 5, 0}, {2001, 1, 1}, {141, 500, 0}}},
        {Tasks::kSecondMainTask, codes::TASK_TYPE_MAIN, "洞穴之患", Tasks::kVeteranNpc, Tasks::kVeteranNpc, kVeteran,
         kBat, {"洞穴蝙蝠", 53, 50}, 2, Tasks::kFirstMainTask, false,
         {{"洞穴里的蝙蝠越来越多了，去赶走两只吧。", "老兵", kVeteranIcon}},
         {{"辛苦了，比奇城的百姓会记得你。", "老兵", kVeteranIcon}},
         {{2201, 1, 1}, {1002, 5, 0}}},
        {Tasks::kSideTask, codes::TASK_TYPE_SUB, "仓库的委托", Tasks::kStorageKeeperNpc, Tasks::kStorageKeeperNpc,
         kKeeper, kBat, {"洞穴蝙蝠", 53, 50}, 1, 0, false,
         {{"蝙蝠总来偷吃仓库的粮食，帮我赶走一只好吗？", "仓库管理员", kKeeperIcon}},
         {{"多谢！以后寄存东西找我就行。", "仓库管理员", kKeeperIcon}},
         {{3001, 2, 0}}},
        {Tasks::kDailyTask, codes::TASK_TYPE_DAILY, "每日除害", Tasks::kVeteranNpc, Tasks::kVeteranNpc, kVeteran, 0,
         {"怪物", 47, 52}, 5, 0, true,
         {},
         {{"今天也辛苦了，明天再来吧。", "老兵", kVeteranIcon}},
         {{140, 1000, 0}}},
    };
    return defs;
}

// Gives null for an unknown id, which may come from a client's message or an old saved row, so
// callers test it.
const TaskDef* findDef(int taskId)
{
    for (const TaskDef& d : taskDefs())
        if (d.id == taskId) return &d;
    return nullptr;
}

// Counts whole days since the clock's epoch, so the day turns at midnight UTC and not at local
// midnight: 25 hours after the epoch is day 1.
std::int64_t today()
{
    using namespace std::chrono;
    return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

// The target reads kind, map, x, y and name, parted by colons; for the veteran it is
// npc:50008:50:46:老兵.
std::string link(const char* kind, const Place& place, const std::string& label)
{
    return std::string("<a href='") + kind + ":" + std::to_string(kTownMap) + ":" + std::to_string(place.x) + ":" +
           std::to_string(place.y) + ":" + place.name + "'><font color='0xFF3CF03C'>" + label + "</font></a>";
}

// TASK_STATE_ACCEPT means the task waits to be accepted, TASK_STATE_UNACCEPTABLE that it is under
// way and counts kills, TASK_STATE_COMPLETE that it can be handed in. One scarecrow of three shows
// as (1/3). Tasks passed or not open have no text.
std::string traceText(const TaskDef& def, const Tasks::Progress& p)
{
    switch (p.state) {
    case codes::TASK_STATE_ACCEPT: return "找" + link("npc", def.giverPlace, def.giverPlace.name) + "接受任务";
    case codes::TASK_STATE_UNACCEPTABLE:
        return "击杀" + link("monster", def.monsterPlace, def.monsterPlace.name) + " (" + std::to_string(p.kills) +
               "/" + std::to_string(def.kills) + ")";
    case codes::TASK_STATE_COMPLETE: {
        const Place& to = def.handIn == Tasks::kStorageKeeperNpc ? kKeeper : kVeteran;
        return "回复" + link("npc", to, to.name);
    }
    default: return "";
    }
}

WireMessage taskRecord(const TaskDef& def, const Tasks::Progress& p)
{
    WireList pages;
    // The pages follow the state, so the record has to be sent again before a window opens on a
    // task that has since been completed.
    const std::vector<Page>& shown = p.state == codes::TASK_STATE_COMPLETE ? def.handInPages : def.acceptPages;
    for (const Page& page : shown) pages.push_back(WireRecord{page.content, page.talker, page.icon});
    // A window with no words goes straight to the answer dialog.
    if (pages.empty()) pages.push_back(WireRecord{"", "老兵", kVeteranIcon});
    WireList gifts;
    for (const Gift& g : def.gifts) gifts.push_back(WireRecord{g.itemId, g.count, g.quality});
    return serverMessage(id::SM_TASK_DATA, {{"TaskID", def.id},
                                            {"Type", def.type},
                                            {"State", p.state},
                                            {"Name", std::string(def.name)},
                                            {"TraceText", traceText(def, p)},
                                            {"Dialogs", pages},
                                            {"Gifts", gifts}});
}

// What an NPC offers: the tasks it gives that wait to be accepted, and those handed in to it.
std::vector<const TaskDef*> offeredAt(const Tasks& tasks, std::int64_t npcId)
{
    std::vector<const TaskDef*> out;
    for (const TaskDef& d : taskDefs()) {
        // A task passes from its giver to its receiver as the state changes, and while it is under
        // way neither NPC lists it.
        const int state = tasks.stateOf(d.id);
        if ((state == codes::TASK_STATE_ACCEPT && d.giver == npcId) ||
            (state == codes::TASK_STATE_COMPLETE && d.handIn == npcId))
            out.push_back(&d);
    }
    return out;
}

const char* typePrefix(int type)
{
    return type == codes::TASK_TYPE_MAIN ? "[主]" : type == codes::TASK_TYPE_SUB ? "[支]" : "[日]";
}

} // namespace

int Tasks::stateOf(int taskId) const
{
    // Looks the task up without making an entry, unlike progress_[taskId]; an unknown task reads
    // as not open.
    auto it = progress_.find(taskId);
    return it != progress_.end() ? it->second.state : codes::TASK_STATE_NULL;
}

int Tasks::killsOf(int taskId) const
{
    auto it = progress_.find(taskId);
    return it != progress_.end() ? it->second.kills : 0;
}

void Tasks::onEnter(PlayerContext& ctx)
{
    // Windows from before this entry are forgotten too, so a late click in one of them is refused.
    progress_.clear();
    openWindows_.clear();
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            auto st = db.prepare("SELECT task_id, state, kills, day FROM task_states WHERE character_id = ?1");
            st.bind(1, ctx.player.roleId);
            while (st.step()) {
                const TaskDef* def = findDef(static_cast<int>(st.intAt(0)));
                // A saved row whose task is no longer in the table is passed over and stays in the
                // database.
                if (!def) continue;
                progress_[def->id] = {static_cast<int>(st.intAt(1)), static_cast<int>(st.intAt(2)), st.intAt(3)};
            }
        });
    const std::int64_t day = today();
    for (const TaskDef& def : taskDefs()) {
        // Saved progress wins; just tasks without a row get a first state. The second main task
        // starts as not open until the first is passed, but opens at once if the first was already
        // passed when its row is made.
        if (progress_.count(def.id)) continue;
        const bool open = def.after == 0 || stateOf(def.after) == codes::TASK_STATE_PASSED;
        // A daily task is under way from the start; the others wait to be accepted.
        const int first = def.daily ? codes::TASK_STATE_UNACCEPTABLE : codes::TASK_STATE_ACCEPT;
        progress_[def.id] = {open ? first : codes::TASK_STATE_NULL, 0, day};
        save(ctx, def.id);
    }
    // A new day brings the daily task back.
    for (const TaskDef& def : taskDefs()) {
        Progress& p = progress_[def.id];
        // The reset does not ask whether the task was finished: three of five kills from yesterday
        // go back to none. It takes place on entry, so a character who stays in the game past
        // midnight keeps the old count until the next one.
        if (def.daily && p.day != day) {
            p = {codes::TASK_STATE_UNACCEPTABLE, 0, day};
            save(ctx, def.id);
        }
    }
    // The tasks in play; passed ones and those not open yet are not sent.
    for (const TaskDef& def : taskDefs()) {
        const Progress& p = progress_[def.id];
        if (p.state != codes::TASK_STATE_NULL && p.state != codes::TASK_STATE_PASSED)
            ctx.send(taskRecord(def, p));
    }
}

bool Tasks::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    switch (message.id) {
    case id::CM_CLICKNPC: clickNpc(ctx, intField(message, "NpcID")); return true;
    case id::CM_TASK_CLICK:
        clickTask(ctx, static_cast<int>(intField(message, "TaskID")), intField(message, "TransID"));
        return true;
    case id::CM_CLOSE_WINDOW:
        // The close message is shared by other window types; returning false leaves those
        // unclaimed by this feature.
        if (intField(message, "WinType") != codes::cwScriptDialog) return false;
        answerDialog(ctx, intField(message, "Obj"), textField(message, "Info"));
        return true;
    default: return false;
    }
}

void Tasks::clickNpc(PlayerContext& ctx, std::int64_t npcId)
{
    // Only an NPC the player stands beside answers.
    const Place& place = npcId == kStorageKeeperNpc ? kKeeper : kVeteran;
    // Reach is the larger of the two axis distances, so a diagonal step counts as one: from (53,
    // 48) to the veteran at (50, 46) it is 3. An unknown NPC is measured against the veteran's
    // place and refused further down in any case.
    if (const World* world = ctx.feature<World>())
        if (world->mapId() != kTownMap || std::max(std::abs(world->posX() - place.x),
                                                   std::abs(world->posY() - place.y)) > World::kReach) {
            logInfo("tasks: NPC ", npcId, " is out of the player's reach");
            return;
        }
    std::string text;
    int portrait = 0;
    if (npcId == kVeteranNpc) {
        text = "比奇城外妖物横行，没有本事可别乱跑。";
        portrait = kVeteranIcon;
    } else if (npcId == kStorageKeeperNpc) {
        text = "需要寄存物品吗？</br><a href='script:storage'><font color='0xFF26E9FF'>打开仓库</font></a>";
        portrait = kKeeperIcon;
    } else {
        logInfo("tasks: NPC ", npcId, " has nothing to say");
        return;
    }
    // Each offer carries its task id in the link; answerDialog expects what follows "script:",
    // such as "task:" and the id.
    for (const TaskDef* def : offeredAt(*this, npcId))
        text += "</br><a href='script:task:" + std::to_string(def->id) + "'><font color='0xFFFFD24A'>" +
                typePrefix(def->type) + def->name + "</font></a>";
    text += "</br><a href='script:bye'>告辞</a>";
    auto dialog = serverMessage(id::SM_OPENWINDOW,
                                {{"Obj", npcId}, {"WinType", codes::cwScriptDialog}, {"Param", portrait}, {"Info", text}});
    ctx.send(dialog);
}

void Tasks::answerDialog(PlayerContext& ctx, std::int64_t npcId, const std::string& command)
{
    if (command == "bye") return;
    if (command == "storage" && npcId == kStorageKeeperNpc) {
        ctx.send(serverMessage(id::SM_OPENWINDOW, {{"Obj", npcId}, {"WinType", codes::cwStorage}}));
        return;
    }
    const std::string prefix = "task:";
    if (command.rfind(prefix, 0) == 0) {
        // The offers are worked out again from the present state, so a link from an old dialog
        // fails once its task has moved on. Comparing the whole command also spares parsing a
        // number: trailing characters simply match no offer.
        for (const TaskDef* def : offeredAt(*this, npcId))
            if (command == prefix + std::to_string(def->id)) {
                openTaskWindow(ctx, npcId, def->id);
                return;
            }
    }
    // Only what the NPC offered is answered; anything else is a stale or forged answer.
    logInfo("tasks: dialog answer refused (NPC ", npcId, ")");
}

void Tasks::openTaskWindow(PlayerContext& ctx, std::int64_t npcId, int taskId)
{
    const TaskDef* def = findDef(taskId);
    if (!def) return;
    // The record goes first, because the window message names just the task id and the pages and
    // gifts are in the record.
    ctx.send(taskRecord(*def, progress_[taskId]));
    const std::int64_t trans = nextTransId_++;
    // A new window replaces the task's earlier number, so a click in the older window no longer
    // counts.
    openWindows_[taskId] = trans;
    ctx.send(serverMessage(id::SM_OPENWINDOW,
                           {{"Obj", npcId}, {"WinType", codes::cwTaskPanel}, {"Param", taskId}, {"TransID", trans}}));
}

void Tasks::clickTask(PlayerContext& ctx, int taskId, std::int64_t transId)
{
    auto window = openWindows_.find(taskId);
    const TaskDef* def = findDef(taskId);
    // The click must carry the number of the task's latest window, which shows that the NPC
    // offered it.
    if (!def || window == openWindows_.end() || window->second != transId) {
        logInfo("tasks: answer to task ", taskId, " without its window refused");
        return;
    }
    // A window is good for one answer. A repeated click finds no entry and cannot bring the gifts
    // twice; after a full bag the player has to open the window again.
    openWindows_.erase(window);
    const int state = stateOf(taskId);
    if (state == codes::TASK_STATE_ACCEPT) {
        // The count is cleared before setState, which saves the row and builds the (0/3) text from
        // it.
        progress_[taskId].kills = 0;
        setState(ctx, taskId, codes::TASK_STATE_UNACCEPTABLE, false);
        return;
    }
    if (state != codes::TASK_STATE_COMPLETE) return;
    // Items first, all or none: a bag too full for them keeps the task to hand in later.
    Items* items = ctx.feature<Items>();
    std::vector<const Gift*> given;
    for (const Gift& g : def->gifts) {
        // Money needs no bag space and is left for the wallet step below.
        if (g.itemId == codes::CI_ID_Gold || g.itemId == codes::CI_ID_BindGold) continue;
        if (!items || !items->give(ctx, g.itemId, g.count)) {
            // Gifts already placed are taken back, so with the second of three refused the first
            // leaves the bag again, and the task stays complete.
            for (const Gift* back : given) items->take(ctx, back->itemId, back->count);
            ctx.send(devserver::window(codes::cwMessageBox, "背包空间不足，请整理背包后再来领取奖励"));
            return;
        }
        given.push_back(&g);
    }
    // Money is paid once every item is in the bag, so a refused hand-in has paid none that would
    // need taking back.
    if (Wallet* wallet = ctx.feature<Wallet>())
        for (const Gift& g : def->gifts) {
            if (g.itemId == codes::CI_ID_Gold) wallet->give(ctx, Wallet::Gold, g.count);
            if (g.itemId == codes::CI_ID_BindGold) wallet->give(ctx, Wallet::BindGold, g.count);
        }
    setState(ctx, taskId, codes::TASK_STATE_PASSED, false);
    // The chain goes on.
    for (const TaskDef& next : taskDefs())
        if (next.after == taskId && stateOf(next.id) == codes::TASK_STATE_NULL) {
            // The client has not had this task yet, as entry skips tasks that are not open, so the
            // whole record is sent and not just the new state.
            progress_[next.id] = {codes::TASK_STATE_ACCEPT, 0, today()};
            setState(ctx, next.id, codes::TASK_STATE_ACCEPT, true);
        }
}

void Tasks::onEvent(PlayerContext& ctx, const std::string& event, const nlohmann::json& data)
{
    if (event != "kill" || !data.is_object()) return;
    const nlohmann::json monster = data.value("monster", nlohmann::json());
    // A missing monster reads as null and ends here, before get could throw on it.
    if (!monster.is_number_integer()) return;
    for (const TaskDef& def : taskDefs()) {
        Progress& p = progress_[def.id];
        // One kill may serve several tasks: a bat counts for the second main task, the side task
        // and the daily one if all three are under way.
        if (p.state != codes::TASK_STATE_UNACCEPTABLE || (def.monster != 0 && def.monster != monster.get<std::int64_t>()))
            continue;
        ++p.kills;
        // Each kill is saved and shown at once. The one that reaches the goal makes the task
        // complete, and the state test above then stops the count at exactly that number.
        setState(ctx, def.id, p.kills >= def.kills ? codes::TASK_STATE_COMPLETE : codes::TASK_STATE_UNACCEPTABLE,
                 false);
    }
}

void Tasks::setState(PlayerContext& ctx, int taskId, int state, bool wholeRecord)
{
    const TaskDef* def = findDef(taskId);
    if (!def) return;
    Progress& p = progress_[taskId];
    // The state is set before the save and the message, since both read it from progress_.
    p.state = state;
    save(ctx, taskId);
    // The short message updates the state and the trace line of a task the client already holds;
    // the full record brings name, pages and gifts as well.
    if (wholeRecord)
        ctx.send(taskRecord(*def, p));
    else
        ctx.send(serverMessage(id::SM_TASK_PARAM, {{"TaskID", taskId}, {"State", state}, {"TraceText", traceText(*def, p)}}));
}

void Tasks::save(PlayerContext& ctx, int taskId)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    // The entry should exist by now, because the index operator would otherwise make an empty one
    // and save that.
    const Progress& p = progress_[taskId];
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "INSERT INTO task_states (character_id, task_id, state, kills, day) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(character_id, task_id) DO UPDATE SET state = ?3, kills = ?4, day = ?5");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{taskId}).bind(3, std::int64_t{p.state});
        st.bind(4, std::int64_t{p.kills}).bind(5, p.day);
        return st.run();
    });
    // A failed save is logged and play goes on with the progress in memory; the next save of this
    // task writes the full row again.
    if (!saved) logError("tasks: cannot save task ", taskId, " of character ", ctx.player.roleId);
}

} // namespace devserver
