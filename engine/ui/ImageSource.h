#pragma once
// The picture an image-showing widget draws: a sprite frame, a whole image file, or a
// labelled placeholder when neither is found. Shared by sprites, images, buttons,
// check boxes, bars and panel backgrounds so they all load and draw alike.
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/ui/resources/SpriteFrame.h"

#include <string>

namespace engine::ui {

// The form a caller asks a picture in. Either finds the other when only that exists.
enum class TextureResType { Local, Plist };

// A picture by name, as a sprite frame or an image file, whichever exists. Where both
// do, the one that comes first in the search paths wins (the studio's folders before
// the development art); between equals, the form asked for. A frame whose atlas image
// is missing comes after every file. Empty when neither exists.
struct FoundPicture {
    RefPtr<SpriteFrame> frame;
    RefPtr<Texture> texture;
    explicit operator bool() const { return frame || texture; }
};
FoundPicture findPicture(const std::string& name, TextureResType asked);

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
    // Made when first drawn, then drawn every frame without copying its names again.
    const ImageRef& pictureRef() const;
    void prepare() const;

    std::string name_;
    TextureResType type_ = TextureResType::Local;
    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
    mutable ImageRef ref_;
    mutable bool refMade_ = false;
};

// The colour a node draws with: its colour and its displayed opacity.
Color4B tintOf(const Color3B& color, float opacity);

} // namespace engine::ui
