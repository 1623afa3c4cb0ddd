#pragma once
// The picture an image-showing widget draws: a sprite frame, a whole image file, or a
// labelled placeholder when neither is found. Shared by sprites, images, buttons,
// check boxes, bars and panel backgrounds so they all load and draw alike.
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/ui/resources/SpriteFrame.h"

#include <string>

namespace engine::ui {

// Where a widget's image name is looked up.
enum class TextureResType { Local, Plist };

// Cap insets as the rectangle of the image's centre piece, in pixels from the top-left.
// A zero rect means a third of each side.
class ImageSource {
public:
    // False when nothing was found; the name is kept so the placeholder is labelled.
    bool load(const std::string& name, TextureResType type);
    void setFrame(SpriteFrame* frame);
    void clear();

    bool empty() const { return name_.empty(); }
    bool found() const { return frame_ || texture_; }
    const std::string& getName() const { return name_; }
    TextureResType getType() const { return type_; }
    SpriteFrame* getFrame() const { return frame_.get(); }
    Texture* getTexture() const;
    // Untrimmed size of the frame or pixel size of the file; zero when not found.
    Size naturalSize() const;

    // Draws the picture stretched over `dest` (local frame). Nothing when empty.
    void draw(Renderer& r, const AffineTransform& world, const Rect& dest, const Color4B& tint, bool grey,
              bool flipX = false, bool flipY = false) const;
    // Nine-slice: corners keep their size, edges and centre stretch.
    void drawNineSlice(Renderer& r, const AffineTransform& world, const Rect& dest, const Rect& capInsets,
                       const Color4B& tint, bool grey) const;

private:
    ImageRef pictureRef() const;
    void prepare() const;

    std::string name_;
    TextureResType type_ = TextureResType::Local;
    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
};

// The colour a node draws with: its colour and its displayed opacity.
Color4B tintOf(const Color3B& color, float opacity);

} // namespace engine::ui
