#pragma once
// A panel: a widget with an optional background (solid colour or gradient, with its
// own opacity, and/or an image) that can clip its children. Not touch enabled unless
// asked; when it is, it takes touches over its whole frame (a screen-sized catcher).
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Layout : public Widget, public ClipArea {
public:
    enum class BackGroundColorType { None, Solid, Gradient };

    static RefPtr<Layout> create();
    bool init() override;
    // Panels are anchored at their lower-left corner.
    Layout() { setAnchorPoint({0, 0}); }

    void setBackGroundColorType(BackGroundColorType t)
    {
        colorType_ = t;
        markDirty();
    }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& c)
    {
        color_ = c;
        markDirty();
    }
    // Gradient: the start colour at the bottom, the end colour at the top.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return color_; }
    const Color3B& getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(uint8_t o)
    {
        colorOpacity_ = o;
        markDirty();
    }
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);
    void removeBackGroundImage() { bgImage_.clear(); }
    const std::string& getBackGroundImageName() const { return bgImage_.getName(); }
    void setBackGroundImageScale9Enabled(bool on)
    {
        bgScale9_ = on;
        markDirty();
    }
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets)
    {
        bgInsets_ = insets;
        markDirty();
    }

    void setClippingEnabled(bool on)
    {
        clipping_ = on;
        markDirty();
    }
    bool isClippingEnabled() const { return clipping_; }
    bool isClipping() const override { return clipping_; }
    Rect getClipRect() const override { return {{0, 0}, getContentSize()}; }

    // Lays the children out again; panels place children by their own rules (see the
    // layout loader's relayout), lists override this to arrange their items.
    virtual void doLayout() {}
    void requestDoLayout() { doLayout(); }

    void visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity) override;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Layout"; }
    std::string describe() const override { return bgImage_.getName(); }

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B color_{255, 255, 255}, endColor_{255, 255, 255};
    uint8_t colorOpacity_ = 255;
    ImageSource bgImage_;
    Rect bgInsets_;
    bool bgScale9_ = false;
    bool clipping_ = false;
};

} // namespace engine::ui
