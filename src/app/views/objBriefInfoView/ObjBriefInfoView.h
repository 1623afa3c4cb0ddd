#pragma once
// The target card: the object the player selected in the world, with its name, its HP
// share and an avatar; a player's card has a button that opens the player-action menu.
// It follows the object's HP and hides when the object disappears.
#include "engine/scene/Scene.h"

#include <string>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Button;
class LoadingBar;
class Text;
} // namespace engine::ui

class ObjBriefInfoView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/SelectedPlayer.csb";
    static constexpr float kScale = 0.7f;
    static constexpr int kFriendColor = 32;
    static constexpr const char* kMonsterAvatar = "common_monster_avatar.png";

    static engine::RefPtr<ObjBriefInfoView> create();
    bool init() override;

    void setObjInfo(int objID, const std::string& name, const std::string& masterName, int sex, int job, int curHP,
                    int maxHP, int type, bool isFriend);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // The name as the card shows it for that kind of object.
    static std::string displayName(int type, const std::string& name, const std::string& masterName);
    // The avatar frame for the kind, job and sex.
    static std::string avatarFrame(int type, int job, int sex);
    // The HP text and the bar's percent; both 0 is "???" and a full bar.
    static std::pair<std::string, float> hpShare(int curHP, int maxHP);

    int getObjID() const { return objID; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ObjBriefInfoView"; }

private:
    void redraw();
    void redrawHP();
    void onHPMessage(tolv::MsgObject* msg);
    void onDisappear(tolv::MsgObject* msg);

    int objID = 0;
    std::string name;
    std::string masterName;
    int sex = 1;
    int job = 1;
    int curHP = 100;
    int maxHP = 100;
    int type = 36;
    bool isFriend = false;

    engine::RefPtr<engine::Node> layout_;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::ui::Text* hpText_ = nullptr;
    engine::ui::Text* nameText_ = nullptr;
    engine::Node* avatarHolder_ = nullptr;
    engine::ui::Button* actionButton_ = nullptr;
};
