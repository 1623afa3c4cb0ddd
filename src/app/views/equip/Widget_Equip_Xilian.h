#pragma once
// Tab 4 of the forging window: the random ability lines of a worn piece (not the wing).
// The server tells how many lines the piece holds, the abilities and ranges its slot
// can get and the prices; a line is refined at random (gold: kind and value rolled) or
// directed (ingots: the kind kept), an empty line only at random. The result waits on
// the server until it is kept into its line or dropped; meanwhile nothing else is refined.
#include "src/app/views/equip/EquipTab.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv
class Widget_ResPlusList;

class Widget_Equip_Xilian : public EquipTab {
public:
    static constexpr const char* kLayout = "csb/xilian/equip_action_xilian.csb";
    static constexpr const char* kCellLayout = "equipItem.csb";
    static constexpr const char* kCatalogueRow = "csb/xilian/shuxingtiao_1.csb";
    static constexpr const char* kLineLayout = "csb/xilian/shuxingtiao_2.csb";
    static constexpr const char* kRefineAnimation = "csb/Animation/xilian/xilian_01.csb";
    static constexpr const char* kKeepAnimation = "csb/Animation/xilian/xilian_02.csb";
    static constexpr float kLineWidth = 220, kLineHeight = 31;
    static constexpr int kAnimationTag = 100;

    static engine::RefPtr<Widget_Equip_Xilian> create();
    bool init() override;

    // The label of an ability line; empty for an id the tab never shows.
    static std::string abilityLabel(int abilityId);
    // A value as the tab shows it: hundredths of a per cent for the two damage ratios,
    // "lower ~ value" when the lower bound is not 0, " MAX" when asked.
    static std::string valueText(int abilityId, long long value, long long lower, bool atMax);
    // The catalogue's colour index of a raw value (1 without a matching range).
    static int getTextColorId(int abilityId, long long raw);
    // Whether the value is the catalogue's highest for the ability.
    static bool isCatalogueMax(int abilityId, long long value);
    // Where the k-th catalogue entry stands (from 1): column from 0, row from 1, in columns of three.
    static std::pair<int, int> cataloguePlace(int k);

    void onRecv_JsonMsg(int funcID, const nlohmann::json& data);
    void callBackFunc(int slot);
    void showEquipDetailInfo(const nlohmann::json& reply);
    void showXilianResult(const nlohmann::json& reply);
    void isShowXiLianBtn(bool refineShown);
    void isSelectedAbility(int line);
    void isRandomXilian(bool random);
    void showNeedMoneyInfo(bool gold);
    void tipsOFGiveUp();
    void onTapLine(int line);

    int selectedSlot() const { return _selSlot; }
    int sourceAbility() const { return _srcAbilityID; }
    int refineType() const { return _createType; }
    int chosenLine() const { return _chosenLine; }
    bool hasPending() const { return _pending.is_object(); }
    const nlohmann::json& pending() const { return _pending; }
    bool resultAtMax() const { return _resultAtMax; }
    std::size_t lineCount() const { return _lines.size(); }
    engine::Node* uiLayout() const { return _uiLayout; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Equip_Xilian"; }

private:
    struct Line {
        engine::Node* node = nullptr;
        int targID = 0;
    };
    void build();
    void query();
    void sendSlot(int funcID);
    void buildCatalogue(const nlohmann::json& list);
    void buildLines(int count, const tolv::ItemInfo& item);
    // A line or result line, cloned from the template loaded once per opening.
    engine::RefPtr<engine::Node> newLine();
    void appendLine(int abilityId, long long value, std::optional<long long> lower);
    void markChosenLine();
    void setLinesTouchable(bool touchable);
    void showResultLine(const nlohmann::json& result);
    void drawLine(engine::Node* line, const nlohmann::json& result);
    void onKept();
    void onDropped();
    void applyTickedMode();
    const tolv::ItemInfo* selectedItem() const;
    engine::Node* child(const char* name) const;

    // Reset on exit.
    int _selSlot = -1;
    int _srcAbilityID = 0;
    int _createType = 0;
    bool _resultAtMax = false;
    int _chosenLine = 0;
    nlohmann::json _pending;
    std::vector<Line> _lines;
    bool _keepPlaying = false;

    long long needGoldNum = 0, needYBNum = 0;
    std::vector<int> _slots; // the slot of each equipment row, by row index from 0
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<engine::Node> lineTemplate_;
    engine::RefPtr<Widget_ResPlusList> _resPlusList;
};
