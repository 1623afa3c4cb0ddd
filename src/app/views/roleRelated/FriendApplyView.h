#pragma once
// Tab 2 of the social panel: the players who asked to become friends, in the order the
// requests came, each with agree and refuse, two buttons answering all at once, and the
// friend counter.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class FriendApplyView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/FriendApplyView.csb";
    static constexpr const char* kRowLayout = "csb/FriendRelated/SingleFriend.csb";
    // Rows kept at most; a longer list is cut with a log line.
    static constexpr std::size_t kMaxRows = 1000;

    static engine::RefPtr<FriendApplyView> create();
    bool init() override;

    // The listed askers, in row order.
    const std::vector<std::string>& askers() const { return askers_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "FriendApplyView"; }

private:
    void build();
    void addRow(const std::string& name);
    void removeRow(const std::string& name);
    void answer(const std::string& name, int op);
    void answerAll(int op);
    void setButtons();
    void setCounter();
    void onFriendOp(tolv::MsgObject* msg);

    bool built_ = false;
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::Text* counter_ = nullptr;
    engine::ui::Widget* allAgree_ = nullptr;
    engine::ui::Widget* allRefuse_ = nullptr;
    std::vector<std::string> askers_;
};
