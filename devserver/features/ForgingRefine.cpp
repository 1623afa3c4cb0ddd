// Refining the random ability lines of worn equipment (module 50): the lines a piece
// holds and the catalogue of its slot, a random refine (gold; kind and value rolled) or
// a directed one (ingots; the line's kind kept), the result held on the item until it
// is kept into its line or dropped, also over a new login.
#include "devserver/GameCodes.h"
#include "devserver/features/Forging.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {
namespace {

using nlohmann::json;

constexpr int kRefineDone = 1, kRefineInvalid = 0, kRefineNoKind = -1, kRefineGoldShort = -2,
              kRefineIngotsShort = -3;

// Gives nothing for a missing key, a non-integer or a value beyond a million either way; the range
// is tested before narrowing to int.
std::optional<int> smallInt(const json& request, const char* key)
{
    if (!request.is_object()) return std::nullopt;
    auto it = request.find(key);
    if (it == request.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

int slotOf(const json& request)
{
    const auto pos = smallInt(request, "equipPos");
    // -1 stands for any position that cannot be refined, the wing included. Callers test for it
    // before asking for the worn piece.
    return pos && *pos >= 0 && *pos < slot::kCount && *pos != slot::WING ? *pos : -1;
}

int randomOf(const Items::Instance& item, int abilityId)
{
    for (const Items::Ability& a : item.abilities)
        if (a.id == abilityId) return a.random;
    // 0 means no such line, so a line is emptied by setting its random value to 0.
    return 0;
}

// The kinds of the catalogue that the piece holds a line of.
std::vector<Forging::RefineKind> linesOf(const Items::Instance& item, const std::vector<Forging::RefineKind>& kinds)
{
    std::vector<Forging::RefineKind> out;
    // A pair counts as one line if either half is set: a weapon with only ability 7 still holds
    // the line of kind 8.
    for (const Forging::RefineKind& kind : kinds)
        if (randomOf(item, kind.id) != 0 || (kind.lowId && randomOf(item, kind.lowId) != 0)) out.push_back(kind);
    return out;
}

json colourRanges(const Forging::RefineKind& kind)
{
    // Four even bands, green to gold.
    json out = json::array();
    // Multiplying before dividing makes the bands meet without gap or overlap. For 2 to 30 the
    // span is 29 and the bands are 2-8, 9-15, 16-22 and 23-30.
    const int span = kind.max - kind.min + 1;
    for (int band = 0; band < 4; ++band) {
        const int low = kind.min + span * band / 4;
        const int high = band == 3 ? kind.max : kind.min + span * (band + 1) / 4 - 1;
        out.push_back({{"minvalue", low}, {"maxvalue", high}, {"color", band + 1}});
    }
    return out;
}
} // namespace

int Forging::refineLines(int quality)
{
    // Qualities 3, 4 and 5 hold 1, 2 and 3 lines; other qualities hold none and cannot be refined.
    return quality >= 3 && quality <= 5 ? quality - 2 : 0;
}

std::vector<Forging::RefineKind> Forging::refineCatalogue(int slotPos)
{
    // Fields are id, lowId, min and max: {8, 7, 2, 30} rolls 2 to 30 for ability 8 and derives
    // ability 7 from it. The wing and invalid positions get an empty list.
    if (slotPos == slot::WEAPON)
        return {{8, 7, 2, 30}, {10, 9, 2, 30}, {12, 11, 2, 30}, {16, 0, 1, 10}, {22, 0, 1, 10}, {26, 0, 100, 1000}};
    if (slotPos == slot::HELMET || slotPos == slot::DRESS || slotPos == slot::BELT || slotPos == slot::BOOT)
        return {{1, 0, 20, 300}, {4, 3, 2, 20}, {6, 5, 2, 20}, {15, 0, 1, 10}, {23, 0, 1, 10}, {25, 0, 100, 1000}};
    if (slotPos >= 0 && slotPos < slot::kCount && slotPos != slot::WING)
        return {{8, 7, 1, 15}, {10, 9, 1, 15}, {12, 11, 1, 15}, {1, 0, 10, 150}, {22, 0, 1, 5}, {23, 0, 1, 5}};
    return {};
}

bool Forging::onRefine(PlayerContext& ctx, int funcId, const json& request)
{
    // A bad position is passed on as -1: the query then answers with an empty catalogue, the other
    // operations with their refusal code.
    const int slotPos = slotOf(request);
    json reply;
    if (funcId == codes::FUNC_EQUIP_RANDOMAB_QUERY)
        reply = refineInfo(ctx, slotPos);
    else if (funcId == codes::FUNC_EQUIP_RANDOMAB_CREATE)
        reply = refine(ctx, slotPos, smallInt(request, "createType").value_or(-1),
                       smallInt(request, "srcAbilityID").value_or(-1));
    else if (funcId == codes::FUNC_EQUIP_RANDOMAB_SAVE)
        reply = {{"retCode", keepRefine(ctx, slotPos)}};
    else if (funcId == codes::FUNC_EQUIP_RANDOMAB_DROP)
        reply = {{"retCode", dropRefine(ctx, slotPos)}};
    else
        return false;
    ctx.sendJson(codes::MODULE_ID_EQUIP_RANDOM_ABILITY, funcId, reply);
    return true;
}

json Forging::refineInfo(PlayerContext& ctx, int slotPos) const
{
    const Items* items = ctx.feature<Items>();
    const Items::Instance* item = items && slotPos >= 0 ? items->worn(slotPos) : nullptr;
    json catalogue = json::array();
    for (const RefineKind& kind : refineCatalogue(slotPos))
        catalogue.push_back(
            {{"id", kind.id}, {"minvalue", kind.min}, {"maxvalue", kind.max}, {"colors", colourRanges(kind)}});
    const Items::Instance::Refine pending = item ? item->pending.value_or(Items::Instance::Refine{}) : Items::Instance::Refine{};
    return {{"equipPos", slotPos},
            {"allRandomABList", catalogue},
            {"maxRandomABNum", item ? refineLines(item->quality) : 0},
            {"createRandomAB", {{"id", pending.id}, {"minvalue", pending.minValue}, {"value", pending.value}}},
            {"targAbilityID", pending.src},
            {"commonNeedGold", kRefineGold},
            {"superNeedYB", kRefineIngots}};
}

json Forging::refine(PlayerContext& ctx, int slotPos, int createType, int srcId)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    const Items::Instance* item = items && slotPos >= 0 ? items->worn(slotPos) : nullptr;
    const json refused = {{"retCode", kRefineInvalid}};
    // A held result blocks another refine until it is kept or dropped, so a paid result is not
    // overwritten.
    if (!item || !wallet || item->pending || (createType != 0 && createType != 1)) return refused;
    const std::vector<RefineKind> kinds = refineCatalogue(slotPos);
    const std::vector<RefineKind> lines = linesOf(*item, kinds);
    const int maxLines = refineLines(item->quality);
    if (maxLines == 0) return refused;
    // Compares main ids only, so the lower id of a pair is not accepted as the line to refine.
    auto hasLine = [&lines](int id) {
        return std::any_of(lines.begin(), lines.end(), [id](const RefineKind& k) { return k.id == id; });
    };
    // An empty line is refined only at random, and only while the piece has room for one.
    if (srcId == 0 ? createType != 0 || static_cast<int>(lines.size()) >= maxLines : !hasLine(srcId)) return refused;

    std::vector<RefineKind> candidates;
    for (const RefineKind& kind : kinds)
        if (createType == 1 ? kind.id == srcId : kind.id == srcId || !hasLine(kind.id)) candidates.push_back(kind);
    if (candidates.empty()) return {{"retCode", kRefineNoKind}};

    if (createType == 0) {
        // Payment comes after the refusals above, so a refused request costs nothing. Directed
        // refines try bound ingots first and ordinary ones only if that fails.
        if (Wallet::goldOf(ctx) < kRefineGold) return {{"retCode", kRefineGoldShort}};
        wallet->spendGoldPreferBound(ctx, kRefineGold);
    } else if (!wallet->spend(ctx, Wallet::BindIngot, kRefineIngots) &&
               !wallet->spend(ctx, Wallet::Ingot, kRefineIngots)) {
        return {{"retCode", kRefineIngotsShort}};
    }
    const RefineKind& kind = candidates[dice_() % candidates.size()];
    // The remainder is an offset from min, so both ends can come up: for 2 to 30, a roll of 40
    // gives 40 % 29 = 11 and the value 13.
    const int value = kind.min + static_cast<int>(dice_() % std::uint32_t(kind.max - kind.min + 1));
    // The lower half is two thirds of the value, rounded down: 13 gives 8. A value of 1 would give
    // 0, which means no line, so it is raised to 1.
    const int low = kind.lowId ? std::max(1, value * 2 / 3) : 0;
    // srcId is stored with the result so that keepRefine() knows which line to replace.
    const Items::Instance::Refine result{kind.id, low, value, srcId};
    items->changeWorn(ctx, slotPos, [&result](Items::Instance& i) { i.pending = result; });
    return {{"retCode", kRefineDone}, {"createAbility", {{"id", kind.id}, {"minvalue", low}, {"value", value}}}};
}

int Forging::keepRefine(PlayerContext& ctx, int slotPos)
{
    Items* items = ctx.feature<Items>();
    const Items::Instance* item = items && slotPos >= 0 ? items->worn(slotPos) : nullptr;
    if (!item || !item->pending) return 0;
    const std::vector<RefineKind> kinds = refineCatalogue(slotPos);
    auto lowOf = [&kinds](int id) {
        for (const RefineKind& k : kinds)
            if (k.id == id) return k.lowId;
        return 0;
    };
    items->changeWorn(ctx, slotPos, [&lowOf](Items::Instance& i) {
        // Copied before the reset, which destroys the held value.
        const Items::Instance::Refine r = *i.pending;
        i.pending.reset();
        // The old line is cleared before the new one is written; the other way round, a result of
        // the same kind would be wiped. Going from 8 to 10 empties 8 and 7, then sets 10 and 9. A
        // source of 0 replaces nothing and adds a line.
        if (r.src != 0) {
            Items::setRandomAbility(i, r.src, 0);
            if (const int low = lowOf(r.src)) Items::setRandomAbility(i, low, 0);
        }
        Items::setRandomAbility(i, r.id, r.value);
        if (const int low = lowOf(r.id)) Items::setRandomAbility(i, low, r.minValue);
    });
    return 1;
}

int Forging::dropRefine(PlayerContext& ctx, int slotPos)
{
    Items* items = ctx.feature<Items>();
    const Items::Instance* item = items && slotPos >= 0 ? items->worn(slotPos) : nullptr;
    if (!item || !item->pending) return 0;
    // Only the held result goes: the piece keeps its present lines, and the price of the refine is
    // not returned.
    items->changeWorn(ctx, slotPos, [](Items::Instance& i) { i.pending.reset(); });
    return 1;
}

} // namespace devserver
