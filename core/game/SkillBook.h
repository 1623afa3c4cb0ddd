#pragma once
// The main player's skills: the learned skills, the nine shortcut slots of the skill
// wheel, cooldowns, auto fight and the heroes' anger. The main player holds one and
// forwards to it; server messages reach it through applyNetMessage before their
// listeners run.
#include "core/game/MagicData.h"
#include "engine/base/Ref.h"

#include <array>
#include <map>
#include <vector>

namespace tolv {

class MsgObject;
class MagicInfo;
class ShortCutInfo;

class SkillBook {
public:
    static constexpr int kShortCutCount = 9;
    // Learned skills kept at most; a longer list from the server is cut (logged).
    static constexpr std::size_t kMaxMagics = 256;
    // Seconds between two blows of auto fight.
    static constexpr float kAutoFightInterval = 1.f;
    // Cells within which a monster is fought without walking to it.
    static constexpr int kMeleeReach = 1;
    static constexpr int kSpellReach = 6;

    SkillBook() = default;
    ~SkillBook();
    SkillBook(const SkillBook&) = delete;
    SkillBook& operator=(const SkillBook&) = delete;

    // True when the message was one of the skill messages.
    bool applyNetMessage(int id, MsgObject* msg);

    MagicData* getMagicInfoWithID(int magicID) const;
    int getMagicInfoNum() const { return static_cast<int>(magics_.size()); }
    // In the server's order; none outside 0..getMagicInfoNum - 1.
    MagicData* getMagicInfoWithIndex(int index) const;
    // The table's name of a learned skill, "" otherwise.
    std::string getMagicName(int magicID) const;
    // Seconds of the skill's cooldown still to run; 0 when it is ready.
    float getMagicLeftCDTime(int magicID) const;

    // Slot 1..9; 0 for an empty slot or another index.
    int getMagicIDWithShortCutIndex(int index) const;
    // Posts LM_MAGIC_SHORTCUT_UPDATE when the slot's content changes.
    void setShortCut(int index, int magicID);
    // Sends the nine slots (CM_SHORTCUT_UPDATE).
    void saveShortCut() const;

    // Slot 0: a normal attack (CM_HIT); 1..9: the slot's skill (CM_SPELL, or a switch).
    void clickSkillButton(int slot);
    // The heroes' combo skill; none without heroes.
    void clickComboSkillButton();
    void clickAutoSwitchButton();
    bool getIsAutoFight() const { return autoFight_; }
    int getComboMagicID() const { return comboMagicID_; }

    int getAnger() const { return anger_; }
    int getMaxAnger() const { return maxAnger_; }
    // An AngerStatus member (0 normal, 1 up, 2 down).
    int getAngerStatus() const { return angerStatus_; }

    // The core's record of a wire record, named from the skill table.
    static engine::RefPtr<MagicData> fromWire(const MagicInfo& record);

private:
    void put(engine::RefPtr<MagicData> magic);
    void remove(int magicID);
    void applyShortCuts(const std::vector<ShortCutInfo>& list);
    // The selected object, or the nearest monster in sight (then selected); 0 for none.
    int target() const;
    void spell(int slot, MagicData& magic);
    void autoFightTick();
    void stopAutoFight();

    std::vector<engine::RefPtr<MagicData>> magics_;
    std::array<int, kShortCutCount> shortCuts_{};
    std::map<int, double> cdStart_; // magic id -> director time of its last use
    bool autoFight_ = false;
    unsigned long long autoFightTimer_ = 0;
    int walkingTo_ = 0; // the monster auto fight last walked to
    int comboMagicID_ = 0;
    int anger_ = 0;
    int maxAnger_ = 0;
    int angerStatus_ = 0;
};

} // namespace tolv
