#pragma once
// Tab 7 of the social panel: the player's recent deaths at other players' hands, newest
// first, each with the killer, how long ago, a reminder of the protection settings and
// what the player dropped. The list is rebuilt from every reply of the server's history.
//
// The history text: records joined by "|" (oldest first), each "age+killer+loot" with
// the age in seconds; the loot "id:count:quality&" per item, or empty.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class ListView;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class HatredRecordView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/HatredHistoryView.csb";
    static constexpr const char* kRowLayout = "csb/FriendRelated/singleHatred.csb";
    // Records and loot pieces read of one reply at most; the rest is dropped with a log line.
    static constexpr std::size_t kMaxRecords = 1000;
    static constexpr std::size_t kMaxLoot = 100;

    struct Loot {
        int itemID = 0;
        long long count = 0;
        int quality = 0; // clamped to 0..5
    };
    struct Record {
        long long seconds = 0;
        std::string killer;
        std::vector<Loot> loot;
    };
    // The records newest first; malformed records and pieces are left out.
    static std::vector<Record> parseHistory(std::string_view history);
    // "59秒前", "1分钟前", "2小时前", "1天前".
    static std::string ageText(long long seconds);
    // The loot line's runs as text: "你爆落了" and each known item "name*count" joined by
    // "," and ended by "。"; an empty text when no item is known.
    static std::string lootText(const std::vector<Loot>& loot);

    static engine::RefPtr<HatredRecordView> create();
    bool init() override;

    engine::ui::ListView* list() const { return list_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HatredRecordView"; }

private:
    void build();
    void showHistory(std::string_view history);
    void addRow(const Record& record);
    void onJson(tolv::MsgObject* msg);

    bool built_ = false;
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::ui::ListView* list_ = nullptr;
};
