#pragma once
// The star-inheritance dialog: the stars of a bag piece move onto a worn gold or red
// piece without stars. The player picks a source, the server prices it (stars taken,
// ingots, bonus), and the confirm, behind a once-a-day reminder, carries it out; the
// source stays in the bag without its stars. Opened from the star-up tab only.
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv

class StarInheritView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/starInherit/starInheritView.csb";

    static engine::RefPtr<StarInheritView> create(int equipPos, tolv::ItemInfo* itemInfo);
    using engine::Layer::init;
    bool init(int equipPos, tolv::ItemInfo* itemInfo);

    // Whether a bag piece may give its stars to a target of that quality.
    static bool isSource(int targetQuality, const tolv::ItemInfo& source);

    void onRecv_JsonMsg(int moduleID, int funcID, const nlohmann::json& data);
    void CallBackFunc(int row);
    void sendStarInheritInfoToServer();
    void onSure();
    void showStarInheritRemind();

    int selectedRow() const { return selected_; }
    std::size_t rowCount() const { return rows_.size(); }
    // True once the price of the selected row is in: only then does the confirm act.
    bool hasPrice() const { return priced_; }
    engine::Node* uiLayout() const { return layout_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "StarInheritView"; }

private:
    struct Row {
        long long id = 0;
        engine::RefPtr<tolv::ItemInfo> info;
        engine::Node* mark = nullptr;
    };
    void build();
    void close();
    void listViewAddCell(tolv::ItemInfo& item);

    int equipPos = 0;
    engine::RefPtr<tolv::ItemInfo> itemInfo;
    std::vector<Row> rows_;
    int selected_ = 1;
    bool priced_ = false;
    std::function<void()> confirm_;
    engine::Node* layout_ = nullptr;
    engine::RefPtr<engine::Node> rowTemplate_; // while the list is built
};
