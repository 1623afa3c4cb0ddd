#pragma once
// Character selection: the account's characters on the chosen game server, at most two,
// one per slot. The player picks one, deletes one after a confirmation, goes to character
// creation, or enters the game with the picked one through the loading screen.
//
// It also owns the character list string of SM_DB_QUERYCHR_ACK and the animated role
// figure, which character creation uses too.
#include "engine/scene/Scene.h"
#include "src/app/views/SharedWidgetHooks.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
} // namespace engine::ui

// One character of the list string: its four "/"-separated fields, kept as texts.
struct CharRecord {
    std::string charName;
    std::string charLevel;
    std::string charCareer; // "1" warrior, "2" wizard, "3" taoist
    std::string charGender; // "1" male, "2" female
};

// The list string: the character records and the slot played last, joined by "#".
struct CharInfo {
    std::vector<CharRecord> characters;
    std::string lastIndex; // "0" or "1" as the server sends it; "" without one

    // An empty text is no character; the last element is always the index.
    static CharInfo parse(const std::string& text);
    bool hasCharacter(const std::string& name) const;
};

// The role figure's atlas for a career and sex ("image/ui/roleAction/roleAction1_2").
namespace RoleFigure {
inline constexpr int kFrames = 8;
inline constexpr float kFrameSeconds = 0.25f;
inline constexpr float kScale = 1.15f;
std::string atlasBase(int career, int sex);
// Drops the atlas's frames and texture (whether loaded or not).
void releaseAtlas(int career, int sex);
// Both screens: every career and sex.
void releaseAllAtlases();
} // namespace RoleFigure

// Centred on the visible screen, sized to it and laid out again; none when the layout is
// missing.
engine::RefPtr<engine::Node> addScreenLayout(engine::Node* parent, const std::string& layoutName);

// What both character screens do as they enter: the login screen leaves with its music
// stopped; the other character screen (by tag) leaves with the music going on; without one
// the character-screen music starts.
void takeOverLoginStage(int otherScreenTag);

// What the login screens do with the character list of their game login: selection for a
// list with characters, creation (without a list) for an empty one, on the scene root.
void showCharacterScreen(const std::string& charInfo, int serverID, const std::string& serverName);

// The floating notice of the character screens: a red line that rises to the top and goes.
void showFloatingNotice(engine::Node* screen, const std::string& text);

class SelectRoles : public engine::Layer, public LoginStageScreen {
public:
    static constexpr const char* kLayout = "csb/selectRole.csb";
    static constexpr const char* kMusic = "sound/103.mp3";
    static constexpr const char* kCreateButtonImage = "res/image/ui/SelectRoles/re0.png";
    static constexpr const char* kNoCharacterNotice = "请先创建角色";
    static constexpr int kSlots = 2;

    static engine::RefPtr<SelectRoles> create(const std::string& charInfo,
                                              std::optional<int> serverID = std::nullopt,
                                              const std::string& serverName = {});
    bool init() override { return Layer::init(); }
    bool init(const std::string& charInfo, std::optional<int> serverID, const std::string& serverName);

    // The creation screen goes back to this list, so it stands above it; the game entry
    // installs how the list builds it.
    using CreateRolesFactory = engine::RefPtr<engine::Node> (*)(const std::optional<std::string>& charInfo,
                                                                std::optional<int> serverID,
                                                                const std::string& serverName);
    static void installCreateRoles(CreateRolesFactory factory);

    // The animated figure of a character; none for a career or sex without an atlas.
    static engine::RefPtr<engine::Node> createRoleAction(int career, int sex);

    void stopBackGroundMusic() override;

    // The slot selected: 1 or 2, 0 once no character is left.
    int getOpIndex() const { return OpIndex; }
    // The newest list string (what creation is given).
    const std::string& getCurCharInfo() const { return curCharInfo; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SelectRoles"; }

private:
    struct Slot {
        engine::Node* panel = nullptr;        // "role_1" / "role_2"
        engine::Node* mark = nullptr;         // "seled"
        engine::ui::Text* name = nullptr;     // "Text_name"
        engine::ui::Text* level = nullptr;    // "Text_level"
        std::array<engine::Node*, 3> icons{}; // "icon_1".."icon_3"
        engine::Node* placeholder = nullptr;  // "role_4" for slot 1, "role_3" for slot 2
        engine::Node* figure = nullptr;       // roleBtn; none once deleted
        std::optional<CharRecord> record;     // none once deleted
    };

    void bindLayout(engine::Node* layout);
    void onCharInfo(const std::string& text);
    void fillSlots(const std::string& lastIndex);
    void showSlotCharacter(int slot);
    void selectSlot(int slot);
    void onSlotTapped(int slot);
    void onDelete();
    void deleteRole();
    void noSelectedRole();
    void enterGame();
    void jumpToCreateView();
    Slot& slot(int index) { return slots_[static_cast<std::size_t>(index - 1)]; }

    std::string curCharInfo;
    std::optional<int> serverID_;
    std::string serverName_;
    CharInfo charInfoTable;
    int totalRoleNum = 0;
    int OpIndex = 0;
    std::array<Slot, kSlots> slots_;
    std::array<engine::Node*, 3> descriptions_{}; // "des_1".."des_3"
    std::array<engine::Node*, 3> careerArt_{};    // "zhanke_7", "fake_6", "daoke_5"
    engine::Node* figures_ = nullptr;             // "Node_1"
    engine::Node* createRole = nullptr;
};
