#pragma once
// Character creation: the player chooses a career and a sex, types a name or draws a
// random one, and creates the character on the chosen game server. When the server's
// character list then holds the typed name, the game is entered with it through the
// loading screen.
#include "engine/scene/Scene.h"
#include "src/app/views/SharedWidgetHooks.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class CheckBox;
class EditBox;
} // namespace engine::ui

// The random-name lists of "res/data/config/name.json", by array position.
struct RandomNameLists {
    std::vector<std::string> familyName, maleName, femaleName;

    // Entries without all three texts are skipped; a missing or bad file gives empty lists.
    static RandomNameLists load(const std::string& file);
    bool empty() const { return familyName.empty(); }
    // Family name i directly followed by given name j of the sex's list; "" for empty lists.
    std::string draw(int sex) const;
};

class CreateRoles : public engine::Layer, public LoginStageScreen {
public:
    static constexpr const char* kLayout = "csb/CreateRole.csb";
    static constexpr const char* kNameFile = "res/data/config/name.json";
    static constexpr const char* kIllegalName = "角色名含有非法字符";
    static constexpr const char* kEmptyName = "角色名不能为空";
    static constexpr float kCreateLockSeconds = 1;
    static constexpr int kKeypadEnterCode = 35;

    static engine::RefPtr<CreateRoles> create(const std::optional<std::string>& charInfo,
                                              std::optional<int> serverID = std::nullopt,
                                              const std::string& serverName = {});
    bool init() override { return Layer::init(); }
    bool init(const std::optional<std::string>& charInfo, std::optional<int> serverID,
              const std::string& serverName);

    // The creation string: name, "/", career, "/", sex.
    static std::string CreateCharInfo(const std::string& name, int career, int sex);
    // The refusal text for a name, none when it may be sent. "#" and "/" separate the
    // character list string, so a name may hold neither.
    static std::optional<std::string> nameRefusal(const std::string& name);

    void stopBackGroundMusic() override;

    int getCareer() const { return career; }
    int getSex() const { return sex; }
    // The name field; none before the screen is built.
    engine::ui::EditBox* getNameField() const { return roleName; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "CreateRoles"; }

private:
    void bindLayout(engine::Node* layout);
    void chooseCareer(int k);
    void setCharSex(int s);
    void changeRoleIcon();
    void showRoleDes();
    void randomCharName(int forSex);
    void enterGame();
    void onCreateButton();
    void onCharInfo(const std::string& text);
    void backToSelectView();
    void selectBox(const std::array<engine::ui::CheckBox*, 3>& group, engine::ui::CheckBox* chosen);

    std::optional<std::string> charInfo;
    std::optional<int> serverID_;
    std::string serverName_;
    RandomNameLists names_;
    int career = 1;
    int sex = 1;
    int sexFlag = 1;
    engine::ui::EditBox* roleName = nullptr;
    engine::ui::Button* createButton_ = nullptr;         // "Button_1"
    engine::Node* figureNode_ = nullptr;                 // "Node_1"
    std::array<engine::ui::CheckBox*, 3> careerBoxes_{}; // "CheckBox_1".."CheckBox_3"
    std::array<engine::ui::CheckBox*, 3> sexBoxes_{};    // "CheckBox_4", "CheckBox_5" (the third unused)
    std::array<engine::Node*, 3> descriptions_{};        // "des_1".."des_3"
    std::array<engine::Node*, 3> flags_{};               // "flag_1".."flag_3"
    engine::RefPtr<engine::Ref> keyListener_;
    std::optional<std::string> sentName_; // the name of the last creation sent
};
