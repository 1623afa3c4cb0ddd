// Stars of worn equipment (module 41): the chance and price of the next star for a
// chosen sacrifice, one attempt, and the passing of a bag piece's stars to a worn gold
// or red piece that has none.
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Forging.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {
namespace {

using nlohmann::json;

// Result codes of a star attempt, sent to the client as retcode. Zero means the star limit here
// but a refusal in the pass codes below, so the two sets must not be mixed.
constexpr int kStarDone = 1, kStarFailed = -2, kStarAtMax = 0, kStarGoldShort = -1, kStarRefused = -3;
constexpr int kPassDone = 1, kPassIngotsShort = -1, kPassRefused = 0;

// A whole number field; none for anything else.
std::optional<std::int64_t> intOf(const json& request, const char* key)
{
    if (!request.is_object()) return std::nullopt;
    auto it = request.find(key);
    if (it == request.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// The worn slot a request names (not the wing); -1 for anything else.
int slotOf(const json& request)
{
    // The range is checked on the full 64-bit value before the cast, so a huge number cannot wrap
    // into a valid slot.
    const auto pos = intOf(request, "equipPos");
    return pos && *pos >= 0 && *pos < slot::kCount && *pos != slot::WING ? static_cast<int>(*pos) : -1;
}

bool isEquipment(const Items::Instance& item)
{
    // An item id without a definition counts as no equipment.
    const ItemDef* def = findItemDef(item.itemId);
    // Player equipment but the wing, and hero equipment (races 12 to 15).
    return def && ((def->race >= race::HELMET && def->race <= race::BOOT) || (def->race >= 12 && def->race <= race::HERO4));
}

// The sacrifice a request names: distinct bag equipment good enough for the target; none
// when an entry is not a whole number, names no such piece, or there are too many.
std::optional<std::vector<const Items::Instance*>> sacrificeOf(const Items& items, const Items::Instance& target,
                                                               const json& request)
{
    // A request without the list gives an empty sacrifice, which is valid. The object test comes
    // first because value() throws on other JSON types; such a request becomes null and fails the
    // array test below.
    const json list = request.is_object() ? request.value("stuffItemIds", json::array()) : json();
    if (!list.is_array() || list.size() > std::size_t{Forging::kMaxSacrifice}) return std::nullopt;
    std::vector<const Items::Instance*> out;
    for (const json& entry : list) {
        if (!entry.is_number_integer()) return std::nullopt;
        const Items::Instance* piece = items.bagItem(entry.get<std::int64_t>());
        // A piece may be one quality below the target at the lowest: a target of quality 4 takes 3
        // and up.
        if (!piece || !isEquipment(*piece) || piece->quality < target.quality - 1) return std::nullopt;
        // The same id named twice finds the same piece, which would otherwise raise the rate
        // twice.
        if (std::find(out.begin(), out.end(), piece) != out.end()) return std::nullopt;
        out.push_back(piece);
    }
    return out;
}
} // namespace

// The chance in percent: 50 less 4 for each star held, but at least 5, then 4 for each piece plus
// 4 for each quality step above the lowest accepted. A quality 4 item with 3 stars starts at 38; a
// quality 3 piece adds 4 and a quality 4 piece adds 8, which makes 50.
int Forging::starRate(const Items::Instance& item, const std::vector<const Items::Instance*>& sacrifice)
{
    int rate = std::max(5, 50 - 4 * item.stars);
    for (const Items::Instance* piece : sacrifice) rate += 4 + 4 * std::max(0, piece->quality - (item.quality - 1));
    return std::min(100, rate);
}

// How many stars would arrive on the target, zero meaning no pass is possible. Only qualities 4
// and 5 receive. A quality 4 source with 6 stars gives 6 to a quality 4 target and 5 to a quality
// 5 one; with a single star it gives a quality 5 target nothing.
int Forging::passedStars(int targetQuality, const Items::Instance& source)
{
    if (!isEquipment(source) || source.stars <= 0) return 0;
    if (targetQuality == 4) return source.quality >= 4 ? source.stars : 0;
    if (targetQuality == 5) {
        if (source.quality == 5) return source.stars;
        // A gold source loses a star on its way to a red piece.
        return source.quality == 4 && source.stars >= 2 ? source.stars - 1 : 0;
    }
    return 0;
}

// Answers the two previews and the two actions, and returns false for any other function id.
// Previews change nothing; the actions hand over to starUp and passStars, which look the pieces up
// again.
bool Forging::onStars(PlayerContext& ctx, int funcId, const json& request)
{
    Items* items = ctx.feature<Items>();
    const int slotPos = slotOf(request);
    // A target that is not null also proves that items is there, which the branches below rely on
    // when they dereference it.
    const Items::Instance* target = items && slotPos >= 0 ? items->worn(slotPos) : nullptr;
    if (funcId == codes::FUNC_SHENGXING_QUERY) {
        // With no usable target the reply carries the slot alone.
        json reply = {{"equipPos", slotPos}};
        if (target && isEquipment(*target)) {
            // The preview treats an unacceptable sacrifice as an empty one and shows the bare
            // rate, whereas the upgrade below refuses it.
            const auto sacrifice = sacrificeOf(*items, *target, request);
            // At the star limit the next star equals the current one.
            const int next = std::min(target->stars + 1, kMaxStars);
            reply.update({{"currStarNum", target->stars},
                          {"currAddPower", starBonus(target->stars)},
                          {"nextStarNum", next},
                          {"nextAddPower", starBonus(next)},
                          {"successProp", starRate(*target, sacrifice.value_or(std::vector<const Items::Instance*>{}))},
                          {"needGoldNum", starGold(target->stars)},
                          {"maxStarNum", kMaxStars}});
        }
        ctx.sendJson(codes::MODULE_ID_EQUIP_SHENGXING, funcId, reply);
    } else if (funcId == codes::FUNC_SHENGXING_UPGRADE) {
        std::vector<std::int64_t> stuff;
        int code = kStarRefused;
        if (target) {
            if (const auto sacrifice = sacrificeOf(*items, *target, request)) {
                // Ids are passed on instead of pointers, since starUp takes the pieces out of the
                // bag by id.
                for (const Items::Instance* piece : *sacrifice) stuff.push_back(piece->recogId);
                code = starUp(ctx, slotPos, stuff);
            }
        }
        ctx.sendJson(codes::MODULE_ID_EQUIP_SHENGXING, funcId, {{"retcode", code}});
    } else if (funcId == codes::FUNC_EQUIPSTAR_PASS_CHOOSE) {
        const auto sourceId = intOf(request, "chooseItemId");
        const Items::Instance* source = items && sourceId ? items->bagItem(*sourceId) : nullptr;
        // A target that already has stars previews zero, matching the refusal in passStars.
        const int stars = target && target->stars == 0 && source ? passedStars(target->quality, *source) : 0;
        ctx.sendJson(codes::MODULE_ID_EQUIP_SHENGXING, funcId,
                     {{"equipPos", slotPos},
                      {"chooseItemId", sourceId.value_or(0)},
                      {"passStarNum", stars},
                      {"needYBNum", passIngots(stars)},
                      {"powerAddRate", starBonus(stars)}});
    } else if (funcId == codes::FUNC_EQUIPSTAR_PASS_DONE) {
        const auto sourceId = intOf(request, "chooseItemId");
        const int code = target && sourceId ? passStars(ctx, slotPos, *sourceId) : kPassRefused;
        ctx.sendJson(codes::MODULE_ID_EQUIP_SHENGXING, funcId, {{"retcode", code}});
    } else {
        return false;
    }
    return true;
}

// Makes one attempt. The list is expected to have passed sacrificeOf, as onStars ensures; an id
// that yields no piece is skipped here. Success and failure both cost the gold and the pieces.
int Forging::starUp(PlayerContext& ctx, int slotPos, const std::vector<std::int64_t>& stuff)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    const Items::Instance* target = items ? items->worn(slotPos) : nullptr;
    if (!target || !wallet || !isEquipment(*target)) return kStarRefused;
    if (target->stars >= kMaxStars) return kStarAtMax;
    const int gold = starGold(target->stars);
    // Checked before any piece leaves the bag, so a player short of gold loses nothing.
    if (Wallet::goldOf(ctx) < gold) return kStarGoldShort;
    std::vector<Items::Instance> taken;
    for (std::int64_t recogId : stuff)
        if (auto piece = items->takeOne(ctx, recogId)) taken.push_back(std::move(*piece));
    // Pointers are collected only once taken has stopped growing, because a reallocation would
    // leave them dangling.
    std::vector<const Items::Instance*> sacrifice;
    for (const Items::Instance& piece : taken) sacrifice.push_back(&piece);
    // The rate counts the pieces really taken, not the ids asked for.
    const int rate = starRate(*target, sacrifice);
    if (!wallet->spendGoldPreferBound(ctx, gold)) {
        logError("game server: a star-up of slot ", slotPos, " could not be paid");
        return kStarRefused;
    }
    // The roll lies between 0 and 99, so a rate of 38 wins on 0 to 37 and a rate of 100 cannot
    // fail. A failed attempt leaves the stars as they were.
    if (static_cast<int>(dice_() % 100) >= rate) return kStarFailed;
    items->changeWorn(ctx, slotPos, [](Items::Instance& item) { ++item.stars; });
    return kStarDone;
}

// Moves the stars for ingots. The source piece stays in the bag without stars, and whatever
// passedStars held back is gone.
int Forging::passStars(PlayerContext& ctx, int slotPos, std::int64_t sourceId)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    const Items::Instance* target = items ? items->worn(slotPos) : nullptr;
    const Items::Instance* source = items ? items->bagItem(sourceId) : nullptr;
    if (!wallet || !target || !source || target->stars != 0) return kPassRefused;
    const int stars = passedStars(target->quality, *source);
    if (stars <= 0) return kPassRefused;
    // Payment comes before both changes, so a player short of ingots keeps both pieces untouched.
    if (!wallet->spend(ctx, Wallet::Ingot, passIngots(stars))) return kPassIngotsShort;
    items->changeBag(ctx, sourceId, [](Items::Instance& item) { item.stars = 0; });
    // The count was worked out before the source was cleared and is captured by value, so clearing
    // it first does no harm.
    items->changeWorn(ctx, slotPos, [stars](Items::Instance& item) { item.stars = stars; });
    return kPassDone;
}

} // namespace devserver
