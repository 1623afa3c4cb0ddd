/*
 * Builds the set of feature objects that serves one stay, in the order that decides how they share
 * the work. A client message or JSON call is offered down this list until one feature takes it, so
 * an earlier entry wins whatever two of them would both accept. Entry messages go out in the same
 * order, and PlayerContext::broadcast walks the list from front to back. A new feature needs both
 * its include and a place in the list, chosen with those three effects in mind.
 */
#include "devserver/Feature.h"
#include "devserver/features/Tasks.h"
#include "devserver/features/TurnTable.h"
#include "devserver/features/TreasureDraw.h"
#include "devserver/features/TitlesWings.h"
#include "devserver/features/Vip.h"
#include "devserver/features/Items.h"
#include "devserver/features/Gems.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/Meridians.h"
#include "devserver/features/Strength.h"
#include "devserver/features/Forging.h"
#include "devserver/features/HudEvents.h"
#include "devserver/features/RewardCentre.h"
#include "devserver/features/Liveness.h"
#include "devserver/features/OpenServer.h"
#include "devserver/features/MergeEvents.h"
#include "devserver/features/Welfare.h"
#include "devserver/features/GoldFortune.h"
#include "devserver/features/LevelGifts.h"
#include "devserver/features/Recharge.h"
#include "devserver/features/Skills.h"
#include "devserver/features/StorageKeeper.h"
#include "devserver/features/World.h"
#include "devserver/features/Activities.h"
#include "devserver/features/GameStore.h"
#include "devserver/features/MysteryShop.h"
#include "devserver/features/Auction.h"
#include "devserver/features/Chat.h"
#include "devserver/features/Teams.h"
#include "devserver/features/Heroes.h"
#include "devserver/features/GroupCopy.h"
#include "devserver/features/TreasureHunt.h"
#include "devserver/features/HeroLottery.h"
#include "devserver/features/Friends.h"
#include "devserver/features/SoloCopies.h"
#include "devserver/features/UnderGroundMine.h"
#include "devserver/features/GuildBoss.h"
#include "devserver/features/Guilds.h"
#include "devserver/features/Rankings.h"
#include "devserver/features/SpendRanking.h"
#include "devserver/features/Arena.h"
#include "devserver/features/CreditPoints.h"
#include "devserver/features/CreditShop.h"

namespace devserver {

// Each call makes fresh objects, so state kept in a feature's members belongs to one stay. Each
// class appears once: PlayerContext::feature returns the first match, so a second instance would
// get broadcasts but never be found by that lookup.
std::vector<std::unique_ptr<GameFeature>> makeFeatures()
{
    std::vector<std::unique_ptr<GameFeature>> features;
    // The vector owns the features through pointers to the heap. When it grows or is returned,
    // only the pointers move, so the address of a feature stays the same until the vector drops
    // it.
    features.push_back(std::make_unique<Wallet>());
    features.push_back(std::make_unique<Items>());
    features.push_back(std::make_unique<Gems>());
    features.push_back(std::make_unique<Meridians>());
    features.push_back(std::make_unique<Strength>());
    features.push_back(std::make_unique<TitlesWings>());
    features.push_back(std::make_unique<HudEvents>());
    features.push_back(std::make_unique<RewardCentre>());
    features.push_back(std::make_unique<Liveness>());
    features.push_back(std::make_unique<OpenServer>());
    features.push_back(std::make_unique<MergeEvents>());
    features.push_back(std::make_unique<Welfare>());
    features.push_back(std::make_unique<LevelGifts>());
    features.push_back(std::make_unique<GoldFortune>());
    features.push_back(std::make_unique<TurnTable>());
    features.push_back(std::make_unique<TreasureHunt>());
    features.push_back(std::make_unique<TreasureDraw>());
    features.push_back(std::make_unique<World>());
    features.push_back(std::make_unique<StorageKeeper>());
    features.push_back(std::make_unique<Tasks>());
    features.push_back(std::make_unique<Skills>());
    features.push_back(std::make_unique<Activities>());
    features.push_back(std::make_unique<GameStore>());
    features.push_back(std::make_unique<MysteryShop>());
    features.push_back(std::make_unique<Auction>());
    features.push_back(std::make_unique<Chat>());
    features.push_back(std::make_unique<Teams>());
    // Teams is already in the list here, so it hears a broadcast before GroupCopy does.
    features.push_back(std::make_unique<GroupCopy>());
    features.push_back(std::make_unique<Forging>());
    features.push_back(std::make_unique<Recharge>());
    features.push_back(std::make_unique<Vip>());
    features.push_back(std::make_unique<Heroes>());
    features.push_back(std::make_unique<HeroLottery>());
    features.push_back(std::make_unique<Friends>());
    features.push_back(std::make_unique<SoloCopies>());
    features.push_back(std::make_unique<UnderGroundMine>());
    features.push_back(std::make_unique<Guilds>());
    features.push_back(std::make_unique<GuildBoss>());
    features.push_back(std::make_unique<Rankings>());
    features.push_back(std::make_unique<SpendRanking>());
    // Placed ahead of Arena and CreditShop, so its entry messages precede theirs.
    features.push_back(std::make_unique<CreditPoints>());
    features.push_back(std::make_unique<Arena>());
    features.push_back(std::make_unique<CreditShop>());
    return features;
}

} // namespace devserver
