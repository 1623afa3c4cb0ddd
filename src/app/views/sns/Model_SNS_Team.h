#pragma once
// The player's team state. Until teams are built the player is in no team.
#include "engine/base/Ref.h"

class Model_SNS_Team : public engine::Ref {
public:
    static Model_SNS_Team* getInstance();
    static void releaseInstance();
    static bool hasInstance();

    // The copy id of the team the player leads, when it has a copy and its panel's
    // hot flag is set; 0 without a team.
    int hasNew_JoinGroupCopyTeam(bool query) const;

private:
    Model_SNS_Team() = default;
};
