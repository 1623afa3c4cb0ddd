#pragma once
// The auction model: a node of the main scene root from SM_ENTERGAME to exit game. It
// sends the seven trading requests, turns the eight trading replies into plain records
// for its notify widgets (the auction panel), and keeps the unseen marks behind the
// auction red dots of the in-game screen.
#include "engine/scene/Scene.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class ItemInfo;
class MsgObject;
class NetMsgObject;
class ConsignTrading;
} // namespace tolv

// One entry of a search or own-list reply, as the panel shows it.
struct TradingRecord {
    long long auctionID = 0;
    std::string playerName; // the other party
    long long price = 0;
    engine::RefPtr<tolv::ItemInfo> equip; // none when the entry has no item
    long long count = 1;
    long long leaveTime = 0; // the trading status (all kinds but history)
    long long dealTime = 0;  // history only
    int action = 0;          // history only: 1 bought, 0 sold
};

// What the model tells the panel.
class Auction_NotifyWidget {
public:
    virtual ~Auction_NotifyWidget() = default;
    virtual void onQueryResult(const std::vector<TradingRecord>& records) = 0;
    virtual void onNotifyMsg(int kind, const std::vector<TradingRecord>& records) = 0;
    // The result code for modes 1 to 5; the gold fee for mode 6 (dealIdx then carries
    // the ingot tax); the update code 1 to 4 for mode 7.
    virtual void onAction(int mode, long long code, long long dealIdx) = 0;
};

class Model_Auction : public engine::Layer {
public:
    static constexpr int GetMyTradingMode_ToOther = 1;
    static constexpr int GetMyTradingMode_ToMe = 2;
    static constexpr int GetMyTradingMode_History = 3;
    static constexpr int DealTradingMode_Submit = 1;
    static constexpr int DealTradingMode_Buy = 2;
    static constexpr int DealTradingMode_Refuse = 3;
    static constexpr int DealTradingMode_Cancel = 4;
    static constexpr int DealTradingMode_Gain = 5;
    static constexpr int DealTradingMode_SubmitQuery = 6;
    static constexpr int DealTradingMode_Update = 7;
    // Trading statuses that are not a remaining time.
    static constexpr int kStatusExpired = 0, kStatusSold = -2, kStatusRefused = -5;
    // A reply's entries beyond this are dropped with a log line (the requests ask for 100).
    static constexpr size_t kMaxEntries = 100;

    // Created on the first call and held.
    static Model_Auction* getInstance();
    // When it exists: released and forgotten (the root takes it out of its children first).
    static void releaseInstance();
    static bool hasInstance();

    // --- requests
    void onQueryTradings(const std::string& key, int job, int sex, int race, int subRace);
    void onQueryTradings_keyword(const std::string& key);
    void onQueryTradings_race(int race, int subRace);
    void onGetMyTrading(int kind = GetMyTradingMode_ToOther);
    void onBuyAuction(long long dealIdx);
    void onRefuseAuction(const std::vector<long long>& deals);
    void onCancelAuction(const std::vector<long long>& deals);
    void onGainAuction(const std::vector<long long>& deals);
    void onSellProps(long long recogID, long long count, long long price, const std::string& buyerName,
                     bool isQuery);

    // --- notify widgets: a node that is an Auction_NotifyWidget, held while registered
    void addNotifyWidget(engine::Node* widget);
    void removeNotifyWidget(engine::Node* widget);

    // Red dots: 3 an unseen event of my listings, 4 an unseen offer to me.
    bool hasNew(int kind) const;

    // --- the rules, apart from the messages
    // Own listings: refused, sold and expired first (ascending), then the open ones,
    // longest remaining time first.
    static void sortMyListings(std::vector<TradingRecord>& records);
    // One record per entry, the other party chosen by the list kind (0 for a search).
    static std::vector<TradingRecord> toRecords(const std::vector<tolv::ConsignTrading>& entries, int kind,
                                                const std::string& myName);
    // The marks of a map: deal index to 0 unseen, 1 seen; none before its first write.
    const std::optional<std::map<long long, int>>& marksToOther() const { return toOther_; }
    const std::optional<std::map<long long, int>>& marksToMe() const { return toMe_; }

    ~Model_Auction() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Auction"; }

private:
    void send(int msgID, const tolv::NetMsgObject& request);
    void sendDealList(int msgID, const std::vector<long long>& deals);
    void onSearchReply(tolv::MsgObject* msg);
    void onOwnReply(tolv::MsgObject* msg);
    void onResult(int msgID, tolv::MsgObject* msg);
    void onUpdate(tolv::MsgObject* msg);
    void applyUpdate(int code, long long dealIdx);
    void markAllSeen(std::optional<std::map<long long, int>>& marks, int panelID);
    template <class Fn> void notify(Fn fn);

    std::optional<std::map<long long, int>> toOther_; // _auctionList_toOther
    std::optional<std::map<long long, int>> toMe_;    // _auctionList_toMe
    bool bInit_auctionList_toOther = false;
    bool bInit_auctionList_toMe = false;
    // The latest reply of each kind: search, my listings, offers to me, history.
    std::array<engine::RefPtr<tolv::MsgObject>, 4> replies_;
    std::vector<engine::RefPtr<engine::Node>> widgets_;
    std::vector<int> listened_;
};
