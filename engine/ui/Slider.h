/*
 * Declares two widgets that draw a value as a share of a bar's length and report the bar picture's
 * size as their natural size. Slider holds a whole number that code sets silently and touch
 * changes with events to one listener. LoadingBar holds a percent that may have a fraction, and
 * has no listener. The load calls and value setters mark the node dirty.
 */
#pragma once
// Sliders and loading bars.
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

// A bar with a ball. Touching the bar puts the ball under the finger; moving drags it.
// Percent runs from 0 to the maximum (100 unless set).
class Slider : public Widget {
public:
    // For one accepted touch, Down comes first, then a change event for each new percent, then Up
    // or Cancel. The setters send none of them.
    enum class EventType { OnPercentageChanged, OnSlideBallDown, OnSlideBallUp, OnSlideBallCancel };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<Slider> create();
    static RefPtr<Slider> create(const std::string& bar, const std::string& ball,
                                 TextureResType type = TextureResType::Local);
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::Local);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::Local);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {}, TextureResType type = TextureResType::Local);

    // Clamped to 0..max; silent.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return max_; }
    // There is one listener: a new one replaces the old, and an empty function switches events
    // off.
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // The bar picture alone decides this; the progress and ball pictures play no part.
    Size getNaturalSize() const override { return bar_.naturalSize(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Slider"; }
    std::string describe() const override { return std::to_string(percent_); }

protected:
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void slideTo(const Vec2& world);
    void fire(EventType t);

    ImageSource bar_, progress_, ball_, ballPressed_, ballDisabled_;
    EventCallback eventCb_;
    // 0 <= percent_ <= max_ and max_ >= 1 hold after each setter and after slideTo; draw divides
    // by max_ and relies on this.
    int percent_ = 0, max_ = 100;
};

// A bar filled to a percent (0..100) from the left, or from the right.
class LoadingBar : public Widget {
public:
    // Names the edge the fill is anchored to: Left grows rightwards from the left edge, Right
    // grows leftwards from the right edge.
    enum class Direction { Left, Right };

    static RefPtr<LoadingBar> create();
    static RefPtr<LoadingBar> create(const std::string& name, TextureResType type = TextureResType::Local,
                                     float percent = 0);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return image_.getName(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d)
    {
        direction_ = d;
        markDirty();
    }
    Direction getDirection() const { return direction_; }
    void setScale9Enabled(bool on)
    {
        scale9_ = on;
        markDirty();
    }
    // Used only while scale9_ is on; the plain drawing path ignores the insets.
    void setCapInsets(const Rect& insets)
    {
        capInsets_ = insets;
        markDirty();
    }

    Size getNaturalSize() const override { return image_.naturalSize(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "LoadingBar"; }
    std::string describe() const override;

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    ImageSource image_;
    Rect capInsets_;
    // A bar from the plain create() starts full, while the create() that takes a texture passes
    // its own percent, 0 by default, and so starts empty.
    float percent_ = 100;
    Direction direction_ = Direction::Left;
    bool scale9_ = false;
};

} // namespace engine::ui
