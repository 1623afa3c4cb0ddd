#pragma once
// The gem composition dialog, opened from the item tip's merge button (which sends the
// query): the bag's pieces of the gem in up to five material cells, bound or unbound
// kind first, the product's preview, its gold fee and whether it will be bound. The
// confirm button composes; after each composition the dialog refills itself from the
// bag, and it closes itself two seconds after a fill that found too few pieces.
#include "engine/scene/Scene.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv
class BagItemInfoView;

class GemComposeView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/gem/gemCompose.csb";
    static constexpr const char* kHelpLayout = "Activity/Castle_dlg_desc.csb";
    static constexpr const char* kAnimation = "csb/Animation/baoshihecheng/baoshihecheng.csb";
    static constexpr int kMaxPieces = 5;
    static constexpr float kCloseDelay = 2.0f;
    static constexpr float kRefillDelay = 0.8f;

    static engine::RefPtr<GemComposeView> create(tolv::ItemInfo* bagItem);
    bool init() override { return Layer::init(); }
    bool init(tolv::ItemInfo* bagItem);

    // A read-only tip of an item record with the main player's level, career and sex.
    static engine::RefPtr<BagItemInfoView> createReadOnlyTip(tolv::ItemInfo* item);
    // The tip of a record over everything.
    static void checkItemInfo(tolv::ItemInfo* item);

    // 1 while a bound piece is among those shown: the product will be bound.
    static int isBinding;

    int getBindFlag() const { return bindFlag; }
    int getNeedNum() const { return needNum; }
    // The preview's own record of the product; null while none is shown.
    tolv::ItemInfo* getComposeItemInfo() const { return compose_itemInfo.get(); }
    // The material cell (1..5) or the product cell (0).
    engine::Node* cell(int i) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GemComposeView"; }

private:
    void build();
    void onJsonMsg(tolv::MsgObject* msg);
    void onItemInfo(tolv::MsgObject* msg);
    void showGemCompose();
    void onComposed(bool done, long long retcode);
    void showFee();
    void showHelp();
    void clearCells();
    void close();

    engine::RefPtr<tolv::ItemInfo> bagitemInfo;
    int itemID = 0;
    int iconID = 0;
    int destID = 0;
    long long needGoldNum = 0;
    int needNum = 0;
    bool hasQuery = false;
    int bindFlag = 0;
    engine::RefPtr<engine::Node> layout_;
    std::array<engine::Node*, kMaxPieces> node{};
    engine::Node* destNode = nullptr;
    engine::RefPtr<tolv::ItemInfo> compose_itemInfo;
    bool testUpdateCallBackEntry = false; // the close timer is pending
};
