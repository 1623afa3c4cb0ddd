#pragma once
// The hero panel: the three onboard slots, and beside them either one hero's
// details on four tabs or the grid of hero cards (the handbook of every card, or
// the chooser of recruited cards for an empty slot). Which of the three shows is
// told by the visibility of its nodes. The panel redraws from the server's hero
// messages after the core has applied them; none of its requests waits.
#include "engine/scene/Scene.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class CheckBox;
class ListView;
class PageView;
class ScrollView;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class HeroAbility;
class HeroMagicList;
class HeroTrainingInfo;
class HeroManager;
class MainPlayerModel;
class MsgObject;
} // namespace tolv
class HeroCardView;
class HeroMagicListCellView;

class HeroView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroView.csb";
    static constexpr const char* kSelectionFrame = "csb/Animation/yingxiongxuanzhongkuan/yingxiongxuanzhongkuan.csb";
    static constexpr int kSelectionTag = 100;
    // Grid of the card side.
    static constexpr int kColumns = 4;
    static constexpr float kLeft = 30, kColumnStep = 180, kRowHeight = 250;

    static engine::RefPtr<HeroView> create(std::optional<int> frameID = std::nullopt);
    bool init() override;

    // Anything in the hero system that wants the player's attention.
    static bool hasNew();
    // Onboard slots open at the player's level, 0 to 3.
    static int getOpenedHeroSlotCnt();
    static int openedSlotCntAt(int level);
    // Some card not yet recruited could be recruited from the bag.
    static bool isHaveHeroCanRecruit();
    // Lower left corner of card i (from 1) in a grid of content height h.
    static engine::Vec2 cardPosition(int i, float h);
    // Upgrade modes of the level tab's two buttons.
    static constexpr int oneLevelUpgrade = 0, quickLevelUpgrade = 1;
    static constexpr const char* kLevelCapTip = "英雄等级不可超过主号等级！";
    // The cloth of a hero without a dress: 8000 male, 9000 female.
    static int clothID(int showDress, int sex);
    static constexpr int kMagicTab = 2;
    // A trained value pair (high 0: max HP alone) and the label of an attack pair.
    struct TrainedPair {
        int low = 0, high = 0;
        const char* label = "";
    };
    // The job's attack pair, AC, MAC and max HP.
    static std::array<TrainedPair, 4> trainedPairs(int job);
    static bool trainedPairAtTop(const tolv::HeroTrainingInfo& t, const TrainedPair& pair);
    // "+ 3~5(MAX)", "- 2~4", "+ 50"...: the sign follows the low change.
    static std::string trainResultText(const tolv::HeroTrainingInfo& t, const TrainedPair& pair);
    static constexpr const char* kTrainMaterialTip =
        "培养所需将魂数量不足（将魂可分解英雄魂石获得），是否前往获取英雄魂石？";
    static constexpr const char* kAbandonTopTip = "当前结果有极品属性存在，是否确定放弃当前培养结果？";
    static constexpr const char* kResetTip =
        "重置后培养次数将置为最大值，但先前培养所加属性会被清除且所消耗道具不再返还。\n\n是否确定重置？";
    // The hero slot (12..16) of an item race; 0 for a race no hero wears.
    static int heroSlotOfRace(int race);
    // Rule B: a learned skill of the hero can take a level from the bag's items.
    static bool skillCanUpgrade(const tolv::HeroAbility& a, const tolv::HeroMagicList& magics,
                                const tolv::MainPlayerModel& p);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HeroView"; }

    enum class Mode { details, handbook, chooser };
    Mode mode() const;
    int selectedHeroID() const { return selectedHero_; }

private:
    struct Slot {
        engine::Node* node = nullptr;
        engine::ui::Widget* button = nullptr;
        int slotNum = 0;
        int heroID = 0; // 0: no hero
        bool open = false;
    };

    void build();
    void listen();
    void close();
    void setMode(Mode mode);
    void selectTab(int tab);
    void onTab(int tab);
    void showHeroDetails(int heroID);

    // Card side.
    void setupSlots();
    void updateOnboardHeroCardSlotDisplay();
    void updateOnboardHeroCardSlotRedDotDisplay();
    void putSelectionFrame(int slotIndex);
    void onHeroCardSlotButtonClicked(int slotIndex);
    void resetJobFilter();
    int filterJob() const;
    void onJobCheckBoxClicked(int index);
    void onHeroPictorialHandbookClicked();
    void showHeroPictorialHandbook(int jobID);
    void showRecruitedHeroCards(int jobID);
    void fillGrid(int jobID, bool handbook);
    void updateCollectionTexts();
    void updateBonusText();
    void updateHandbookDot();

    // Hero info area and the level tab.
    void updateHeroAvatarInfo();
    void updateHeroLevelInfo();
    void updateHeroExpInfo();
    void updateHeroHPMP();
    void updateHeroReliveCountDownTime();
    void onHeroUpgradeButtonClicked(int upgradeMode);
    void onHeroOperateButtonClicked();
    void closeOperateMenu();
    bool levelTabShown() const;
    const tolv::HeroAbility* selectedAbility() const;

    // The skills tab.
    bool magicTabShown() const;
    void updateHeroMagicInfo();
    void updateMagicRedDotDisplay();
    void onHeroMagicListViewCellClicked();
    void onHeroMagicAdd(tolv::MsgObject* msg);
    void onHeroMagicStatusChanged(tolv::MsgObject* msg);
    void passAbilityToMagicTab();

    // The bag tab and the hero slots.
    bool bagTabShown() const;
    void initHeroBag();
    void showHeroBag();
    void drawBagCell(int index);
    void updateHeroBagInfo();
    void onHeroBagPrevPageButtonClicked();
    void onHeroBagNextPageButtonClicked();
    void onHeroBagPageViewEvent();
    void onHeroBagTidyUpButtonClicked();
    void onHeroBagItemClicked(int index);
    void onHeroEquipButtonClicked(int pos);
    void drawHeroEquipSlot(int pos);
    void updateHeroEquipSlots();
    void hookHeroEquipButtons();
    void onHeroBagItemChanged(tolv::MsgObject* msg);
    void onHeroEquipMessage(int id, tolv::MsgObject* msg);

    // The training tab.
    bool trainTabShown() const;
    void updateHeroTrainInfo();
    void buildHeroTrain();
    void sendHeroTrain(int operCode);
    void onHeroTrainButtonClicked(int operCode);
    void onHeroTrainingInfo();

    void onHeroCardsInfo();
    void onHeroCardUpdate();
    void onHeroAbility(tolv::MsgObject* msg);
    void onMainPlayerBagItemChanged();
    void onIntValueChanged(tolv::MsgObject* msg);
    void onHeroOnboard(tolv::MsgObject* msg);
    void onHeroRest();

    std::optional<int> nFrameID;
    // Held: the player goes at the end of a stay, and the panel may still hear a message after.
    engine::RefPtr<tolv::HeroManager> heroManager;
    int selectedHero_ = 0;
    int curChooseHeroOnboardIndex = 1;
    bool isHeroBagInited = false;

    engine::Node* layout_ = nullptr;
    engine::Node* detailNode_ = nullptr;
    engine::Node* cardDisplay_ = nullptr;
    engine::Node* handbookText_ = nullptr;
    engine::Node* chooseTip_ = nullptr;
    engine::Node* magicUpgradeNode = nullptr;
    engine::Node* noHeroInfo_ = nullptr;
    engine::Node* heroInfo_ = nullptr;
    engine::ui::Widget* handbookButton_ = nullptr;
    engine::Node* levelTab_ = nullptr;
    engine::ui::Widget* upgradeButtons_[2] = {};
    engine::ui::Widget* operateButton_ = nullptr;
    engine::RefPtr<engine::Node> operateMenu_;
    engine::ui::ScrollView* grid_ = nullptr;
    std::array<Slot, 3> slots_{};
    std::array<engine::ui::CheckBox*, 4> tabBoxes_{};
    std::array<engine::Node*, 4> tabNodes_{};
    std::array<engine::ui::CheckBox*, 4> jobBoxes_{};
    std::vector<engine::RefPtr<HeroCardView>> heroCardViewTable;
    engine::ui::ListView* magicList_ = nullptr;
    int magicListHeroID_ = 0; // the hero the skill list was built for
    std::vector<engine::RefPtr<HeroMagicListCellView>> magicInfoCellViewVec;
    engine::Node* trainRoot_ = nullptr; // the training layout's Panel_Root, once built
    struct BagTab {
        engine::Node* root = nullptr; // the layout's inner Node_HeroBagInfo
        engine::ui::PageView* pages = nullptr;
        engine::ui::Widget* prev = nullptr;
        engine::ui::Widget* next = nullptr;
        engine::Node* indicator = nullptr;
        std::vector<engine::ui::Widget*> cells; // position order
        std::vector<engine::Node*> marks;       // one per page
    } bag_;
};
