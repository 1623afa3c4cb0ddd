#pragma once
// How the main player moves: a step at a time from the joystick, or along a grid path
// to a cell, an NPC or a monster, travelling to another map first when the target lies
// there. Each step goes to the server as CM_WALK; a walk announces its path
// (LM_PATH_LIST_INFO) and the auto path-finding state (LM_AUTO_PATHFIND_STATE_UPDATE);
// reaching an NPC talks to it (CM_CLICKNPC). Held by the main player for its stay.
#include "core/game/PathFinder.h"

#include <optional>
#include <string>
#include <vector>

namespace tolv {

class MainPlayerModel;

class PlayerMover {
public:
    // Seconds one step from a cell to the next takes.
    static constexpr float kStepSeconds = 0.2f;
    // A travel that brings no map in this time is given up.
    static constexpr float kTravelTimeoutSeconds = 5.f;

    // What a walk is heading for (the player's setFindPathType).
    enum FindPathType { None = 0, ToCell = 1, ToNpc = 2, ToMonster = 3 };

    explicit PlayerMover(MainPlayerModel& owner);
    ~PlayerMover();
    PlayerMover(const PlayerMover&) = delete;
    PlayerMover& operator=(const PlayerMover&) = delete;

    // A joystick code 0..7, or -1 to stand still; a direction takes over from a walk.
    void setJoyStickDirection(int direction);
    int getJoyStickDirection() const { return joy_; }
    // Degrees clockwise from up of the last step (0 before any).
    float getRotation() const { return rotation_; }

    // Plans a walk to a cell of a map (the current one or another). False, with a log
    // line and the path finding off, when it cannot be planned.
    bool walkTo(long long mapUID, GridCell cell, FindPathType type, const std::string& name);
    // Stops the walk (path finding off).
    void stop();
    // Asks the server to put the player at the walk's end at once; nothing without a walk.
    void useFlyingShoes();

    bool isWalking() const { return target_.has_value(); }
    const std::vector<GridCell>& getPath() const { return path_; }
    FindPathType getFindPathType() const { return type_; }
    void setFindPathType(int type);
    const std::string& getTargetName() const { return name_; }
    void setTargetName(std::string name) { name_ = std::move(name); }
    bool getIsForce() const { return force_; }
    void setIsForce(bool force) { force_ = force; }

    // The server's SM_MAPINFO has been applied; `previousUID` is the map before it.
    void onMapEntered(long long previousUID);
    void update(float dt);

private:
    struct Target {
        long long mapUID = 0;
        GridCell cell;
    };
    bool planOnCurrentMap();
    void step(GridCell next);
    void arrive();
    void announce(bool on);
    void postPath();
    bool current() const;
    // The per-frame update runs only while there is a walk, a held stick or a step's
    // cooldown: a player standing still lets the loop sleep.
    void wake();
    void rest();

    MainPlayerModel& owner_;
    int netObserver_ = 0;
    int localObserver_ = 0;
    long long knownMap_ = 0;
    int joy_ = -1;
    float rotation_ = 0;
    float cooldown_ = 0;
    std::vector<GridCell> path_;
    std::optional<Target> target_;
    FindPathType type_ = None;
    std::string name_;
    bool force_ = false;
    bool travelling_ = false;
    float travelTime_ = 0;
    bool arrivalDue_ = false;
    bool announced_ = false;
    bool awake_ = false;
};

} // namespace tolv
