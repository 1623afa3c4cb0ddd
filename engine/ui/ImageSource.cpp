#include "engine/ui/ImageSource.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::ui {

namespace {
// Where a found file stands in the search order: the index of the search path it lies
// under (the most specific one, since "res/" also holds "res/devart/"), or after all.
size_t searchRank(const Texture* texture)
{
    const FileUtils& files = FileUtils::getInstance();
    const auto& paths = files.getSearchPaths();
    if (!texture) return paths.size() + 1;
    const std::string& path = texture->getPath();
    size_t rank = paths.size(), longest = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string dir = paths[i].starts_with('/') ? paths[i] : files.getResourceRoot() + paths[i];
        if (dir.size() > longest && path.starts_with(dir)) {
            rank = i;
            longest = dir.size();
        }
    }
    return rank;
}
} // namespace

FoundPicture findPicture(const std::string& name, TextureResType asked)
{
    FoundPicture found;
    if (name.empty()) return found;
    found.frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    const size_t frameRank = found.frame ? searchRank(found.frame->getTexture()) : SIZE_MAX;
    // A frame from the first search path cannot be beaten: spare the file lookup.
    if (frameRank > 0 || asked == TextureResType::Local)
        found.texture = TextureCache::getInstance()->addImage(name);
    if (found.frame && found.texture) {
        const size_t fileRank = searchRank(found.texture.get());
        const bool frameWins =
            frameRank < fileRank || (frameRank == fileRank && asked == TextureResType::Plist);
        if (frameWins)
            found.texture.reset();
        else
            found.frame.reset();
    }
    return found;
}

bool ImageSource::load(const std::string& name, TextureResType type)
{
    clear();
    name_ = name;
    type_ = type;
    FoundPicture picture = findPicture(name, type);
    frame_ = std::move(picture.frame);
    texture_ = std::move(picture.texture);
    if (!found()) logDebug("no picture: ", name);
    prepare();
    return found();
}

void ImageSource::setFrame(SpriteFrame* frame)
{
    clear();
    if (!frame) return;
    frame_ = frame;
    name_ = frame->getName();
    type_ = TextureResType::Plist;
    prepare();
}

void ImageSource::prepare() const
{
    // Decoded as the widget is built, not in the frame that first shows it.
    Renderer* r = found() ? Director::getInstance()->getRenderer() : nullptr;
    if (r) r->prepareImage(pictureRef(), false);
}

void ImageSource::clear()
{
    name_.clear();
    frame_.reset();
    texture_.reset();
    ref_ = {};
    refMade_ = false;
}

Texture* ImageSource::getTexture() const
{
    return frame_ ? frame_->getTexture() : texture_.get();
}

Size ImageSource::naturalSize() const
{
    if (frame_) return frame_->getOriginalSize();
    if (texture_) return texture_->getContentSize();
    return {};
}

const ImageRef& ImageSource::pictureRef() const
{
    if (!refMade_) {
        ref_ = frame_ ? frame_->imageRef() : ImageRef{texture_ ? texture_->getPath() : std::string(), name_, {}, false};
        refMade_ = true;
    }
    return ref_;
}

namespace {
// Mirrors the local frame about the middle of `box`.
AffineTransform mirrored(const AffineTransform& world, const Rect& box, bool flipX, bool flipY)
{
    AffineTransform m;
    if (flipX) {
        m.a = -1;
        m.tx = 2 * box.getMidX();
    }
    if (flipY) {
        m.d = -1;
        m.ty = 2 * box.getMidY();
    }
    return world.concat(m);
}
} // namespace

void ImageSource::draw(Renderer& r, const AffineTransform& world, const Rect& dest, const Color4B& tint,
                       bool grey, bool flipX, bool flipY) const
{
    if (empty()) return;
    const AffineTransform w = (flipX || flipY) ? mirrored(world, dest, flipX, flipY) : world;
    Rect where = dest;
    if (frame_) {
        // A trimmed frame draws its stored picture where it sits in the untrimmed frame.
        const Size orig = frame_->getOriginalSize(), trimmed = frame_->getTrimmedSize();
        const Vec2 off = frame_->getOffset();
        if (orig.width > 0 && orig.height > 0 && (orig != trimmed || off != Vec2())) {
            const float sx = dest.size.width / orig.width, sy = dest.size.height / orig.height;
            where =
                Rect(dest.origin.x + off.x * sx, dest.origin.y + (orig.height - off.y - trimmed.height) * sy,
                     trimmed.width * sx, trimmed.height * sy);
        }
    }
    r.drawImage(w, where, pictureRef(), tint, grey);
}

void ImageSource::drawNineSlice(Renderer& r, const AffineTransform& world, const Rect& dest, const Rect& caps,
                                const Color4B& tint, bool grey) const
{
    if (empty()) return;
    if (!found()) {
        r.drawImage(world, dest, pictureRef(), tint, grey);
        return;
    }
    const Size pic = frame_ ? frame_->getTrimmedSize() : texture_->getContentSize();
    const ImageRef& whole = pictureRef();
    ImageRef piece = whole; // the names copied once, the region set for each piece
    const Rect base = frame_ ? frame_->getRect() : Rect(0, 0, pic.width, pic.height);

    // Source edges (from the top-left) and destination edges (from the bottom-left).
    float left = pic.width / 3, right = pic.width / 3, top = pic.height / 3, bottom = pic.height / 3;
    if (caps.size.width > 0 && caps.size.height > 0) {
        left = std::clamp(caps.origin.x, 0.f, pic.width);
        top = std::clamp(caps.origin.y, 0.f, pic.height);
        right = std::clamp(pic.width - caps.getMaxX(), 0.f, pic.width - left);
        bottom = std::clamp(pic.height - caps.getMaxY(), 0.f, pic.height - top);
    }
    // Corners shrink together when the box is smaller than they are.
    const float kx =
        left + right > dest.size.width && left + right > 0 ? dest.size.width / (left + right) : 1;
    const float ky =
        top + bottom > dest.size.height && top + bottom > 0 ? dest.size.height / (top + bottom) : 1;
    const float dl = left * kx, dr = right * kx, dt = top * ky, db = bottom * ky;

    const float su[4] = {0, left, pic.width - right, pic.width};
    const float sv[4] = {0, top, pic.height - bottom, pic.height};
    const float dx[4] = {0, dl, dest.size.width - dr, dest.size.width};
    const float dy[4] = {dest.size.height, dest.size.height - dt, db, 0}; // row i spans dy[i+1]..dy[i]

    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float u = su[col], v = sv[row], w = su[col + 1] - su[col], h = sv[row + 1] - sv[row];
            const float x0 = dx[col], x1 = dx[col + 1], y0 = dy[row + 1], y1 = dy[row];
            if (w <= 0 || h <= 0 || x1 - x0 <= 0 || y1 - y0 <= 0) continue;
            // A rotated picture is stored turned a quarter clockwise: its (u, v) lies at
            // (height - v, u) of the stored region.
            piece.region = whole.rotated ? Rect(base.origin.x + pic.height - v - h, base.origin.y + u, h, w)
                                         : Rect(base.origin.x + u, base.origin.y + v, w, h);
            r.drawImage(world, Rect(dest.origin.x + x0, dest.origin.y + y0, x1 - x0, y1 - y0), piece, tint,
                        grey);
        }
}

Color4B tintOf(const Color3B& c, float opacity)
{
    return Color4B(c.r, c.g, c.b, static_cast<uint8_t>(std::lround(255 * std::clamp(opacity, 0.f, 1.f))));
}

} // namespace engine::ui
