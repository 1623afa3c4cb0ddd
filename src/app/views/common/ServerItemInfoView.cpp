/*
 * Shows a read-only tip for an item known by its id or by a record the caller hands over.
 * showServerItemInfoView checks the id and hangs a new view on the UI root; on entering, the view
 * looks at the caller's record, then at the cache, and otherwise asks the server. The reply lands
 * in onItemInfo, which fills the cache and goes on to showRecord if the id is the view's own. View
 * and tip end together: a touch, the GOTO_MAINSCENE notice or the tip's own exit all lead to
 * close.
 */
#include "src/app/views/common/ServerItemInfoView.h"

#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/ViewHosts.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include <map>

using engine::RefPtr;

namespace {
// Kept for the whole run: a module reload (a new login) does not empty it.
std::map<std::string, RefPtr<tolv::ItemInfo>>& cache()
{
    // Built at the first call, so the map is ready whichever static object is set up first.
    static std::map<std::string, RefPtr<tolv::ItemInfo>> records;
    return records;
}
const ModuleRegistry::Registrar kModule("app/views/common/ServerItemInfoView", [] {});

constexpr int kTopMostViewZOrder = 200;

// The slot the race compares with; the pairs take the left slot when it is worn.
std::optional<int> compareSlot(int race, const tolv::MainPlayerModel* player)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    const auto worn = [player](int slot) { return player->getEquipInfoWithPos(slot) != nullptr; };
    // When neither slot of the pair is worn, the right one is returned all the same; showRecord
    // then finds nothing there and shows the tip alone.
    if (race == ITEM_RACE_ARMRING) return worn(EQUIPPOS_L_ARMRING) ? EQUIPPOS_L_ARMRING : EQUIPPOS_R_ARMRING;
    if (race == ITEM_RACE_RING) return worn(EQUIPPOS_L_RING) ? EQUIPPOS_L_RING : EQUIPPOS_R_RING;
    // Without a slot showRecord leaves the comparison out, even when the caller asked for it.
    if (race == ITEM_RACE_WING) return std::nullopt;
    return BagItemInfoView::singleSlotOfRace(race);
}
} // namespace

// The number 5012 and the text "5012" give the same key, so both forms of an id find one record.
std::string ServerItemInfoView::cacheKey(const nlohmann::json& itemID)
{
    if (itemID.is_number_integer()) return std::to_string(itemID.get<long long>());
    if (itemID.is_string()) return itemID.get<std::string>();
    return "";
}

// The cache keeps ownership. The pointer can dangle after clearCache or after a newer reply for
// the same id replaces the entry, so whoever keeps it needs a RefPtr of its own, as itemInfo_ is.
tolv::ItemInfo* ServerItemInfoView::cachedRecord(const nlohmann::json& itemID)
{
    auto it = cache().find(cacheKey(itemID));
    return it == cache().end() ? nullptr : it->second.get();
}

std::size_t ServerItemInfoView::cacheSize()
{
    return cache().size();
}

void ServerItemInfoView::clearCache()
{
    cache().clear();
}

void ServerItemInfoView::showServerItemInfoView(const nlohmann::json& itemID, bool compareWithMainPlayer,
                                                tolv::ItemInfo* itemRecord)
{
    const std::string key = cacheKey(itemID);
    // With a record the id may be anything, since onEnter looks at the record first and then sends
    // no request.
    if (!itemRecord && (key.empty() || key == "0")) return;
    engine::Node* ui = ViewHosts::uiRoot();
    if (!ui) return;
    ui->addChild(create(itemID, compareWithMainPlayer, itemRecord).get(), kTopMostViewZOrder);
}

RefPtr<ServerItemInfoView> ServerItemInfoView::create(const nlohmann::json& itemID, bool compareWithMainPlayer,
                                                      tolv::ItemInfo* itemRecord)
{
    return engine::createNode<ServerItemInfoView>(itemID, compareWithMainPlayer, itemRecord);
}

bool ServerItemInfoView::init(const nlohmann::json& itemID, bool compareWithMainPlayer, tolv::ItemInfo* itemRecord)
{
    if (!Layer::init()) return false;
    setName("ServerItemInfoView");
    itemID_ = itemID;
    isCompareWithMainPlayer_ = compareWithMainPlayer;
    itemInfo_ = itemRecord;
    return true;
}

void ServerItemInfoView::onEnter()
{
    Layer::onEnter();
    // Made once per view, so entering again does not add a second listener.
    if (!touchListener_) {
        // Takes nothing: the first touch that reaches the brief closes it and goes on below.
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch&) {
            close();
            return false;
        };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                                   this);
        touchListener_ = listener;
    }
    // Registered before the request below goes out, so that the reply finds its listener. This
    // callback and the observer's hold a bare this, which is why onExit must remove both.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this,
                                                      [this](int, tolv::MsgObject* m) { onItemInfo(m); });
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (tip_) return;
    if (itemInfo_) {
        showRecord();
    } else if (tolv::ItemInfo* cached = cachedRecord(itemID_)) {
        itemInfo_ = cached;
        showRecord();
    } else {
        const std::string key = cacheKey(itemID_);
        int id = 0;
        // stoi throws for text that does not start with a number and for values beyond int, such
        // as "3000000000" where int has 32 bits. Nothing is sent then, and the view stays without
        // a tip until it is closed.
        try {
            id = std::stoi(key);
        } catch (...) {
            engine::logWarn("ServerItemInfoView: the item id '", key, "' is not a number");
            return;
        }
        auto request = tolv::CM_ReqItemInfo::create();
        request->setItemID(id);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ITEMINFO, request.get());
    }
}

void ServerItemInfoView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
    // A record from the caller is dropped here too, so a view that enters again starts over from
    // the cache by its id.
    itemInfo_ = nullptr;
}

void ServerItemInfoView::close()
{
    // Several triggers can ask for the close; the flag lets the first through and also tells the
    // tip's exit callback that the view is already going. It is not reset, so a closed view is not
    // shown again.
    if (closing_) return;
    closing_ = true;
    // The parent may hold the last reference; this one keeps the view alive until the method is
    // done.
    RefPtr<engine::Node> keep(this);
    removeFromParent();
}

void ServerItemInfoView::onItemInfo(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RespItemInfo>(msg);
    if (!reply) return;
    RefPtr<tolv::ItemInfo> record = tolv::ItemInfo::createFromRecord(reply->getItem());
    if (!record) return;
    // Every reply is kept; the gem dialog asks for records too, so a brief shows only its own.
    cache()[std::to_string(record->getItemID())] = record;
    // With a tip already up, a further reply for the same id renews the cache entry but leaves the
    // tip as it is.
    if (tip_ || cacheKey(itemID_) != std::to_string(record->getItemID())) return;
    itemInfo_ = record;
    showRecord();
}

void ServerItemInfoView::showRecord()
{
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    // Without a main player there is no level, career or sex to build the tip with, so none is
    // shown.
    if (!player || !itemInfo_) return;
    auto tip = BagItemInfoView::create(itemInfo_.get(), player->getLevel(), player->getCareer(), player->getSex());
    tip->setIsButtonVisible(false);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The tip lays out over the whole screen; its position moves its picture.
    tip->setPosition(0, 0);
    if (isCompareWithMainPlayer_)
        if (auto slot = compareSlot(itemInfo_->getRace(), player))
            if (tolv::EquipInfo* worn = player->getEquipInfoWithPos(*slot)) {
                auto equipTip =
                    EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(), player->getSex());
                equipTip->setTakeOffButtonVisible(false);
                equipTip->setIsTouchEnabled(false);
                // The worn item's tip is a child of the new one, so its offset adds to the
                // parent's: the new tip moves to 150 and the worn one to 150 - 300 = -150, which
                // spreads the pair evenly about the middle.
                equipTip->setPosition(-kCompareOffset, 0);
                tip->addChild(equipTip.get());
                tip->setPosition(kCompareShift, 0);
            }
    (void)visible;
    (void)origin;
    tip_ = tip.get();
    // The brief goes with its tip.
    tip->setOnExitCallback([this] {
        tip_ = nullptr;
        // If close is already running, the tip leaves as part of it and nothing more is due.
        // Otherwise the close waits for the scheduler, so the view is not removed in the middle of
        // its child's exit.
        if (!closing_) scheduleOnce([this](float) { close(); }, 0, "close");
    });
    addChild(tip.get());
}
