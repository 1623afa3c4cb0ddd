#pragma once
// Sprite frames: named regions of an atlas image, loaded from frame lists.
//
// Frame list format (JSON, our own):
//   {
//     "image": "ui_common.png",          // atlas image; beside the list first, then the search paths
//     "size": [1024, 512],               // optional: the image's pixel size
//     "frames": {
//       "btn_ok.png": { "frame": [0, 0, 120, 48] },
//       "icon_1.png": { "frame": [130, 0, 60, 64], "rotated": true,
//                       "sourceSize": [80, 80], "sourceOffset": [10, 8] }
//     }
//   }
// "frame" is x, y, width, height of the region as stored in the image, in pixels from
// the top-left. "rotated" means the picture is stored turned 90 degrees clockwise, so it
// shows "frame"'s height by width. "sourceSize" is the untrimmed size (default: the shown
// size) and "sourceOffset" the top-left of the stored picture inside it (default 0, 0).
// A list named "x.plist" is looked up as "x.json" first, then as named. When the image
// is missing the frames still exist and draw as placeholders of their size.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/ui/resources/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace engine::ui {

class SpriteFrame : public Ref {
public:
    // region: as stored in the image; original: untrimmed size (0 = the shown size);
    // offset: top-left of the stored picture inside the untrimmed frame.
    static RefPtr<SpriteFrame> create(const std::string& name, const std::string& imageFile,
                                      const Rect& region, bool rotated = false, Size original = {},
                                      Vec2 offset = {});

    const std::string& getName() const { return name_; }
    // The atlas image as listed, and its record when the file exists.
    const std::string& getTextureFile() const { return imageFile_; }
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return region_; }
    bool isRotated() const { return rotated_; }
    // Size of the stored picture as shown (width and height swapped back when rotated).
    Size getTrimmedSize() const;
    // Untrimmed size: what a sprite of this frame measures.
    const Size& getOriginalSize() const { return original_; }
    const Vec2& getOffset() const { return offset_; }
    // What the renderer needs to draw the stored picture.
    ImageRef imageRef() const;

    SpriteFrame(std::string name, std::string imageFile, RefPtr<Texture> tex, Rect region, bool rotated,
                Size original, Vec2 offset);

private:
    std::string name_, imageFile_;
    RefPtr<Texture> texture_;
    Rect region_;
    bool rotated_;
    Size original_;
    Vec2 offset_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a frame list; false (and a log line) when it is missing or malformed.
    // Loading a list again is harmless.
    bool addSpriteFramesWithFile(const std::string& listName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // None when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFrameExist(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& listName) const;
    // Removes the frames that came from that list.
    void removeSpriteFramesFromFile(const std::string& listName);
    void removeSpriteFrameByName(const std::string& name);
    // Drops frames that only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string list; // "" when added by hand
    };
    std::map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> lists_; // list name → its frame names
};

} // namespace engine::ui
