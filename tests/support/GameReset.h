#pragma once
// Puts the game's process-wide services back to a fresh start (singletons of the
// core, the engine's platform services and the system's models), so that one test
// process can run scenario after scenario.
namespace testsupport {

void resetGameServices();

} // namespace testsupport
