/*
 * Implements two widgets that show a value along a bar: one dragged by touch to a whole number,
 * one that only displays a fraction. Slider touches go through the base handler to slideTo, which
 * turns a position into percent_, and fire tells the listener; setters change the value silently.
 * Drawing works out the fill and the ball position afresh from those fields.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// --- Slider

RefPtr<Slider> Slider::create()
{
    return createNode<Slider>();
}

RefPtr<Slider> Slider::create(const std::string& bar, const std::string& ball, TextureResType type)
{
    auto s = create();
    s->loadBarTexture(bar, type);
    s->loadSlidBallTextures(ball, {}, {}, type);
    return s;
}

bool Slider::init()
{
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type)
{
    markDirty();
    bar_.load(name, type);
    updateContentSize();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type)
{
    markDirty();
    progress_.load(name, type);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type)
{
    markDirty();
    ball_.load(normal, type);
    ballPressed_.load(pressed, type);
    ballDisabled_.load(disabled, type);
}

void Slider::setPercent(int percent)
{
    markDirty();
    percent_ = std::clamp(percent, 0, max_);
}

// The floor of 1 keeps the division in draw valid. Lowering the maximum to 50 silently pulls a
// percent of 80 down to 50; raising it leaves the percent alone.
void Slider::setMaxPercent(int max)
{
    markDirty();
    max_ = std::max(1, max);
    percent_ = std::min(percent_, max_);
}

void Slider::fire(EventType t)
{
    if (!eventCb_) return;
    // The copy keeps the running function alive if the listener replaces itself through
    // addEventListener.
    auto cb = eventCb_;
    cb(this, t);
}

void Slider::slideTo(const Vec2& world)
{
    const float w = getContentSize().width;
    const float x = convertToNodeSpace(world).x;
    // With a width of 200 and a maximum of 10, x = 50 gives 0.25 * 10 = 2.5, which rounds to 3.
    // Positions past either end stick to 0 or the maximum, and a bar without width yields 0.
    const int p = w > 0 ? static_cast<int>(std::lround(std::clamp(x / w, 0.f, 1.f) * max_)) : 0;
    if (p == percent_) return;
    percent_ = p;
    fire(EventType::OnPercentageChanged);
}

bool Slider::onTouchBegan(Touch& touch)
{
    if (!Widget::onTouchBegan(touch)) return false;
    // A listener may drop the last outside reference to the slider; this one keeps it alive until
    // the handler returns.
    RefPtr<Node> keep(this);
    // Down comes before the jump, so its listener still sees the old percent.
    fire(EventType::OnSlideBallDown);
    slideTo(touch.getLocation());
    return true;
}

void Slider::onTouchMoved(Touch& touch)
{
    RefPtr<Node> keep(this);
    Widget::onTouchMoved(touch);
    slideTo(touch.getLocation());
}

void Slider::onTouchEnded(Touch& touch)
{
    RefPtr<Node> keep(this);
    Widget::onTouchEnded(touch);
    fire(EventType::OnSlideBallUp);
}

void Slider::onTouchCancelled(Touch& touch)
{
    RefPtr<Node> keep(this);
    Widget::onTouchCancelled(touch);
    fire(EventType::OnSlideBallCancel);
}

void Slider::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Size& s = getContentSize();
    const Color4B tint = tintOf(getColor(), opacity);
    bar_.draw(r, world, Rect({0, 0}, s), tint, isGray());
    const float f = static_cast<float>(percent_) / static_cast<float>(max_);
    if (!progress_.empty() && f > 0) {
        r.pushClip(world, Rect(0, 0, s.width * f, s.height));
        progress_.draw(r, world, Rect({0, 0}, s), tint, isGray());
        r.popClip();
    }
    // Disabled wins over pressed, and a state without a picture falls back to the normal ball.
    const ImageSource& ball = !isBright() && !ballDisabled_.empty()      ? ballDisabled_
                              : isHighlighted() && !ballPressed_.empty() ? ballPressed_
                                                                         : ball_;
    const Size b = ball.naturalSize().width > 0 ? ball.naturalSize() : Size(s.height, s.height);
    // Centred on the end of the fill: 25 of 100 on a width of 200 gives x = 50.
    ball.draw(r, world, Rect(s.width * f - b.width / 2, (s.height - b.height) / 2, b.width, b.height), tint,
              isGray());
}

RefPtr<Node> Slider::createEmpty() const
{
    return create();
}

void Slider::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    // Fields are assigned directly, since setPercent would clamp against the copy's old maximum.
    // The listener is not copied here.
    if (auto* s = dynamic_cast<Slider*>(&into)) {
        s->bar_ = bar_;
        s->progress_ = progress_;
        s->ball_ = ball_;
        s->ballPressed_ = ballPressed_;
        s->ballDisabled_ = ballDisabled_;
        s->percent_ = percent_;
        s->max_ = max_;
    }
}

// --- LoadingBar

RefPtr<LoadingBar> LoadingBar::create()
{
    return createNode<LoadingBar>();
}

RefPtr<LoadingBar> LoadingBar::create(const std::string& name, TextureResType type, float percent)
{
    auto b = create();
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init()
{
    ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    markDirty();
    image_.load(name, type);
    updateContentSize();
}

// clamp alone would pass NaN through, as both its comparisons are false, and the w <= 0 test in
// draw would miss it too.
void LoadingBar::setPercent(float percent)
{
    markDirty();
    // NaN from a division by zero upstream reads as empty.
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Size& s = getContentSize();
    // At 25 percent of a width of 200, w is 50: x from 0 to 50 shows for Left, 150 to 200
    // otherwise. Returning at zero comes before the push, so clips stay paired.
    const float w = s.width * percent_ / 100;
    if (w <= 0) return;
    // The picture stays put; only the filled part shows.
    const Rect shown(direction_ == Direction::Left ? 0 : s.width - w, 0, w, s.height);
    const Color4B tint = tintOf(getColor(), opacity);
    r.pushClip(world, shown);
    if (scale9_)
        image_.drawNineSlice(r, world, Rect({0, 0}, s), capInsets_, tint, isGray());
    else
        image_.draw(r, world, Rect({0, 0}, s), tint, isGray());
    r.popClip();
}

// Trims the fixed six decimals: 50.000000 loses its zeros, then the bare point. The search stops
// at the point, so the zeros of 100 survive.
std::string LoadingBar::describe() const
{
    const float p = std::round(percent_ * 10) / 10;
    std::string text = std::to_string(p);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + "%";
}

RefPtr<Node> LoadingBar::createEmpty() const
{
    return create();
}

void LoadingBar::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* b = dynamic_cast<LoadingBar*>(&into)) {
        b->image_ = image_;
        b->capInsets_ = capInsets_;
        b->percent_ = percent_;
        b->direction_ = direction_;
        b->scale9_ = scale9_;
    }
}

} // namespace engine::ui
