#pragma once
// Checks the tour makes of what the player sees: every picture the game asks for is
// there, and no control is covered so that a tap cannot reach it.
#include "engine/base/Log.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace tour {

// Notes the names of the log's "picture missing" and "no sprite frame" lines while it
// lives; the lines still reach the log as before.
class MissingPictures {
public:
    MissingPictures();
    ~MissingPictures();
    MissingPictures(const MissingPictures&) = delete;
    MissingPictures& operator=(const MissingPictures&) = delete;

    const std::set<std::string>& names() const { return names_; }

private:
    void note(engine::LogLevel level, const std::string& text);

    engine::logging::Sink previous_;
    std::set<std::string> names_;
};

// "Button_shop under btn_group_row1" for each visible, enabled button or check box whose
// centre a touch-taking widget in front of it claims, within one view (a view opened
// over another shuts it on purpose).
std::vector<std::string> coveredControls(engine::Node* root);

// Both checks over a run: the covered controls after each step, the missing pictures at
// the end. Either fails the tour.
class Gates {
public:
    void afterStep(int number, const std::string& step, engine::Node* root, std::ostream& out);
    // Writes what failed; the failure's summary, or empty when both held.
    std::string verdict(std::ostream& out) const;

private:
    MissingPictures missing_;
    std::set<std::string> covered_;
};

} // namespace tour
