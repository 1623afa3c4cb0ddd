#include "engine/layout/Timeline.h"

#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Frames are counted with a little slack so that float steps that add up to a frame
// boundary land on it rather than one tick later.
constexpr double kFrameSlack = 1e-4;
// Seconds within which a play's start counts as on the grid of its frame rate.
constexpr double kGridSlack = 1e-6;

float eased(KeyEase ease, float t)
{
    switch (ease) {
    case KeyEase::Linear:
        return t;
    case KeyEase::Constant:
        return 0;
    case KeyEase::EaseIn:
        return t * t;
    case KeyEase::EaseOut:
        return t * (2 - t);
    case KeyEase::EaseInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Node* walk(Node* from, const std::vector<std::string>& parts, size_t first)
{
    for (size_t i = first; from && i < parts.size(); ++i) from = findDirectChild(from, parts[i]);
    return from;
}

Node* resolveTrackNode(Node* root, const std::string& path)
{
    if (path.empty()) return root;
    const auto parts = splitPath(path);
    if (Node* n = walk(root, parts, 0)) return n;
    // The timeline runs on a node inside the layout: continue the path after its name.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == root->getName()) return walk(root, parts, i + 1);
    return nullptr;
}

void showImage(Node* node, const ImageName& image)
{
    if (auto* sprite = dynamic_cast<ui::Sprite*>(node)) {
        if (sprite->getResourceName() == image.name) return;
        if (image.atlasFrame)
            sprite->setSpriteFrame(image.name);
        else
            sprite->setTexture(image.name);
    } else if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
        if (view->getTextureName() == image.name) return;
        view->loadTexture(image.name,
                          image.atlasFrame ? ui::TextureResType::Plist : ui::TextureResType::Local);
    }
}

// What a track shows at a frame.
struct TrackValue {
    Vec2 xy;
    const Keyframe* key = nullptr; // the last key at or before the frame (its flag and image hold)
    bool operator==(const TrackValue& o) const { return xy.x == o.xy.x && xy.y == o.xy.y && key == o.key; }
};

TrackValue sampleTrack(const AnimationTrack& track, int frame)
{
    const auto& keys = track.keys;
    // The last key at or before the frame; before the first key the first key holds.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    const Keyframe& from = after == keys.begin() ? keys.front() : *(after - 1);
    TrackValue v{from.xy, &from};
    if (after != keys.begin() && after != keys.end()) {
        const Keyframe& to = *after;
        const float t = eased(from.ease,
                              static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame));
        v.xy = from.xy + (to.xy - from.xy) * t;
    }
    // Keys that hold the same flag or picture show the same.
    if (track.property == TrackProperty::Visible || track.property == TrackProperty::Frame) {
        v.xy = {};
        while (v.key != &keys.front() && (v.key - 1)->flag == v.key->flag && (v.key - 1)->image == v.key->image)
            --v.key;
    } else {
        v.key = nullptr;
    }
    return v;
}

void applyTrack(Node* node, const AnimationTrack& track, int frame)
{
    if (track.keys.empty()) return;
    const TrackValue v = sampleTrack(track, frame);
    const Vec2 xy = v.xy;
    switch (track.property) {
    case TrackProperty::Position:
        node->setPosition(xy);
        break;
    case TrackProperty::Scale:
        node->setScale(xy.x, xy.y);
        break;
    case TrackProperty::Rotation:
        node->setRotation(xy.x);
        break;
    case TrackProperty::Opacity:
        node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(xy.x, 0.f, 255.f))));
        break;
    case TrackProperty::Visible:
        node->setVisible(v.key->flag);
        break;
    case TrackProperty::Frame:
        showImage(node, v.key->image);
        break;
    }
}

// Whether frame b of the data shows anything that frame a does not.
bool framesDiffer(const AnimationData& data, int a, int b)
{
    for (auto& track : data.tracks)
        if (!track.keys.empty() && !(sampleTrack(track, a) == sampleTrack(track, b))) return true;
    return false;
}

bool hasEvent(const AnimationData& data, int frame)
{
    return std::binary_search(data.events.begin(), data.events.end(), FrameEvent{frame, {}},
                              [](const FrameEvent& x, const FrameEvent& y) { return x.frame < y.frame; });
}

} // namespace

const AnimationClip* AnimationData::findClip(const std::string& name) const
{
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

RefPtr<Timeline> Timeline::create(std::shared_ptr<const AnimationData> data)
{
    return makeRef<Timeline>(std::move(data));
}

Timeline::Timeline(std::shared_ptr<const AnimationData> data)
    : data_(data ? std::move(data) : std::make_shared<const AnimationData>())
{}

bool Timeline::hasAnimation(const std::string& name) const
{
    return data_->findClip(name) != nullptr;
}

bool Timeline::play(const std::string& name, bool loop)
{
    const AnimationClip* clip = data_->findClip(name);
    if (!clip) {
        logWarn("timeline: no animation named '", name, "'");
        return false;
    }
    startPlay(clip->start, clip->end, loop);
    return true;
}

void Timeline::gotoFrameAndPlay(int start, bool loop)
{
    gotoFrameAndPlay(start, data_->duration, loop);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop)
{
    start = std::clamp(start, 0, data_->duration);
    end = std::clamp(end, start, data_->duration);
    startPlay(start, end, loop);
}

void Timeline::gotoFrameAndPause(int frame)
{
    frame = std::clamp(frame, 0, data_->duration);
    ++generation_;
    playing_ = false;
    start_ = end_ = current_ = frame;
    if (target_) applyFrame(frame);
}

void Timeline::startPlay(int start, int end, bool loop)
{
    ++generation_;
    start_ = start;
    end_ = end;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    elapsed_ = 0;
    reached_ = -1;
    current_ = start;
    if (target_) applyFrame(start);
}

void Timeline::attach(Node* node)
{
    if (!node || node == target_) return;
    RefPtr<Timeline> keep(this);
    if (target_) target_->stopAction(this);
    node->runAction(this);
}

void Timeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // A play or goto asked for before the timeline had a node shows now.
    if (generation_ > 0) applyFrame(current_);
}

float Timeline::step(float dt)
{
    if (!playing_ || paused_ || !target_) return 0;
    RefPtr<Timeline> keep(this);
    elapsed_ += dt;
    if (loop_ && reached_ < 0 && data_->frameRate > 0) {
        // A loop's frames keep to the clock's grid of its frame rate: its start moves back
        // to the last grid point, so loops of one rate change on the same ticks and a
        // still screen draws once per frame of them, not once per loop. One at the tick
        // rate is already on the grid.
        const double period = 1.0 / data_->frameRate;
        const double start = Director::getInstance()->getTotalTime() - elapsed_;
        double shift = std::fmod(start, period);
        if (shift < 0) shift += period;
        if (shift > period - kGridSlack) shift -= period;
        elapsed_ += shift;
    }
    const long long span = static_cast<long long>(end_) - start_ + 1;
    long long count =
        std::max(0LL, static_cast<long long>(std::floor(elapsed_ * data_->frameRate + kFrameSlack)));
    if (!loop_) count = std::min(count, span - 1);
    // After a very long frame, callbacks of one round at most.
    if (count - reached_ > span) reached_ = count - span;
    while (reached_ < count)
        if (!reachFrame(++reached_)) return 0;
    const int frame = start_ + static_cast<int>(count % span);
    if (frame != current_) {
        current_ = frame;
        applyFrame(frame);
    }
    return 0;
}

bool Timeline::reachFrame(long long count)
{
    const long long span = static_cast<long long>(end_) - start_ + 1;
    const int frame = start_ + static_cast<int>(count % span);
    auto [first, last] =
        std::equal_range(data_->events.begin(), data_->events.end(), FrameEvent{frame, {}},
                         [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    const bool atEnd = frame == end_;
    if (first == last && !atEnd) return true;

    const unsigned generation = generation_;
    current_ = frame;
    applyFrame(frame);
    auto stillPlaying = [&] { return generation == generation_ && target_; };
    for (auto it = first; it != last; ++it) {
        if (auto cb = frameEventCb_) cb(it->name, frame); // a copy: the callback may replace itself
        if (!stillPlaying()) return false;
    }
    if (atEnd) {
        if (!loop_) playing_ = false;
        if (auto cb = lastFrameCb_) cb();
        if (!stillPlaying()) return false;
    }
    return playing_;
}

void Timeline::applyFrame(int frame)
{
    if (!target_) return;
    RefPtr<Node> root(target_);
    for (auto& track : data_->tracks)
        if (Node* n = resolveTrackNode(root.get(), track.target)) applyTrack(n, track, frame);
}

double Timeline::timeUntilChange() const
{
    if (!playing_ || paused_ || !target_ || data_->frameRate <= 0) return -1;
    // The next frame of the play that shows something new, has an event or ends a round:
    // the frames between change nothing. Frames are counted as step() counts them.
    // On a hidden node no frame shows: only events and a round's end are due.
    const bool seen = target_->isShown();
    const long long span = static_cast<long long>(end_) - start_ + 1;
    auto frameAt = [&](long long count) { return start_ + static_cast<int>(count % span); };
    long long next = reached_ + 1;
    if (reached_ >= 0)
        for (; next < reached_ + 1 + span; ++next) {
            const int f = frameAt(next);
            if (f == end_ || hasEvent(*data_, f) || (seen && framesDiffer(*data_, frameAt(next - 1), f))) break;
        }
    const double at = (static_cast<double>(next) - kFrameSlack) / data_->frameRate;
    return std::max(0.0, at - elapsed_);
}

float Timeline::getDuration() const
{
    return data_->frameRate > 0 ? static_cast<float>(data_->duration) / data_->frameRate : 0.f;
}

RefPtr<Action> Timeline::clone() const
{
    return create(data_);
}

} // namespace engine
