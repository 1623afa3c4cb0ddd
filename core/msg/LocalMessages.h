#pragma once
// Payloads of local messages: built with create() and setters by the poster,
// read with getters by the listeners.
#include "core/msg/MsgObject.h"
#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace tolv {

#define TOLV_LOCAL_MSG(Class)                                                                                \
public:                                                                                                      \
    static engine::RefPtr<Class> create()                                                                    \
    {                                                                                                        \
        return engine::RefPtr<Class>(new Class());                                                           \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Class() = default;

#define TOLV_LOCAL_FIELD(Type, Name, Init)                                                                   \
public:                                                                                                      \
    const Type& get##Name() const                                                                            \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(Type v)                                                                                   \
    {                                                                                                        \
        m_##Name = std::move(v);                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##Name = Init;

// One text; local JSON messages carry their JSON in it.
class LM_GeneralInfo final : public MsgObject {
    TOLV_LOCAL_MSG(LM_GeneralInfo)
    TOLV_LOCAL_FIELD(std::string, ContentString, {})
};

// The bag or storage cell, or the equipment slot, that changed.
class LM_ItemPos final : public MsgObject {
    TOLV_LOCAL_MSG(LM_ItemPos)
    TOLV_LOCAL_FIELD(int, Pos, 0)
};

// A floating tip (LM_TIP_NORMAL).
class LM_TipInfo final : public MsgObject {
    TOLV_LOCAL_MSG(LM_TipInfo)
    TOLV_LOCAL_FIELD(std::string, Text, {})
};

// LM_SHOW_LOADING_VIEW.
class LM_ShowLoading final : public MsgObject {
    TOLV_LOCAL_MSG(LM_ShowLoading)
    TOLV_LOCAL_FIELD(bool, IsFake, false)
    TOLV_LOCAL_FIELD(std::string, CharName, {})
};

// LM_MAP_CLICKED: the clicked grid cell.
class LM_MapClicked final : public MsgObject {
    TOLV_LOCAL_MSG(LM_MapClicked)
    TOLV_LOCAL_FIELD(engine::Vec2, GridPos, {})
};

// LM_FIND_PATH_TO_NPC.
class LM_FindPathToNpc final : public MsgObject {
    TOLV_LOCAL_MSG(LM_FindPathToNpc)
    TOLV_LOCAL_FIELD(std::string, Name, {})
    TOLV_LOCAL_FIELD(int, GridPosX, 0)
    TOLV_LOCAL_FIELD(int, GridPosY, 0)
};

// LM_OPEN_PRIVATE_CHAT.
class LM_OpenPrivateChat final : public MsgObject {
    TOLV_LOCAL_MSG(LM_OpenPrivateChat)
    TOLV_LOCAL_FIELD(std::string, PlayerName, {})
};

// LM_LOADING_PROGRESS: 0 to 100.
class LM_LoadingProgress final : public MsgObject {
    TOLV_LOCAL_MSG(LM_LoadingProgress)
    TOLV_LOCAL_FIELD(int, Percent, 0)
};

// LM_TIP_ITEM: an item the player got, for the item tip.
class LM_TipItem final : public MsgObject {
    TOLV_LOCAL_MSG(LM_TipItem)
    TOLV_LOCAL_FIELD(int, ItemID, 0)
    TOLV_LOCAL_FIELD(int, Count, 0)
};

// LM_COMBAT_SCORE_CHANGED: the score now and how much it changed.
class LM_CombatScoreChanged final : public MsgObject {
    TOLV_LOCAL_MSG(LM_CombatScoreChanged)
    TOLV_LOCAL_FIELD(int, CurScore, 0)
    TOLV_LOCAL_FIELD(int, Change, 0)
};

// LM_MAP_NAME_UPDATE: the name of the map the player is now on.
class LM_MapNameUpdate final : public MsgObject {
    TOLV_LOCAL_MSG(LM_MapNameUpdate)
    TOLV_LOCAL_FIELD(std::string, MapName, {})
};

// LM_MAIN_PLAYER_POS_UPDATE: the cell the player now stands on.
class LM_MainPlayerPosUpdate final : public MsgObject {
    TOLV_LOCAL_MSG(LM_MainPlayerPosUpdate)
    TOLV_LOCAL_FIELD(int, PosX, 0)
    TOLV_LOCAL_FIELD(int, PosY, 0)
};

// LM_SAFE_AREA_STATUS_UPDATE.
class LM_SafeAreaStatusUpdate final : public MsgObject {
    TOLV_LOCAL_MSG(LM_SafeAreaStatusUpdate)
    TOLV_LOCAL_FIELD(bool, IsInSafeArea, false)
};

// LM_SHOW_OBJ_BRIEF_INFO: the object the player selected.
class LM_ObjBriefInfo final : public MsgObject {
    TOLV_LOCAL_MSG(LM_ObjBriefInfo)
    TOLV_LOCAL_FIELD(int, ObjID, 0)
    TOLV_LOCAL_FIELD(std::string, Name, {})
    TOLV_LOCAL_FIELD(std::string, MasterName, {})
    TOLV_LOCAL_FIELD(int, Sex, 1)
    TOLV_LOCAL_FIELD(int, Job, 1)
    TOLV_LOCAL_FIELD(int, CurHP, 0)
    TOLV_LOCAL_FIELD(int, MaxHP, 0)
    TOLV_LOCAL_FIELD(int, Type, 0)
    TOLV_LOCAL_FIELD(bool, IsFriend, false)
};

// LM_MANUAL_USE_DRUG_CHANGED, LM_MANUAL_USE_TELEPORT_ITEM_CHANGED: the item now chosen.
class LM_ManualUseChanged final : public MsgObject {
    TOLV_LOCAL_MSG(LM_ManualUseChanged)
    TOLV_LOCAL_FIELD(int, ItemID, 0)
};

// The show and music switches of the settings (LM_SHOW_PLAYER_NAME_SWITCH and its kin).
class LM_SettingSwitch final : public MsgObject {
    TOLV_LOCAL_MSG(LM_SettingSwitch)
    TOLV_LOCAL_FIELD(bool, IsOpen, false)
};

// LM_MAGIC_SHORTCUT_UPDATE: slot 1..9 and the skill now in it (0: emptied).
class LM_MagicShortCutUpdate final : public MsgObject {
    TOLV_LOCAL_MSG(LM_MagicShortCutUpdate)
    TOLV_LOCAL_FIELD(int, ButtonIndex, 0)
    TOLV_LOCAL_FIELD(int, MagicID, 0)
};

// LM_SKILL_BUTTON_STATUS_CHANGED: a switched skill's slot and whether it is now on.
class LM_SkillButtonStatusChanged final : public MsgObject {
    TOLV_LOCAL_MSG(LM_SkillButtonStatusChanged)
    TOLV_LOCAL_FIELD(int, ButtonIndex, 0)
    TOLV_LOCAL_FIELD(bool, IsOpen, false)
};

// LM_SKILL_BUTTON_START_CD: the slot whose skill was used and its cooldown in seconds.
class LM_SkillButtonStartCD final : public MsgObject {
    TOLV_LOCAL_MSG(LM_SkillButtonStartCD)
    TOLV_LOCAL_FIELD(int, ButtonIndex, 0)
    TOLV_LOCAL_FIELD(float, CDTime, 0.f)
};

// LM_HERO_COMBO_MAGIC_ID_CHANGED: the heroes' combo skill, 0 for none.
class LM_HeroComboMagicIDChanged final : public MsgObject {
    TOLV_LOCAL_MSG(LM_HeroComboMagicIDChanged)
    TOLV_LOCAL_FIELD(int, MagicID, 0)
};

// LM_HERO_ON_BOARD, LM_HERO_REST: the hero that went onto a slot or off it.
class LM_HeroInfo final : public MsgObject {
    TOLV_LOCAL_MSG(LM_HeroInfo)
    TOLV_LOCAL_FIELD(int, HeroID, 0)
};

// LM_PATH_LIST_INFO: the cells of the path the player now walks, in walking order.
class LM_PathListInfo final : public MsgObject {
    TOLV_LOCAL_MSG(LM_PathListInfo)
    TOLV_LOCAL_FIELD(std::vector<engine::Vec2>, PathPoints, {})

public:
    int getPathPointSize() const { return static_cast<int>(m_PathPoints.size()); }
    // (0, 0) outside 0..getPathPointSize() - 1.
    engine::Vec2 getPathPointWithIndex(int i) const
    {
        return i >= 0 && i < getPathPointSize() ? m_PathPoints[static_cast<std::size_t>(i)] : engine::Vec2{};
    }
};

// LM_AUTO_PATHFIND_STATE_UPDATE and LM_AUTO_FIGHT_STATE_UPDATE: the core walks or fights by itself, or stops.
class LM_AutoStateUpdate final : public MsgObject {
    TOLV_LOCAL_MSG(LM_AutoStateUpdate)
    TOLV_LOCAL_FIELD(bool, IsSwitchOn, false)
};

#undef TOLV_LOCAL_MSG
#undef TOLV_LOCAL_FIELD

} // namespace tolv
