#pragma once
// The arena history: the player's recent fights, newest first, each with its age, who
// fought whom (the other player's name a link to the action menu), the outcome and
// what became of the player's rank.
#include "src/app/FunctionIDs.h"
#include "src/app/views/Arena/ArenaListView.h"

#include <optional>
#include <string>
#include <string_view>

class ArenaHistoryView : public ArenaListView {
public:
    static constexpr const char* kLayout = "csb/Arena/ArenaHistoryView.csb";
    static constexpr float kRowWidth = 560, kRowHeight = 30;
    inline static const std::vector<std::string> kNameActions{"gc", "sl", "jhy"};

    // One record read: "seconds+challenger+defender+result+before+after".
    struct Record {
        long long seconds = 0;
        std::string challenger, defender;
        bool won = false;
        long long before = 0, after = 0;
    };
    // None for a record of fewer than six fields or with a number that is not one.
    static std::optional<Record> parse(std::string_view text);

    // What a row says, part by part.
    struct Row {
        std::string icon;    // the rank-change frame
        std::string age;     // "…前，"
        std::string lead;    // before the name
        std::string name;    // the link: the other side of the fight, as shown
        std::string target;  // that side's name as the server wrote it, for the menu
        std::string trail;   // after the name
        std::string outcome; // "成功，" or "失败，"
        std::string rank;
    };
    static Row describe(const Record& record, const std::string& ownName);

    ArenaHistoryView() : ArenaListView(kLayout, "ListView_ArenaHistory", PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_HISTORY) {}
    static engine::RefPtr<ArenaHistoryView> create();
    bool init() override;
    std::string typeName() const override { return "ArenaHistoryView"; }

    void addHistoryInfo(const Record& record);

protected:
    void onReply(const std::string& text, const nlohmann::json& data) override;
};
