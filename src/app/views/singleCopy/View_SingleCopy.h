#pragma once
// The solo copies: the controller of the server's module 20 (requests, the chapter
// configurations in the shared cache, the player's progress, the lock rules), the panel
// with its chapter list and detail page, and the fight-result dialog. The module is
// loaded again at each opening from the in-game screen; its load hook drops the
// controller, so the progress model starts empty.
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv
struct RewardItem;
struct RewardPopupButton;

class View_SingleCopy;

class SingleCopy_Controller : public engine::Node {
public:
    static constexpr const char* kConfKey = "singleCopy_conf";

    static SingleCopy_Controller* getInstance();
    static bool hasInstance();
    static void releaseInstance();

    void addNotifyWidget(View_SingleCopy* view);
    void removeNotifyWidget(View_SingleCopy* view);

    void postMsg_query_baseInfo();
    void postMsg_query_lastMainCopyID();
    void postMsg_query_mainCopyInfo(int idx);
    static void postMsg_query_entryCopy(long long copyid);
    static void postMsg_query_entryBatchCopy(long long copyid, int times);
    static void postMsg_query_openBox(int phaseidx, int idx);
    static void postMsg_exitCopy();
    static void postMsg_hotPoint();

    // The cached configuration of chapter idx; null when absent.
    static const nlohmann::json* chapterConf(int idx);
    // The chapter's copyinfos entry of that copy; null when none.
    static const nlohmann::json* copyEntry(const nlohmann::json& chapter, long long copyid);
    // The cached chapter indexes, 1 upward; a gap ends them.
    static std::vector<int> cachedChapters();

    const nlohmann::json* getUserMainCopyInfo(int idx) const;
    const nlohmann::json* getUserSubCopyInfo(int idx, long long copyid) const;
    bool hasCopyRecords(int idx) const;
    // (configuration entry, progress record) of the copy; none when either is missing.
    std::optional<std::pair<nlohmann::json, nlohmann::json>> getCopyInfoBySubCopyID(long long copyid) const;
    bool isLockMainCopy(int idx) const;
    bool isLockSubCopy(int idx, long long copyid) const;
    bool isLockSubCopyBySubCopyID(long long copyid) const;
    int getCurMainCopyID() const { return _curMainCopyID; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SingleCopy_Controller"; }

private:
    struct ChapterProgress {
        nlohmann::json mainCopy;
        std::map<long long, nlohmann::json> subCopy;
    };
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);
    void handle(int funcID, const nlohmann::json& data);

    std::map<int, ChapterProgress> copyInfo_;
    int _curMainCopyID = 0;
    engine::RefPtr<View_SingleCopy> _notifyWidget;
};

class View_SingleCopy : public engine::Layer {
public:
    static constexpr const char* kLayout = "singleCopy/SC_Dialog";
    static constexpr const char* kMainItemLayout = "singleCopy/SC_Item_MainCopy";
    static constexpr const char* kSubItemLayout = "singleCopy/SC_Item_SubCopy";
    static constexpr const char* kBoxLayout = "Animation/singleCopy/SC_Box";
    static constexpr const char* kFrameSheet = "ui_singleCopy.plist";
    static constexpr const char* kBoxSheet = "image/ui/Animation/danrenfuben/ui_animation_danrenfuben_faguang";
    static constexpr float kStripHeight = 310;
    static constexpr float kStripRest = 2;
    static constexpr float kStripSpeed = 2048; // px a second
    static constexpr int kMaxPhysical = 120;

    static engine::RefPtr<View_SingleCopy> create(std::optional<long long> copyid = std::nullopt);
    bool init() override;

    std::optional<long long> willOpenFrameID;

    // Observer of the controller.
    void createItem_mainCopy_baseinfo();
    void doAction_autoOpen(int idx);
    void onRefresh_mainCopy_info(int idx);
    void onRefresh_subCopy_info_inMainCopy(int phaseidx, long long copyid);
    void onRefresh_subCopy_info(long long copyid, bool force = false);
    void doAction_showHotPoint(const nlohmann::json& list);
    void doAction_showBoxItems(const std::vector<RewardItem>& items, const RewardPopupButton& button);

    void doAction_switchPanel(int page);
    void open_mainCopy(int n, bool animate);
    void doAction_HitSubCopyPanel(engine::ui::Widget* item);
    void doAction_HitBox(int k, int i);
    static void updateLockInfo(engine::Node* item, bool locked);
    static void onRefresh_subCopy(engine::Node* item, const nlohmann::json& entry, const nlohmann::json& record);

    // The list's items and the strip of chapter k (null when absent), for tests and the tour.
    engine::ui::ListView* chapterList() const { return list_; }
    engine::ui::Widget* strip(int k) const;
    bool isAnimating() const { return animating_; }
    // The copy the detail page shows (0 for none).
    long long shownCopy() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_SingleCopy"; }

private:
    void setUp();
    void wirePages();
    void wireDetail();
    void buildBoxes();
    void close();
    void createItem_SubCopy(engine::ui::Widget* strip);
    void tapStrip(engine::ui::Widget* strip);
    void updateAni_mainCopy_openOrClose(float dt);
    void startAnimation();
    void showPhysical(long long points);
    void onIntValue(int id, tolv::MsgObject* msg);

    SingleCopy_Controller* _ctrl = nullptr;
    engine::ui::Text* physicalLab = nullptr;
    engine::RefPtr<engine::ui::Widget> _model_item_MainCopy, _model_item_SubCopy;
    engine::ui::Widget* _widget_mainCopy = nullptr;
    engine::ui::Widget* _widget_subCopy = nullptr;
    engine::ui::Widget* _widget_mainCopy_open = nullptr;
    bool _firt_openMainCopy = false;
    engine::Node* dlg_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    std::map<int, engine::Size> stripSize_; // full size by chapter
    std::map<int, engine::RefPtr<engine::Timeline>> boxAnimations_;
    bool animating_ = false;
    bool built_ = false;
};

class Dialog_SingleCopy : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "singleCopy/SC_Dialog_finish";
    static constexpr const char* kStarLayout = "Animation/danrenfuben/danrenfuben_xinxin";
    static constexpr const char* kBurstLayout = "Animation/choujiang_fangsheguang/choujiang_baodian";
    static constexpr const char* kGlowLayout = "Animation/beijingfangsheguang/beijingfangsheguang";
    static constexpr int kAutoExitSeconds = 5;

    static engine::RefPtr<Dialog_SingleCopy> create();
    bool init() override;
    // Nothing outside the game (no UI root).
    void show(const nlohmann::json& result);
    const nlohmann::json& getResult() const { return result_; }
    int autoExitCountDownTime() const { return autoExitCountDownTime_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Dialog_SingleCopy"; }

private:
    void starStep();
    void giftStep();
    void revealGift(std::size_t i);
    void countDown();
    void exitAction();
    void close();

    nlohmann::json result_;
    engine::Node* content_ = nullptr;
    engine::RefPtr<engine::Timeline> open_;
    std::vector<engine::ui::Widget*> cells_;
    int autoExitCountDownTime_ = kAutoExitSeconds;
    bool counting_ = false;
};
