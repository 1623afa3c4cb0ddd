#pragma once
// The item brief by item id: the read-only item tip of an item the client holds no
// instance of. The record comes from the caller, from the run-long cache, or from one
// request to the server per item id; with comparison the tip of the item worn in the
// same slot stands beside it.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv
class BagItemInfoView;

class ServerItemInfoView : public engine::Layer {
public:
    static constexpr float kCompareOffset = 300;
    static constexpr float kCompareShift = 150;

    // Nothing for item id 0 without a record; else a new brief on the UI root's top-most
    // layer. The id is a number or its decimal text.
    static void showServerItemInfoView(const nlohmann::json& itemID, bool compareWithMainPlayer,
                                       tolv::ItemInfo* itemRecord = nullptr);
    static engine::RefPtr<ServerItemInfoView> create(const nlohmann::json& itemID, bool compareWithMainPlayer,
                                                     tolv::ItemInfo* itemRecord);
    bool init() override { return Layer::init(); }
    bool init(const nlohmann::json& itemID, bool compareWithMainPlayer, tolv::ItemInfo* itemRecord);

    // The cache key of an id: its decimal text ("" for what is neither a whole number nor text).
    static std::string cacheKey(const nlohmann::json& itemID);
    static tolv::ItemInfo* cachedRecord(const nlohmann::json& itemID);
    static std::size_t cacheSize();
    // Empties the run-long cache (a fresh process in tests).
    static void clearCache();

    const nlohmann::json& getItemID() const { return itemID_; }
    bool isCompareWithMainPlayer() const { return isCompareWithMainPlayer_; }
    tolv::ItemInfo* getItemInfo() const { return itemInfo_.get(); }
    BagItemInfoView* getTip() const { return tip_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ServerItemInfoView"; }

private:
    void onItemInfo(tolv::MsgObject* msg);
    void showRecord();
    void close();

    nlohmann::json itemID_;
    bool isCompareWithMainPlayer_ = false;
    engine::RefPtr<tolv::ItemInfo> itemInfo_;
    BagItemInfoView* tip_ = nullptr; // a child
    engine::RefPtr<engine::Ref> touchListener_;
    bool closing_ = false;
};
