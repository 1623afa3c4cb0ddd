#pragma once
// The tip of one item instance: name, needs, durability and strength, the three ability
// sections, the suit and the description, with the actions the tip type allows (wear,
// use or batch use, split, drop or destroy, decompose, gem merge, storage, take out).
// The layout is built when the tip enters the stage; an action closes it.
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
}

// Anything that says what is worn in a slot (the main player, another player's list).
using EquipHolder = std::function<const tolv::ItemInfo*(int slot)>;

// The suit list of a tip: the suit panel with its pieces, then the tier texts; none
// when the suit table has no such suit. The holder defaults to the main player.
engine::RefPtr<engine::ui::ListView> showSuitInfo(int suitID, const EquipHolder& holder = nullptr);

// Appends the three tier texts for the worn count to the list as rich-text rows of the
// width; returns their total height.
float numActPropDesc(int wornCount, const std::vector<std::string>& active, const std::vector<std::string>& inactive,
                     engine::ui::ListView* list, float width = 272);

class BagItemInfoView : public engine::Layer {
public:
    enum TipType { normal_type = 1, hero_type = 2, storage_type = 3, decompose_type = 4 };

    // What a caller hands in; the tip type decides which fields are taken.
    struct Callbacks {
        std::function<void()> drop;    // hero
        std::function<void()> use;     // hero
        std::string useText;           // hero
        std::function<void()> storage; // storage
        std::string storageText;       // storage
        std::function<void()> out;     // decompose
    };

    static constexpr const char* kLayout = "csb/ItemInfo.csb";
    static constexpr const char* kBatchUseLayout = "csb/roleBag/batchUseItem.csb";
    static constexpr const char* kSplitLayout = "csb/roleBag/splitItem.csb";
    static constexpr const char* kSuitLayout = "csb/suit/suit.csb";
    static constexpr float kWidth = 300;
    static constexpr float kStartHeight = 145;
    static constexpr float kRowHeight = 24;
    static constexpr float kMaxHeight = 610;
    static constexpr int kBatchUseCap = 99;

    // Which pair slot the next armring or ring goes to; true at start, for the whole run.
    static bool equipArmringFlag;
    // The merge button's composition window lives on a floor above the tip: game entry
    // installs how it opens (nothing opens before).
    static void installOpenCompose(std::function<void(tolv::ItemInfo*)> open);
    static bool equipRingFlag;

    static engine::RefPtr<BagItemInfoView> create(tolv::ItemInfo* item, int playerLev, int playerJob, int playerSex,
                                                  int type = normal_type, Callbacks callbacks = {});
    bool init() override { return Layer::init(); }
    bool init(tolv::ItemInfo* item, int playerLev, int playerJob, int playerSex, int type, Callbacks callbacks);

    void setIsButtonVisible(bool visible);
    // Closes the tip and the equipment tip that the UI root shows beside it.
    void removeBagAndEquipItemInfoView();

    int getType() const { return type_; }
    float getTipHeight() const { return height_; }
    tolv::ItemInfo* getItem() const { return bagItemInfo_.get(); }
    // The number the batch-use or split view shows; 0 while neither is open.
    int getChosenNumber() const { return chosen_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "BagItemInfoView"; }

    // --- the rules, apart from the widgets

    // value/100 with up to 14 significant digits, no trailing zeros, then "%".
    static std::string percentText(long long stored);
    // The lines of one section, in table order, from the section's value of each ability id.
    static std::vector<std::string> abilityLines(const std::function<long long(int abilityID)>& value);
    // Every row of the table before the skip rule: label, value and, for a range, its maximum.
    struct AbilityRow {
        std::string label, value;
        std::optional<std::string> max;
    };
    static std::vector<AbilityRow> abilityRows(const std::function<long long(int abilityID)>& value);
    // False for a row with nothing to show: a zero ("0" or "0%") alone or with a zero maximum.
    static bool isShownRow(const std::string& value, const std::optional<std::string>& max);

    struct HeightInput {
        bool durability = false;
        bool strength = false;
        int baseLines = 0;
        int soulLines = 0;
        int soulLevel = 0;
        int randomLines = 0;
        bool description = false;
        std::optional<float> suitListHeight; // none: no suit section
    };
    struct HeightResult {
        float height = 0;
        float suitTop = 0;                   // below the top edge, where the suit list starts
        std::optional<float> suitViewHeight; // the list's shown height (cut at the room left)
    };
    static HeightResult tipHeight(const HeightInput& in);

    // The pair slot for one more armring or ring: left when empty, else right when
    // empty, else by the toggle, which flips.
    static int pairSlot(bool leftWorn, bool rightWorn, bool& toggle, int left, int right);
    // The slot the race is worn in (one-slot races only); none for the pairs and the rest.
    static std::optional<int> singleSlotOfRace(int race);

    // Batch use: 1..min(count, 99). Split: 1..count - 1.
    static int batchUseAdd(int number, int count);
    static int batchUseMax(int number, int count);
    static int splitStep(int number, int count, int step);

    // A confirmation is asked unless the day record is today's; always from quality 4.
    static bool needsConfirmation(int quality, const std::string& dayRecord, const std::string& today);

private:
    void buildTip();
    void setupButtons();
    tolv::ItemInfo* bagCheck() const;

    void onUse();
    void onDrop();
    void onDecompose();
    void onMerge();
    void itemBatchUse(tolv::ItemInfo* item, int count);
    void shwoSplitView(tolv::ItemInfo* item, int count);
    engine::Node* replaceLayout(const char* layoutName);
    void showNumber();

    engine::RefPtr<tolv::ItemInfo> bagItemInfo_;
    int playerLev_ = 0;
    int playerJob_ = 0;
    int playerSex_ = 0;
    int type_ = normal_type;
    Callbacks callbacks_;
    bool isButtonVisible_ = true;
    int recogID_ = 0;
    float height_ = 0;
    int chosen_ = 0;
    int chosenCount_ = 0;
    bool built_ = false;

    engine::RefPtr<engine::Node> layout_;
    engine::RefPtr<engine::Ref> touchListener_;
    std::vector<engine::Node*> buttons_; // the seven, as found
};
