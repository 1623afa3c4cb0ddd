/*
 * Declares a widget that keeps its pictures, title and zoom settings as plain values and works out
 * its look anew at each draw. Setters change those values without drawing; the overridden visit
 * and draw read them later, along with the pressed and bright state held by Widget.
 */
#pragma once
// A push button: normal, pressed and disabled pictures, an optional nine-slice, a
// title, and a zoom while pressed. Setting the title text keeps the title's colour,
// font and size (a layout's caption style survives the game's texts).
#include "engine/ui/ImageSource.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Button : public Widget {
public:
    static RefPtr<Button> create();
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = {},
                                 const std::string& disabled = {},
                                 TextureResType type = TextureResType::Local);
    bool init() override;
    // Does the work of init() and then loads the three pictures.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    // The one single-picture loader that also updates the content size.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getNormalTextureName() const { return normal_.getName(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // Has a visible effect just while the nine-slice is on, since the plain drawing ignores the
    // insets.
    void setCapInsets(const Rect& insets)
    {
        capInsets_ = insets;
        markDirty();
    }
    const Rect& getCapInsets() const { return capInsets_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_.text; }
    void setTitleColor(const Color3B& c);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size)
    {
        title_.style.size = size;
        markDirty();
    }
    float getTitleFontSize() const { return title_.style.size; }
    void setTitleFontName(const std::string& font)
    {
        title_.style.font = font;
        markDirty();
    }
    const std::string& getTitleFontName() const { return title_.style.font; }
    void enableTitleOutline(const Color4B& color, float size);

    // Zoom while pressed, by 1 + zoomScale (0.05); on unless switched off.
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    // 0 turns the zoom off, and a negative value shrinks: -0.1 draws the pressed button at 0.9 of
    // its size.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The size of the normal picture, whichever picture is showing.
    Size getNaturalSize() const override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity) override;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Button"; }
    std::string describe() const override;

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    // Refers to one of the three members below, so the result must not outlive the button.
    const ImageSource& currentPicture() const;

    ImageSource normal_, pressed_, disabled_;
    TextBlock title_;
    Rect capInsets_;
    bool scale9_ = false;
    // Both this and a nonzero zoomScale_ are needed for the press zoom.
    bool zoomOnPress_ = true;
    float zoomScale_ = 0.05f;
};

} // namespace engine::ui
