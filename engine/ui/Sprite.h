#pragma once
// Sprites: a frame or an image file drawn at the frame's untrimmed size, with flips
// and a grey state; and the nine-slice sprite, which stretches around cap insets.
#include "engine/scene/Node.h"
#include "engine/ui/ImageSource.h"

#include <string>

namespace engine::ui {

class Sprite : public Node {
public:
    // From an image file. A missing file still gives a sprite: it draws a labelled
    // placeholder of kPlaceholderSize (or of the size set).
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create();
    // A frame by name, or the image file of that name when that comes first in the
    // search paths (see findPicture); none when neither exists.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static constexpr Size kPlaceholderSize{40, 40};

    Sprite() { setAnchorPoint({0.5f, 0.5f}); }
    bool init() override { return true; }
    bool init(const std::string& file);
    bool init(SpriteFrame* frame);

    // Replacing the picture resizes the sprite to the new picture.
    void setTexture(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    // False (and the sprite unchanged) when neither a frame nor a file of the name exists.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return image_.getFrame(); }
    Texture* getTexture() const { return image_.getTexture(); }
    // Pixel size of the whole image behind the sprite (the atlas for a frame); zero when missing.
    Size getTextureSize() const;
    // Untrimmed size of the picture; zero when missing.
    Size getOriginalSize() const { return image_.naturalSize(); }
    const std::string& getResourceName() const { return image_.getName(); }

    void setFlippedX(bool f)
    {
        flipX_ = f;
        markDirty();
    }
    void setFlippedY(bool f)
    {
        flipY_ = f;
        markDirty();
    }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setGray(bool g)
    {
        gray_ = g;
        markDirty();
    }
    bool isGray() const { return gray_; }

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Sprite"; }
    std::string describe() const override { return image_.getName(); }

protected:
    // Called after the picture changed; the base takes the picture's size.
    virtual void onPictureChanged();
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

    ImageSource image_;
    bool flipX_ = false, flipY_ = false, gray_ = false;
};

class Scale9Sprite : public Sprite {
public:
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = {});
    static RefPtr<Scale9Sprite> create();
    // None when neither a frame nor a file of the name exists.
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName,
                                                          const Rect& capInsets = {});

    void setCapInsets(const Rect& insets)
    {
        capInsets_ = insets;
        markDirty();
    }
    const Rect& getCapInsets() const { return capInsets_; }
    // The size drawn; kept when the picture changes.
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Scale9Sprite"; }

protected:
    void onPictureChanged() override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    Rect capInsets_;
};

} // namespace engine::ui
