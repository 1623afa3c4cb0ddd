#pragma once
// The named animations of a layout file, played on a node as an action.
//
// A timeline counts whole frames at the file's frame rate: frame n of a play that
// starts at frame s is shown once (n - s) / frameRate seconds have passed, so under a
// fixed step the frames land exactly. A play from s to e shows every frame once and,
// when looping, shows s again one frame after e. A looping play counts its frames from
// the last point of the clock's grid of its frame rate (the director's time a whole
// number of frames from 0), so its first frame may show for less than a frame: loops
// of one rate then change on the same ticks.
//
// Callbacks run from the frame step only, never inside play() or goto...(): frame events
// of a frame first, then the last-frame callback. The last-frame callback runs when a
// play that does not loop reaches its end frame, and each time a looping play reaches
// its end frame. A callback may play again, stop the timeline or remove the node.
//
// Tracks name their node by its path of names from the layout's root ("panel/btn";
// "" is the node the timeline runs on). A timeline may run on a node inside the layout:
// when its first name is not a child of that node, the path is taken from the node's
// own name onwards.
// Tracks whose node is missing are skipped.
#include "engine/base/Types.h"
#include "engine/scene/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Frame };

// How a key moves to the next one.
enum class KeyEase { Linear, Constant, EaseIn, EaseOut, EaseInOut };

// A picture by name: an atlas frame, or an image file.
struct ImageName {
    std::string name;
    bool atlasFrame = true;
    bool operator==(const ImageName&) const = default;
};

struct Keyframe {
    int frame = 0;
    KeyEase ease = KeyEase::Linear;
    Vec2 xy;           // position, scale; rotation and opacity use x
    bool flag = false; // visible
    ImageName image;   // frame
};

struct AnimationTrack {
    std::string target;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys; // ascending frames
};

struct AnimationClip {
    std::string name;
    int start = 0, end = 0;
};

struct FrameEvent {
    int frame = 0;
    std::string name;
};

struct AnimationData {
    float frameRate = 60;
    int duration = 0; // the last frame
    std::vector<AnimationClip> clips;
    std::vector<AnimationTrack> tracks;
    std::vector<FrameEvent> events; // ascending frames

    const AnimationClip* findClip(const std::string& name) const;
};

class Timeline : public Action {
public:
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& event, int frame)>;

    static RefPtr<Timeline> create(std::shared_ptr<const AnimationData> data);

    bool hasAnimation(const std::string& name) const;
    // False, with a log line, when there is no clip of that name.
    bool play(const std::string& name, bool loop);
    // From start to the last frame of the timeline.
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    // Playing, paused or not; false once a play that does not loop has ended.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The last frame of the timeline (getDuration gives the same in seconds).
    int getDurationFrames() const { return data_->duration; }
    float getFrameRate() const { return data_->frameRate; }
    const AnimationData& getData() const { return *data_; }

    // Each replaces the previous one; an empty function clears it.
    void setLastFrameCallFunc(LastFrameCallback cb) { lastFrameCb_ = std::move(cb); }
    void setFrameEventCallFunc(FrameEventCallback cb) { frameEventCb_ = std::move(cb); }

    // Runs the timeline on node (the same as node->runAction(timeline)), leaving the node
    // it ran on before. A timeline runs on one node at a time.
    void attach(Node* node);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // A timeline stays on its node until it is stopped or the node is cleaned up.
    bool isDone() const override { return false; }
    float getDuration() const override;
    // Until the next frame that shows something new, has an event or ends a round.
    double timeUntilChange() const override;
    bool changesThroughSetters() const override { return true; }
    // The same animations, not playing and without callbacks.
    RefPtr<Action> clone() const override;

    explicit Timeline(std::shared_ptr<const AnimationData> data);

private:
    void startPlay(int start, int end, bool loop);
    // Shows a frame on the target's tree.
    void applyFrame(int frame);
    // Runs what happens on reaching the frame at `count` frames into the play; false when a
    // callback changed the play or stopped the timeline.
    bool reachFrame(long long count);

    std::shared_ptr<const AnimationData> data_;
    LastFrameCallback lastFrameCb_;
    FrameEventCallback frameEventCb_;
    int start_ = 0, end_ = 0, current_ = 0;
    bool loop_ = false, playing_ = false, paused_ = false;
    double elapsed_ = 0;      // seconds since the play began
    long long reached_ = -1;  // frames of the play whose callbacks have run (-1: none yet)
    unsigned generation_ = 0; // changes with every play or goto, so callbacks can see a restart
};

} // namespace engine
