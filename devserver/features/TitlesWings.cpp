/*
 * Keeps a character's titles and strengthens the wing he wears. Entry loads the owned titles and
 * the worn one from the database into memory, and the client is told from there; later changes
 * update memory, then the database, then the client. Strengthening keeps no state here: it reads
 * the worn wing from Items and the balances from Wallet, and either quotes a price in ingots for
 * what is missing or takes payment and raises the wing. Entry must come first, since wearing a
 * title is checked against the loaded ones.
 */
#include "devserver/features/TitlesWings.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {
namespace {

namespace id = tolv::wire::id;

// The two-column key allows one row per character and title, which the upsert in saveTitle relies
// on. A row in titles_worn also serves as the mark that a character has been set up, even when its
// title is 0.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS titles_owned (
    character_id INTEGER NOT NULL,
    title_id INTEGER NOT NULL,
    end_time INTEGER NOT NULL,
    PRIMARY KEY (character_id, title_id)
);
CREATE TABLE IF NOT EXISTS titles_worn (
    character_id INTEGER PRIMARY KEY,
    title_id INTEGER NOT NULL
);
)sql";

// A value of an item record as the client reads it (the price of the next strengthening).
std::int64_t recordValue(const tolv::wire::WireRecord& record, const char* name)
{
    // A record holds values without names, so an empty message is made just to reach its schema;
    // the record shape of its first field tells where the named value sits. A missing shape or
    // name gives 0.
    auto message = tolv::wire::WireMessage::make(tolv::wire::Direction::ServerToClient, id::SM_EQUIP_ADD);
    if (!message || !message->schema || message->schema->body.fields.empty()) return 0;
    const tolv::wire::RecordSpec* shape = message->schema->body.fields[0].record;
    const tolv::wire::WireValue* v = shape ? tolv::wire::fieldOf(*shape, record, name) : nullptr;
    return v ? v->asInt() : 0;
}

// A day short of a year from the first entry.
constexpr std::int64_t kLimitedTitleSeconds = 364 * 24 * 3600;

} // namespace

// Keep the highest id last: wearTitle takes the last entry's id as its upper limit, so a larger id
// placed earlier could not be worn.
const std::array<TitlesWings::Title, 6> TitlesWings::kTitles = {{
    {1, "初出茅庐", "踏入江湖的第一步。",
     "<font color='0xFF33FF12'>生命上限 +100</font>", "<font color='0xFF33FF12'>物理防御 +5</font>"},
    {2, "江湖豪侠", "行侠仗义，渐为人知。",
     "<font color='0xFF33FF12'>攻击 +10</font>", "<font color='0xFF33FF12'>魔法防御 +5</font>"},
    {3, "一代宗师", "武艺登峰造极。",
     "<font color='0xFF33FF12'>生命上限 +300</font>", "<font color='0xFF33FF12'>攻击 +20</font>"},
    {4, "所向披靡", "限时称号，战无不胜。",
     "<font color='0xFF0FDAFF'>暴击 +2</font>", "<font color='0xFF0FDAFF'>伤害增幅 +1%</font>"},
    {5, "武林至尊", "号令群雄，莫敢不从。",
     "<font color='0xFFFC25FF'>攻击 +50</font>", "<font color='0xFFFC25FF'>生命上限 +800</font>"},
    {6, "威震天下", "天下无人不识。",
     "<font color='0xFFFFD014'>攻击 +100</font>", "<font color='0xFFFFD014'>伤害减免 +2%</font>"},
}};

// Title id to duration in seconds, counted from the character's creation. 0 means no duration and
// is stored as end time 0. Title 4 ends 364 × 86,400 = 31,449,600 seconds after creation.
const std::map<int, std::int64_t> TitlesWings::kStartTitles = {{1, 0}, {4, kLimitedTitleSeconds}};

// The level ranges follow one another without gaps, in rising order. strengthenWing reads the
// upper bounds: the last one, 40, is where growth stops, and the earlier ones, 9, 19 and 29, are
// where the next step changes the wing's stage.
const std::array<TitlesWings::Stage, 4> TitlesWings::kStages = {{
    {7001, "灵羽之翼", 1, 0, 9},
    {7002, "灵风之翼", 2, 10, 19},
    {7003, "炎凰之翼", 3, 20, 29},
    {7004, "天罡神翼", 4, 30, 40},
}};

// Built from kStages, so the ranges the client shows and the ones strengthenWing applies cannot
// drift apart.
nlohmann::json TitlesWings::stageTable()
{
    nlohmann::json table = nlohmann::json::array();
    for (const Stage& s : kStages)
        table.push_back({{"ShowIcon", s.showIcon},
                         {"ShowName", s.showName},
                         {"ShowQualityLv", s.quality},
                         {"StrengthLvMin", s.minLevel},
                         {"StrengthLvMax", s.maxLevel}});
    return table;
}

void TitlesWings::onEnter(PlayerContext& ctx)
{
    // Must come first: the list and the worn title sent below are read from what it fills.
    load(ctx);
    nlohmann::json config = nlohmann::json::array();
    for (const Title& t : kTitles)
        config.push_back({{"id", t.id}, {"desc", t.desc}, {"abildesc", t.abildesc}, {"abilexdesc", t.abilexdesc}});
    ctx.send(serverMessage(id::SM_CLIENT_CONFIG, {{"Type", codes::kClientConfigTitle}, {"ConfigStr", config.dump()}}));
    tolv::wire::WireList list;
    for (const auto& [titleId, endTime] : owned_)
        list.push_back(tolv::wire::WireRecord{std::int64_t{titleId}, endTime});
    ctx.send(serverMessage(id::SM_TITLE_LIST, {{"TitleInfoVec", std::move(list)}}));
    // Sent even when it is 0, so the client also learns that no title is worn.
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_CUR_TITLEID, worn_));
}

bool TitlesWings::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id == id::CM_TITLE_CURRENT) {
        wearTitle(ctx, intField(message, "TitleID"));
        return true;
    }
    if (message.id == id::CM_REQ_STRENGTHWING) {
        strengthenWing(ctx, intField(message, "EquipRecogId"), intField(message, "OperCode"));
        return true;
    }
    return false;
}

bool TitlesWings::onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json&)
{
    if (moduleId != codes::MODULE_ID_WING || funcId != codes::kWingStageFunc) return false;
    ctx.sendJson(moduleId, funcId, stageTable());
    return true;
}

void TitlesWings::grantTitle(PlayerContext& ctx, int titleId, std::int64_t endTime)
{
    // An id outside kTitles is dropped without a message, since the client gets no text for it.
    const bool known = std::any_of(kTitles.begin(), kTitles.end(), [&](const Title& t) { return t.id == titleId; });
    if (!known) return;
    // Granting an owned title again replaces its end time, in memory and in the table alike, even
    // with an earlier one.
    owned_[titleId] = endTime;
    saveTitle(ctx, titleId, endTime);
    ctx.send(serverMessage(id::SM_TITLE_ADD, {{"TitleID", std::int64_t{titleId}}, {"EndTime", endTime}}));
}

void TitlesWings::wearTitle(PlayerContext& ctx, std::int64_t titleId)
{
    // 0 takes the title off and needs no ownership. The range is tested on the 64-bit value before
    // it is narrowed: 4294967297 would otherwise become 1 and pass for the first title.
    if (titleId != 0 && (titleId < 0 || titleId > kTitles.back().id || !ownsTitle(static_cast<int>(titleId)))) {
        logInfo("titles: title ", titleId, " is not owned; not worn");
        return;
    }
    worn_ = static_cast<int>(titleId);
    saveWorn(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_CUR_TITLEID, worn_));
}

void TitlesWings::strengthenWing(PlayerContext& ctx, std::int64_t recogId, std::int64_t operCode)
{
    // Returns the wing's id and a result code with each outcome. The amounts stay 0 except when
    // the missing gold and materials are quoted.
    auto answer = [&](int code, std::int64_t ingots = 0, std::int64_t gold = 0, int itemId = 0, std::int64_t items = 0) {
        ctx.send(serverMessage(id::SM_ACK_STRENGTHWING, {{"EquipRecogId", recogId},
                                                         {"OperCode", code},
                                                         {"NeedYBNum", ingots},
                                                         {"NeedGoldNum", gold},
                                                         {"NeedItemID", itemId},
                                                         {"NeedItemNum", items}}));
    };
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    const Items::Instance* wing = items ? items->worn(slot::WING) : nullptr;
    // The request must name the wing worn now, so a request made for a wing since swapped is
    // refused. Operation 0 asks to strengthen, and 1 agrees to pay ingots for what is missing.
    if (!wallet || !wing || wing->recogId != recogId || (operCode != 0 && operCode != 1)) {
        answer(codes::kWingRefused);
        return;
    }
    // Copied before anything is paid or raised, because the stage test further down needs the
    // level from before the step.
    const int level = wing->strengthRealLv;
    if (level >= kStages.back().maxLevel) {
        answer(codes::kWingRefused); // fully grown
        return;
    }
    // The price the client was shown with the wing's record.
    const tolv::wire::WireRecord shown = Items::record(*wing, slot::WING);
    const std::int64_t needGold = recordValue(shown, "StrengthNeedGold");
    const int material = static_cast<int>(recordValue(shown, "StrengthNeedItemID"));
    const std::int64_t needItems = recordValue(shown, "StrengthNeedItemNum");
    // Bound and unbound gold both count towards the price, matching the spending below, which
    // draws on the two.
    const std::int64_t ownGold = wallet->amount(Wallet::Gold) + wallet->amount(Wallet::BindGold);
    const std::int64_t ownItems = items->count(material);
    // Clamped at 0, so a surplus of gold cannot lower the price of missing materials, or the other
    // way round.
    const std::int64_t missingGold = std::max<std::int64_t>(0, needGold - ownGold);
    const std::int64_t missingItems = std::max<std::int64_t>(0, needItems - ownItems);
    // Missing gold is charged per started thousand: 1,500 short gives (1,500 + 999) / 1000 = 2
    // lots. Missing materials are charged by the piece.
    const std::int64_t price =
        (missingGold + 999) / 1000 * kIngotsPer1000Gold + missingItems * kIngotsPerMaterial;
    const std::int64_t ingots = wallet->amount(Wallet::Ingot);
    if (price > 0) {
        // Only a quote: nothing is spent and nothing is remembered. The confirming request works
        // the price out again from the balances at that time.
        if (operCode == 0 && price <= ingots) {
            answer(codes::kWingBuyMissing, price, missingGold, material, missingItems);
            return;
        }
        if (price > ingots) {
            // The gold code is used only for a first request that lacks gold alone; missing
            // materials or a confirmed purchase report the ingots as short.
            answer(missingItems > 0 || operCode == 1 ? codes::kWingIngotsShort : codes::kWingGoldShort);
            return;
        }
        // Reached only with operation 1 and enough ingots, as the two branches above have returned
        // in the other cases.
        wallet->spend(ctx, Wallet::Ingot, price);
    }
    // The ingots have covered the gap, so only the owned part is taken. With 5,000 needed and
    // 3,500 owned, 1,500 is missing and 3,500 is spent.
    wallet->spendGoldPreferBound(ctx, needGold - missingGold);
    if (needItems - missingItems > 0) items->take(ctx, material, static_cast<int>(needItems - missingItems));
    bool evolves = false;
    // Reaching a stage's upper bound makes this step the change of stage: from level 9 the wing
    // goes to 10 and the second stage. The last stage is left out because nothing follows it.
    for (std::size_t i = 0; i + 1 < kStages.size(); ++i)
        if (kStages[i].maxLevel == level) evolves = true;
    items->strengthenWorn(ctx, slot::WING);
    answer(evolves ? codes::kWingEvolved : codes::kWingStrengthened);
}

void TitlesWings::load(PlayerContext& ctx)
{
    // Cleared first, so nothing from an earlier load remains. If the tables cannot be made, the
    // character simply has no titles for this stay.
    owned_.clear();
    worn_ = 0;
    Store& store = ctx.store();
    if (!store.ensureTables(kSchema)) return;
    bool seen = false;
    store.withDb([&](sql::Database& db) {
        auto titles = db.prepare("SELECT title_id, end_time FROM titles_owned WHERE character_id = ?1");
        titles.bind(1, ctx.player.roleId);
        while (titles.step()) owned_[static_cast<int>(titles.intAt(0))] = titles.intAt(1);
        auto worn = db.prepare("SELECT title_id FROM titles_worn WHERE character_id = ?1");
        worn.bind(1, ctx.player.roleId);
        // The row's presence is what counts, not its value: a character who took his title off has
        // a row with 0 and must not be given the starter titles again.
        if (worn.step()) {
            worn_ = static_cast<int>(worn.intAt(0));
            seen = true;
        }
    });
    if (seen) return;
    // A first entry: the starter titles, none worn.
    for (const auto& [titleId, seconds] : kStartTitles) {
        const std::int64_t endTime = seconds ? ctx.player.createTime + seconds : 0;
        owned_[titleId] = endTime;
        saveTitle(ctx, titleId, endTime);
    }
    // Written after the starter titles, because this row marks them as given. If the work stops
    // before it, the next entry goes through the starter titles again.
    saveWorn(ctx);
}

void TitlesWings::saveTitle(PlayerContext& ctx, int titleId, std::int64_t endTime)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        // Inserts a new title or, for one already owned, changes only its end time. A failure is
        // logged and not passed on, so the title still holds in memory for this stay.
        auto st = db.prepare("INSERT INTO titles_owned (character_id, title_id, end_time) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id, title_id) DO UPDATE SET end_time = ?3");
        st.bind(1, ctx.player.roleId);
        st.bind(2, std::int64_t{titleId});
        st.bind(3, endTime);
        return st.run();
    });
    if (!saved) logError("titles: cannot save title ", titleId, " of character ", ctx.player.roleId);
}

void TitlesWings::saveWorn(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        // Stores 0 as a row instead of deleting it, since load takes a missing row for a first
        // entry.
        auto st = db.prepare("INSERT INTO titles_worn (character_id, title_id) VALUES (?1, ?2) "
                             "ON CONFLICT(character_id) DO UPDATE SET title_id = ?2");
        st.bind(1, ctx.player.roleId);
        st.bind(2, std::int64_t{worn_});
        return st.run();
    });
    if (!saved) logError("titles: cannot save the worn title of character ", ctx.player.roleId);
}

} // namespace devserver
