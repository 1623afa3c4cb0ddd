/*
 * Keeps one shared auction model that sends trading requests and turns the server's replies into
 * TradingRecord lists for registered widgets. Replies come in through listeners set up in init,
 * are capped, converted and passed on by notify, and list replies are then kept in replies_.
 * Alongside this, toMe_ and toOther_ map deal ids to 0 for unseen or 1 for seen; own-list replies
 * and update messages change these marks, and hasNew reads them. Changes to the marks go through
 * applyUpdate or markAllSeen, which also call the scene hook for the panel concerned.
 */
#include "src/app/views/auction/Model_Auction.h"

#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/common/SceneRootHooks.h"

#include <algorithm>
#include <functional>

using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/auction/Model_Auction", [] {});

// The reference sits in a function-local static, so it is constructed on first use and does not
// depend on the initialisation order of other files.
engine::RefPtr<Model_Auction>& held()
{
    static engine::RefPtr<Model_Auction> instance;
    return instance;
}

// The reply cache's slots.
enum Slot { SearchSlot, ToOtherSlot, ToMeSlot, HistorySlot };

// Gives an empty name when there is no main player, so callers need no null check.
std::string myName()
{
    const tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    return player ? player->getName() : std::string();
}

// The entries of a reply, at most kMaxEntries.
std::vector<tolv::ConsignTrading> capped(const std::vector<tolv::ConsignTrading>& entries, const char* what)
{
    // A list of exactly kMaxEntries passes whole; a longer one is cut at the end and logged.
    // Either way the caller gets its own copy.
    if (entries.size() <= Model_Auction::kMaxEntries) return entries;
    engine::logWarn("Model_Auction: ", what, " with ", entries.size(), " entries; the first ",
                    Model_Auction::kMaxEntries, " are kept");
    return {entries.begin(), entries.begin() + Model_Auction::kMaxEntries};
}
} // namespace

Model_Auction* Model_Auction::getInstance()
{
    // Created on demand, so a call after releaseInstance makes a fresh model with no marks. Use
    // hasInstance to ask without creating one.
    if (!held()) held() = engine::createNode<Model_Auction>();
    return held().get();
}

void Model_Auction::releaseInstance()
{
    // Gives up only the reference held here; the model lives on while something else still refers
    // to it.
    held().reset();
}

bool Model_Auction::hasInstance()
{
    return held().get() != nullptr;
}

bool Model_Auction::init()
{
    if (!Layer::init()) return false;
    auto* center = tolv::MsgCenter::getInstance();
    const auto listen = [&](int id, std::function<void(tolv::MsgObject*)> handler) {
        // The handler is captured by value because it is called long after init has returned. Each
        // id is also noted in listened_, the list from which onExit or the destructor unregisters.
        center->addNetMsgListener(id, this, [handler](int, tolv::MsgObject* msg) { handler(msg); });
        listened_.push_back(id);
    };
    listen(NetMsgID::SM_ACK_SEARCH_TRADING, [this](tolv::MsgObject* m) { onSearchReply(m); });
    listen(NetMsgID::SM_ACK_QUERY_OWN_TRADING, [this](tolv::MsgObject* m) { onOwnReply(m); });
    for (int id :
         {NetMsgID::SM_ACK_SUBMIT_TRADING, NetMsgID::SM_ACK_ACCEPT_TRADING, NetMsgID::SM_ACK_REFUSE_TRADING,
          NetMsgID::SM_ACK_CANCEL_TRADING, NetMsgID::SM_ACK_FETCH_TRADING})
        listen(id, [this, id](tolv::MsgObject* m) { onResult(id, m); });
    listen(NetMsgID::SM_ACK_UPDATE_TRADING, [this](tolv::MsgObject* m) { onUpdate(m); });
    return true;
}

Model_Auction::~Model_Auction()
{
    // A model released without having been in the scene still has its listeners.
    if (listened_.empty()) return;
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : listened_) center->removeNetMsgListener(id, this);
}

// Starts with an empty reply cache and asks for both current lists; the history is not requested
// here.
void Model_Auction::onEnter()
{
    Layer::onEnter();
    for (auto& reply : replies_) reply.reset();
    onGetMyTrading(GetMyTradingMode_ToOther);
    onGetMyTrading(GetMyTradingMode_ToMe);
}

void Model_Auction::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : listened_) center->removeNetMsgListener(id, this);
    // An empty list tells the destructor that nothing is left to unregister.
    listened_.clear();
    for (auto& reply : replies_) reply.reset();
    Layer::onExit();
}

// --- requests

void Model_Auction::send(int msgID, const tolv::NetMsgObject& request)
{
    tolv::NetManager::getInstance()->sendMsgToGameServer(msgID, &request);
}

void Model_Auction::onQueryTradings(const std::string& key, int job, int sex, int race, int subRace)
{
    auto request = tolv::CM_SearchTrading::create();
    request->setNeedJob(job);
    request->setNeedSex(sex);
    request->setItemRace(race);
    request->setItemSubRace(subRace);
    request->setNeedMinLv(0);
    request->setNeedMaxLv(100);
    request->setSearchKey(key);
    request->setStartLine(1);
    // Asks for as many lines as capped will keep, so a reply that respects the request is not cut.
    request->setLineCount(static_cast<long long>(kMaxEntries));
    request->setSort(0);
    send(NetMsgID::CM_SEARCH_TRADING, *request);
}

void Model_Auction::onQueryTradings_keyword(const std::string& key)
{
    onQueryTradings(key, 0, 0, 0, 0);
}

void Model_Auction::onQueryTradings_race(int race, int subRace)
{
    onQueryTradings("", 0, 0, race, subRace);
}

// The kind asked for is not remembered: onOwnReply reads it from the reply, so several queries can
// be under way at once.
void Model_Auction::onGetMyTrading(int kind)
{
    auto request = tolv::CM_QueryOwnTrading::create();
    request->setQueryType(kind);
    send(NetMsgID::CM_QUERY_OWN_TRADING, *request);
}

// The outcome comes back through onResult as DealTradingMode_Buy.
void Model_Auction::onBuyAuction(long long dealIdx)
{
    auto request = tolv::CM_AcceptTrading::create();
    request->setDealIdx(dealIdx);
    send(NetMsgID::CM_ACCEPT_TRADING, *request);
}

// Packs several deals into one request: deals 7 and 9 become two entries in a single message.
// msgID must be the refuse, cancel or fetch id, as anything but the first two is built as a fetch.
void Model_Auction::sendDealList(int msgID, const std::vector<long long>& deals)
{
    // With no deals nothing is sent, so no onAction follows either.
    if (deals.empty()) return;
    std::vector<tolv::DealIdxInfo> list;
    for (long long deal : deals) {
        tolv::DealIdxInfo info;
        info.setDealIdx(deal);
        list.push_back(info);
    }
    RefPtr<tolv::NetMsgObject> request;
    if (msgID == NetMsgID::CM_REFUSE_TRADING) {
        auto m = tolv::CM_RefuseTrading::create();
        m->setDealIdxVec(std::move(list));
        request = m;
    } else if (msgID == NetMsgID::CM_CANCEL_TRADING) {
        auto m = tolv::CM_CancelTrading::create();
        m->setDealIdxVec(std::move(list));
        request = m;
    } else {
        auto m = tolv::CM_FetchTrading::create();
        m->setDealIdxVec(std::move(list));
        request = m;
    }
    send(msgID, *request);
}

void Model_Auction::onRefuseAuction(const std::vector<long long>& deals)
{
    sendDealList(NetMsgID::CM_REFUSE_TRADING, deals);
}

void Model_Auction::onCancelAuction(const std::vector<long long>& deals)
{
    sendDealList(NetMsgID::CM_CANCEL_TRADING, deals);
}

void Model_Auction::onGainAuction(const std::vector<long long>& deals)
{
    sendDealList(NetMsgID::CM_FETCH_TRADING, deals);
}

// The same message serves for a price query and a real submission, told apart by the operation
// code: 1 asks, 0 submits. onResult splits the replies by that code again.
void Model_Auction::onSellProps(long long recogID, long long count, long long price,
                                const std::string& buyerName, bool isQuery)
{
    auto request = tolv::CM_SubmitTrading::create();
    request->setSellPrice(price);
    request->setSellCount(count);
    request->setItemRecogID(recogID);
    request->setBuyerName(buyerName);
    request->setOperCode(isQuery ? 1 : 0);
    send(NetMsgID::CM_SUBMIT_TRADING, *request);
}

// --- notify widgets

void Model_Auction::addNotifyWidget(engine::Node* widget)
{
    // Nodes that do not implement Auction_NotifyWidget are ignored, and one already registered is
    // not added twice, so it is told once per event.
    if (!dynamic_cast<Auction_NotifyWidget*>(widget)) return;
    for (const auto& w : widgets_)
        if (w.get() == widget) return;
    // The list holds a reference, so a registered widget stays alive until removeNotifyWidget is
    // called for it.
    widgets_.emplace_back(widget);
}

void Model_Auction::removeNotifyWidget(engine::Node* widget)
{
    std::erase_if(widgets_, [widget](const RefPtr<engine::Node>& w) { return w.get() == widget; });
}

template <class Fn> void Model_Auction::notify(Fn fn)
{
    // A widget may leave while it is told: tell a copy of the list.
    const auto widgets = widgets_;
    for (const auto& w : widgets)
        if (auto* target = dynamic_cast<Auction_NotifyWidget*>(w.get())) fn(*target);
}

// --- replies

std::vector<TradingRecord> Model_Auction::toRecords(const std::vector<tolv::ConsignTrading>& entries,
                                                    int kind, const std::string& me)
{
    std::vector<TradingRecord> records;
    records.reserve(entries.size());
    for (const tolv::ConsignTrading& entry : entries) {
        TradingRecord r;
        r.auctionID = entry.getDealIdx();
        r.price = entry.getYbPrice();
        // An entry with item id 0 leaves equip and count at their defaults, so readers must allow
        // for a record without an item.
        if (entry.getItem().getItemID() != 0) {
            r.equip = tolv::ItemInfo::createFromRecord(entry.getItem());
            r.count = r.equip->getPileCount();
        }
        if (kind == GetMyTradingMode_History) {
            // The name shown is always the other party's. If the player is the buyer, action is 1
            // and the seller is named; otherwise action is 0 and the buyer is named.
            r.action = entry.getBuyerName() == me ? 1 : 0;
            r.playerName = r.action == 1 ? entry.getSellerName() : entry.getBuyerName();
            r.dealTime = entry.getDealTime();
        } else {
            r.playerName = kind == GetMyTradingMode_ToOther ? entry.getBuyerName() : entry.getSellerName();
            // leaveTime holds the trading status, which sortMyListings treats as finished at 0 or
            // below and as still running above 0.
            r.leaveTime = entry.getTradingStatus();
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Finished listings come first in ascending order, then running ones in descending order: 300, -1,
// 50, 0, -2 becomes -2, -1, 0, 300, 50. Equal values keep the server's order.
void Model_Auction::sortMyListings(std::vector<TradingRecord>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const TradingRecord& a, const TradingRecord& b) {
        const bool aDone = a.leaveTime <= 0, bDone = b.leaveTime <= 0;
        if (aDone != bDone) return aDone;
        return aDone ? a.leaveTime < b.leaveTime : a.leaveTime > b.leaveTime;
    });
}

void Model_Auction::onSearchReply(tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckSearchTrading*>(msg);
    if (!reply) return;
    const auto records = toRecords(capped(reply->getConsignTradingList(), "a search reply"), 0, myName());
    notify([&](Auction_NotifyWidget& w) { w.onQueryResult(records); });
    replies_[SearchSlot] = msg;
}

void Model_Auction::onOwnReply(tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckQueryOwnTrading*>(msg);
    if (!reply) return;
    const long long kind = reply->getPackParam();
    // Must precede the use of kind as an index into replies_ below, since the value comes straight
    // from the message.
    if (kind < GetMyTradingMode_ToOther || kind > GetMyTradingMode_History) {
        engine::logWarn("Model_Auction: an own-list reply of unknown kind ", kind, " is dropped");
        return;
    }
    auto records = toRecords(capped(reply->getConsignTradingList(), "an own-list reply"),
                             static_cast<int>(kind), myName());
    if (kind == GetMyTradingMode_ToOther) sortMyListings(records);
    notify([&](Auction_NotifyWidget& w) { w.onNotifyMsg(static_cast<int>(kind), records); });
    // The kind doubles as the cache slot, so the GetMyTradingMode values and the Slot enum have to
    // stay in step.
    replies_[kind] = msg;

    if (kind == GetMyTradingMode_ToOther) {
        // The first reply marks sold listings as unseen, so sales made before this model existed
        // are announced. Each later reply marks everything in toOther_ as seen instead.
        if (!bInit_auctionList_toOther) {
            bInit_auctionList_toOther = true;
            for (const auto& r : records)
                if (r.leaveTime == kStatusSold) applyUpdate(2, r.auctionID);
        } else {
            markAllSeen(toOther_, PanelID::AuctionPanel_ToOther);
        }
    } else if (kind == GetMyTradingMode_ToMe) {
        if (!bInit_auctionList_toMe) {
            bInit_auctionList_toMe = true;
            // Offers still running count as new on the first reply; finished ones get no mark.
            for (const auto& r : records)
                if (r.leaveTime > 0) applyUpdate(1, r.auctionID);
        } else {
            markAllSeen(toMe_, PanelID::AuctionPanel_ToMe);
        }
    }
}

// Deals stay in the map with the value 1, so hasNew turns false without forgetting them. If no
// mark was ever made, the hook is not called.
void Model_Auction::markAllSeen(std::optional<std::map<long long, int>>& marks, int panelID)
{
    if (!marks) return;
    for (auto& [deal, seen] : *marks) seen = 1;
    SceneRootHooks::doAction_autoChangeModule(panelID);
}

void Model_Auction::onResult(int msgID, tolv::MsgObject* msg)
{
    if (msgID == NetMsgID::SM_ACK_SUBMIT_TRADING) {
        auto* reply = dynamic_cast<tolv::SM_AckSubmitTrading*>(msg);
        if (!reply) return;
        // A real submission is reported whatever its result code, so widgets can show a failure. A
        // query is passed on only when it succeeded.
        if (reply->getOperCode() == 0) {
            notify([&](Auction_NotifyWidget& w) {
                w.onAction(DealTradingMode_Submit, reply->getResultCode(), reply->getDealIdx());
            });
        } else if (reply->getOperCode() == 1 && reply->getResultCode() == 0) {
            notify([&](Auction_NotifyWidget& w) {
                // For a query the two values are the reply's parameters, not a result code and a
                // deal index, so a widget has to look at the mode first.
                w.onAction(DealTradingMode_SubmitQuery, reply->getParam1(), reply->getParam2());
            });
        }
        return;
    }
    // The four answers that carry a result code and a deal index.
    long long result = 0, dealIdx = 0;
    int mode = 0;
    // The type of the message, not msgID, selects the mode here; a message of any other type is
    // dropped.
    if (auto* r = dynamic_cast<tolv::SM_AckAcceptTrading*>(msg)) {
        mode = DealTradingMode_Buy, result = r->getResultCode(), dealIdx = r->getDealIdx();
    } else if (auto* r = dynamic_cast<tolv::SM_AckRefuseTrading*>(msg)) {
        mode = DealTradingMode_Refuse, result = r->getResultCode(), dealIdx = r->getDealIdx();
    } else if (auto* r = dynamic_cast<tolv::SM_AckCancelTrading*>(msg)) {
        mode = DealTradingMode_Cancel, result = r->getResultCode(), dealIdx = r->getDealIdx();
    } else if (auto* r = dynamic_cast<tolv::SM_AckFetchTrading*>(msg)) {
        mode = DealTradingMode_Gain, result = r->getResultCode(), dealIdx = r->getDealIdx();
    } else {
        return;
    }
    notify([&](Auction_NotifyWidget& w) { w.onAction(mode, result, dealIdx); });
}

void Model_Auction::onUpdate(tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckUpdateTrading*>(msg);
    if (!reply || reply->getResultCode() != 0) return;
    const long long code = reply->getOperCode();
    if (code < 1 || code > 4) return;
    // The marks are updated before the widgets are told, so a widget that calls hasNew from
    // onAction sees the new state.
    applyUpdate(static_cast<int>(code), reply->getDealIdx());
    notify([&](Auction_NotifyWidget& w) { w.onAction(DealTradingMode_Update, code, reply->getDealIdx()); });
}

// Odd codes concern toMe_ and even ones toOther_; 1 and 2 mark a deal as unseen, 3 and 4 remove
// it. Code 2 for deal 7 makes hasNew(3) true, and code 4 for deal 7 takes that mark away again.
void Model_Auction::applyUpdate(int code, long long dealIdx)
{
    const bool toMe = code == 1 || code == 3;
    auto& marks = toMe ? toMe_ : toOther_;
    if (code == 1 || code == 2) {
        // The map comes into being with the first mark; removing from a map that does not exist is
        // simply skipped, though the hook below still runs.
        if (!marks) marks.emplace();
        (*marks)[dealIdx] = 0;
    } else if (marks) {
        marks->erase(dealIdx);
    }
    SceneRootHooks::doAction_autoChangeModule(toMe ? PanelID::AuctionPanel_ToMe
                                                   : PanelID::AuctionPanel_ToOther);
}

bool Model_Auction::hasNew(int kind) const
{
    // Takes the plain numbers 3 for toOther_ and 4 for toMe_, not the GetMyTradingMode constants;
    // any other kind has nothing new.
    if (kind != 3 && kind != 4) return false;
    const auto& marks = kind == 3 ? toOther_ : toMe_;
    if (!marks) return false;
    return std::any_of(marks->begin(), marks->end(), [](const auto& mark) { return mark.second == 0; });
}
