#pragma once
// The game entry: what the update screen hands over to. After a run of the update
// screen that found packages due it shows that screen once more; otherwise it resets
// the shared record tables, loads every game module once in the fixed order and
// shows the main scene.
#include "src/app/GameEntry_Modules.h"

#include <string>
#include <vector>

namespace GameEntry {

// The modules loaded at game entry, in order, for a login kind (an AuthType value):
// the account-centre login modules for authAccountCenter, the channel-SDK ones otherwise.
std::vector<std::string> moduleLoadOrder(int loginType);

} // namespace GameEntry

// Runs the game entry (the update screen's hand-over).
void loadGameEntry();
