/*
 * Draws a sprite through clip rectangles that uncover part of it according to a percentage. A bar
 * needs one rectangle, from getShownRect; a radial sweep is put together from up to four, one for
 * each quarter round the midpoint. The sprite is held by the timer and drawn with the timer's
 * transform, not added as a child.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite)
{
    return createNode<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite)
{
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    markDirty();
    sprite_ = sprite;
    // Without a sprite the last size stays and draw shows nothing.
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float p)
{
    markDirty();
    // std::clamp would let NaN through, since its comparisons are false.
    percent_ = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 100.f);
}

Rect ProgressTimer::getShownRect() const
{
    const Size& s = getContentSize();
    if (type_ == Type::Radial) return {{0, 0}, s};
    const float f = percent_ / 100;
    const float rx = std::clamp(changeRate_.x, 0.f, 1.f), ry = std::clamp(changeRate_.y, 0.f, 1.f);
    // A rate of 1 scales a side with the percentage, a rate of 0 keeps it full. A 200 by 20 sprite
    // at 25 percent with rate (1, 0) shows 50 by 20; midpoint x 0 puts it at 0, midpoint x 1 at
    // 150.
    const float w = s.width * (rx * f + 1 - rx), h = s.height * (ry * f + 1 - ry);
    const float mx = std::clamp(midpoint_.x, 0.f, 1.f), my = std::clamp(midpoint_.y, 0.f, 1.f);
    return {mx * (s.width - w), my * (s.height - h), w, h};
}

void ProgressTimer::drawSprite(Renderer& r, const AffineTransform& world, float opacity,
                               const Rect& clip) const
{
    if (clip.size.width <= 0 || clip.size.height <= 0) return;
    r.pushClip(world, clip);
    sprite_->draw(r, world, opacity * sprite_->getOpacity() / 255.f);
    r.popClip();
}

void ProgressTimer::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    if (!sprite_ || percent_ <= 0) return;
    if (type_ == Type::Bar) {
        drawSprite(r, world, opacity, getShownRect());
        return;
    }
    // Radial, drawn by quarters round the midpoint: whole quarters, then the quarter in
    // progress as a wipe in the sweep's direction (an approximation of the wedge).
    const Size& s = getContentSize();
    const float W = s.width, H = s.height;
    float mx = std::clamp(midpoint_.x, 0.f, 1.f) * W;
    const float my = std::clamp(midpoint_.y, 0.f, 1.f) * H;
    if (reverse_) mx = W - mx;              // counter-clockwise = clockwise in the mirror
    // At 60 percent sweep is 2.4: two whole quarters and the third with g 0.4.
    const float sweep = percent_ / 100 * 4; // in quarters
    std::vector<Rect> parts;
    for (int q = 0; q < 4 && sweep > q; ++q) {
        const float g = std::min(1.f, sweep - static_cast<float>(q));
        switch (q) {
        case 0:
            parts.emplace_back(mx, my, (W - mx) * g, H - my);
            break; // 12 to 3: rightwards
        case 1:
            parts.emplace_back(mx, my - my * g, W - mx, my * g);
            break; // 3 to 6: downwards
        case 2:
            parts.emplace_back(mx - mx * g, 0, mx * g, my);
            break; // 6 to 9: leftwards
        default:
            parts.emplace_back(0, my, mx, (H - my) * g);
            break; // 9 to 12: upwards
        }
    }
    for (Rect p : parts) {
        // Parts were built in the mirror and are flipped back here: at width 100, a span from 70
        // to 100 becomes 0 to 30.
        if (reverse_) p.origin.x = W - p.getMaxX();
        drawSprite(r, world, opacity, p);
    }
}

std::string ProgressTimer::describe() const
{
    return std::to_string(static_cast<int>(std::lround(percent_))) + "%";
}

RefPtr<Node> ProgressTimer::createEmpty() const
{
    return createNode<ProgressTimer>();
}

void ProgressTimer::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* p = dynamic_cast<ProgressTimer*>(&into)) {
        // The clone gets its own sprite, so that later changes to one timer's sprite do not show
        // in the other.
        p->sprite_ = sprite_ ? refCast<Sprite>(sprite_->clone()) : nullptr;
        p->type_ = type_;
        p->midpoint_ = midpoint_;
        p->changeRate_ = changeRate_;
        p->percent_ = percent_;
        p->reverse_ = reverse_;
    }
}

} // namespace engine::ui
