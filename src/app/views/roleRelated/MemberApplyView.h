#pragma once
// Tab 4 of the social panel, for the chief and vice chiefs: the players asking to join
// the guild with name and level, agree or refuse one or all, and how full the guild is.
// The list follows the server by version; an unchanged one is the core's.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui
namespace tolv {
class GuildRecruitInfo;
class MsgObject;
} // namespace tolv

class MemberApplyView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/MemberApplyView.csb";
    static constexpr const char* kRowLayout = "csb/FriendRelated/SingleApplyCell.csb";

    static engine::RefPtr<MemberApplyView> create();
    bool init() override;

    // The listed applicants, in row order.
    const std::vector<std::string>& applicants() const { return applicants_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MemberApplyView"; }

private:
    void build();
    void showRecruitList(const std::vector<tolv::GuildRecruitInfo>& list);
    void showHeldList();
    void addRow(const tolv::GuildRecruitInfo& record);
    void removeRow(const std::string& name);
    void answer(const std::string& name, int op);
    void answerAll(int op);
    void showMemAgreeAndRefuseBtn();
    void onGuildOpResult(tolv::MsgObject* msg);

    bool built_ = false;
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::Text* count_ = nullptr;
    engine::ui::Widget* allAgree_ = nullptr;
    engine::ui::Widget* allRefuse_ = nullptr;
    std::vector<std::string> applicants_;
};
