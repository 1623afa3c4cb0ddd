#pragma once
// One skill the main player has learned, as the server last described it.
#include "engine/base/Ref.h"

#include <string>

namespace tolv {

// Kinds of learned skills.
namespace MagicKind {
inline constexpr int ACTIVE = 0;  // used at a target
inline constexpr int PASSIVE = 1; // always working, never used
inline constexpr int SWITCH = 2;  // switched on and off
} // namespace MagicKind

class MagicData : public engine::Ref {
public:
    static engine::RefPtr<MagicData> create() { return engine::RefPtr<MagicData>(new MagicData()); }

    int getMagicID() const { return id_; }
    // A MagicKind member.
    int getMagicKind() const { return kind_; }
    // The skill table's name; "" for a skill the table lacks.
    const std::string& getMagicName() const { return name_; }
    int getLevel() const { return level_; }
    int getMaxLevel() const { return maxLevel_; }
    int getExp() const { return exp_; }
    int getMaxExp() const { return maxExp_; }
    int getAddExpItemID() const { return addExpItemID_; }
    int getAddExpItemNum() const { return addExpItemNum_; }
    int getNextNeedLevel() const { return nextNeedLevel_; }
    bool getIsSwitchOpen() const { return switchOpen_; }
    // The full cooldown in milliseconds.
    int getCDTime() const { return cdTime_; }

    void setMagicID(int v) { id_ = v; }
    void setMagicKind(int v) { kind_ = v; }
    void setMagicName(std::string v) { name_ = std::move(v); }
    void setLevel(int v) { level_ = v; }
    void setMaxLevel(int v) { maxLevel_ = v; }
    void setExp(int v) { exp_ = v; }
    void setMaxExp(int v) { maxExp_ = v; }
    void setAddExpItemID(int v) { addExpItemID_ = v; }
    void setAddExpItemNum(int v) { addExpItemNum_ = v; }
    void setNextNeedLevel(int v) { nextNeedLevel_ = v; }
    void setIsSwitchOpen(bool v) { switchOpen_ = v; }
    void setCDTime(int v) { cdTime_ = v; }

private:
    MagicData() = default;

    int id_ = 0;
    int kind_ = MagicKind::ACTIVE;
    std::string name_;
    int level_ = 0;
    int maxLevel_ = 0;
    int exp_ = 0;
    int maxExp_ = 0;
    int addExpItemID_ = 0;
    int addExpItemNum_ = 0;
    int nextNeedLevel_ = 0;
    bool switchOpen_ = false;
    int cdTime_ = 0;
};

} // namespace tolv
