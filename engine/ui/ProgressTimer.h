#pragma once
// Shows part of a sprite by a percent. Bar: the shown part grows from the midpoint
// along the axes whose change rate is 1 (midpoint (0, y) with rate (1, 0) fills left to
// right). Radial: a sweep clockwise from twelve o'clock round the midpoint (reverse for
// counter-clockwise). ProgressTo and ProgressFromTo drive the percent.
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class ProgressTimer : public Node, public PercentTarget {
public:
    enum class Type { Radial, Bar };

    static RefPtr<ProgressTimer> create(Sprite* sprite);
    ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }
    bool init() override { return true; }
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t)
    {
        type_ = t;
        markDirty();
    }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& m)
    {
        midpoint_ = m;
        markDirty();
    }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r)
    {
        changeRate_ = r;
        markDirty();
    }
    const Vec2& getBarChangeRate() const { return changeRate_; }
    void setReverseDirection(bool r)
    {
        reverse_ = r;
        markDirty();
    }
    bool isReverseDirection() const { return reverse_; }

    // Clamped to 0..100.
    void setPercentage(float p) override;
    float getPercentage() const override { return percent_; }

    // The part of the sprite's frame that shows (bar type; the whole frame for radial).
    Rect getShownRect() const;

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "ProgressTimer"; }
    std::string describe() const override;

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void drawSprite(Renderer& r, const AffineTransform& world, float opacity, const Rect& clip) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percent_ = 0;
    bool reverse_ = false;
};

} // namespace engine::ui
