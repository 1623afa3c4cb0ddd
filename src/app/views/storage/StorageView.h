#pragma once
// The storage panel: the bag and the storage side by side as pages of 25 cells; a tapped
// item is deposited or taken out, locked storage cells show what opens them (a level, a
// VIP level or yuanbao), and either side can be tidied. Opened by a server window.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::ui {
class PageView;
class Widget;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv

class StorageView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/storage/storageView.csb";
    static constexpr const char* kFrameLayout = "csb/Animation/beibaokuang/beibaokuang.csb";
    static constexpr int kCellsPerPage = 25;
    static constexpr float kDotSpacing = 30;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kIconTag = 2;
    static constexpr int kHighlightTag = 100;
    static constexpr float kCompareX = -300;

    enum class Unlock { none, level, vip, yuanbao };
    struct CellBackground {
        Unlock kind = Unlock::none;
        int lv = 0; // the level or VIP level of a level or VIP cell
    };

    static engine::RefPtr<StorageView> create();
    bool init() override;

    // --- the rules, apart from the widgets

    static int pageCount(int maxCapacity)
    {
        return maxCapacity > 0 ? (maxCapacity + kCellsPerPage - 1) / kCellsPerPage : 0;
    }
    // The centre of a cell in its page, by position.
    static engine::Vec2 cellCenter(int pos);
    // Dot j of pages dots around x0.
    static float dotX(float x0, int pages, int j)
    {
        return x0 - (pages - 1) / 2.0f * kDotSpacing + j * kDotSpacing;
    }
    // The storage backgrounds from position 0 up to the maximum: open, level, VIP, yuanbao.
    // Entries without integer Lv and Num count as absent.
    static std::vector<CellBackground> storageBackgrounds(int capacity, int maximum, int playerLevel,
                                                          int vipLevel, int levelExtendMaxNum,
                                                          const nlohmann::json& levelExtend,
                                                          int vipExtendMaxNum,
                                                          const nlohmann::json& vipExtend);
    // The text a level or VIP cell shows; "" for the others.
    static std::string unlockText(const CellBackground& bg);

    // The cell of a position of either side; none outside it.
    engine::ui::Widget* getBagCell(int pos) const;
    engine::ui::Widget* getStorageCell(int pos) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "StorageView"; }

private:
    struct Side {
        engine::ui::PageView* pageView = nullptr;
        int pageCnt = 0;
        std::vector<engine::ui::Widget*> cells;
        std::vector<engine::Vec2> indicatorPos;
        engine::Node* indicatorImage = nullptr;
        engine::ui::Widget* prevButton = nullptr;
        engine::ui::Widget* nextButton = nullptr;
        std::vector<Unlock> unlock; // by position
    };

    void close();
    void buildSide(Side& side, bool bag, const char* pageView, const char* indicator, const char* prev,
                   const char* next, const char* tidy, int maximum);
    void updatePageMarks(Side& side);
    void updateBagPageCapacity();
    void updateStoragePageCapacity();
    void setBackground(Side& side, int pos, const CellBackground& bg, bool padlock);
    void updateBagItems();
    void updateStorageItems();
    void setItem(engine::ui::Widget* cell, tolv::ItemInfo* item);
    void moveHighlight(Side& side, engine::ui::Widget* cell);
    void onBagItemClicked(int pos);
    void onStorageItemClicked(int pos);
    void showItemTip(tolv::ItemInfo* item, bool deposit);
    void askStoragePurchase();
    void tidyBag();

    void onIntValueChanged(int id, tolv::MsgObject* msg);
    void onBagItemUpdate(int id, tolv::MsgObject* msg);
    void onBagItemAdd(int id, tolv::MsgObject* msg);
    void onBagItemDel(int id, tolv::MsgObject* msg);
    void onStorageItemUpdate(int id, tolv::MsgObject* msg);
    void onStorageItemAdd(int id, tolv::MsgObject* msg);
    void onStorageItemDel(int id, tolv::MsgObject* msg);
    void onOverLapItemEnd(int id, tolv::MsgObject* msg);
    void onCellMessage(bool bag, tolv::MsgObject* msg, bool remove);

    engine::RefPtr<engine::Node> layout_;
    Side bag_;
    Side storage_;
    engine::RefPtr<engine::Node> itemTip_;
    bool built_ = false;
};
