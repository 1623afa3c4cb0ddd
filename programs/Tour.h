#pragma once
// The scripted tour of the main road: the client plays it by itself, the way a
// player would (taps on named buttons through the real touch dispatcher), and
// reports one line per step. Used without a display, by the end-to-end tests
// and by the soak benchmark.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "programs/Taps.h"
#include "programs/tour/Gates.h"

namespace tour {

struct TourOptions {
    std::string outDir;          // a PNG per step goes here
    // How many times to play the road in one run. The first creates a character,
    // the second signs in again and selects it.
    int rounds = 2;
    double forSeconds = 0;       // > 0: no new round starts after this long (rounds still caps)
    bool pictures = true;
    double idleSeconds = 1.0;    // the stay in the game of each round
    bool expectReconnect = false; // the link is cut in the game: wait for the way back
    double stepTimeout = 30.0;   // seconds a step may take
};

// One step of the road: reached when `reached` holds; `act` then moves on.
struct TourStep {
    std::string name;
    std::function<bool()> reached;
    std::function<void()> act;
};

class Tour {
public:
    Tour(TourOptions options, std::ostream& out);

    // Call once per frame, after the director's tick. False once the tour has ended.
    bool update(double now);
    // Seconds until update() has something to look at: 0 while a step is awaited
    // (every frame), the rest of the stay while the player idles in the game.
    double timeUntilCheck(double now) const;
    bool succeeded() const { return done_ && failed_.empty(); }
    const std::string& failure() const { return failed_; }

private:
    void buildRound(int round, double now);
    void react(double now);
    void finishStep(double now);
    void screenshot(const std::string& name);
    // Pictures a screen met on the way that is no step of its own (a dialog, the
    // download progress), named after the step it comes before.
    void sight(const std::string& what);
    void watch();

    TourOptions options_;
    std::ostream& out_;
    std::vector<TourStep> steps_;
    std::size_t next_ = 0;
    int stepNumber_ = 0;
    int round_ = 0;
    double stepStart_ = -1;
    double lastReaction_ = -1e9;
    double idleUntil_ = -1;
    bool retryCreation_ = false;
    int sightsOfStep_ = 0;
    const engine::Node* updateScreen_ = nullptr; // the update screen last seen
    int updateShowings_ = 0;
    bool progressPictured_ = false;
    bool linkCutSeen_ = false; // the way back after a cut link was on screen
    bool done_ = false;
    std::string failed_;
    Gates gates_;
};

// This process's resident memory; 0 where the system does not tell.
long residentKilobytes();

} // namespace tour
