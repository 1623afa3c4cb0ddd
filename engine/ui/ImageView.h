#pragma once
// An image widget: a frame or a file, optionally nine-sliced. By default it takes the
// image's own size; ignoreContentAdaptWithSize(false) keeps the size set instead.
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class ImageView : public Widget {
public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& name, TextureResType type = TextureResType::Local);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return image_.getName(); }
    TextureResType getTextureResType() const { return image_.getType(); }
    // True when the frame or file was found.
    bool hasImage() const { return image_.found(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets)
    {
        capInsets_ = insets;
        markDirty();
    }
    const Rect& getCapInsets() const { return capInsets_; }

    Size getNaturalSize() const override { return image_.naturalSize(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "ImageView"; }
    std::string describe() const override { return image_.getName(); }

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    ImageSource image_;
    Rect capInsets_;
    bool scale9_ = false;
};

} // namespace engine::ui
