/*
 * Turns JSON frame lists into named, reference-counted regions of atlas images and keeps them for
 * lookup by name. Loading resolves the list to a file, parses it, finds its image and gets one
 * texture record that the frames of the list share. Two maps work together: one holds each frame
 * with the list that last supplied it, the other the names each list supplied. Comparing them
 * tells whether a list is still complete and which frames its removal may take.
 */
#include "engine/ui/resources/SpriteFrame.h"

#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::ui {

using nlohmann::json;

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& name, const std::string& imageFile,
                                        const Rect& region, bool rotated, Size original, Vec2 offset)
{
    RefPtr<Texture> tex(TextureCache::getInstance()->addImage(imageFile));
    return makeRef<SpriteFrame>(name, imageFile, tex, region, rotated, original, offset);
}

SpriteFrame::SpriteFrame(std::string name, std::string imageFile, RefPtr<Texture> tex, Rect region,
                         bool rotated, Size original, Vec2 offset)
    : name_(std::move(name)), imageFile_(std::move(imageFile)), texture_(std::move(tex)), region_(region),
      rotated_(rotated), original_(original), offset_(offset)
{
    // A width or height of zero or less means the untrimmed size was not given. The region and
    // rotation that getTrimmedSize reads are already initialised at this point.
    if (original_.width <= 0 || original_.height <= 0) original_ = getTrimmedSize();
}

Size SpriteFrame::getTrimmedSize() const
{
    // A region stored 60 wide and 64 high with rotated set is shown 64 wide and 60 high.
    return rotated_ ? Size(region_.size.height, region_.size.width) : region_.size;
}

ImageRef SpriteFrame::imageRef() const
{
    // Without a texture the path is empty, but name, region and rotation still go along.
    return ImageRef{texture_ ? texture_->getPath() : std::string(), name_, region_, rotated_};
}

// --- the cache

namespace {

std::unique_ptr<SpriteFrameCache>& slot()
{
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

bool readNumbers(const json& j, const char* key, float* out, size_t n)
{
    // A missing key, a non-array or a wrong length returns before out is touched, so optional
    // fields keep the caller's zeros.
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives empty text, which the caller's JSON parse then rejects.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The list file: "x.plist" is our "x.json" when there is one.
std::string findList(const std::string& listName)
{
    auto* tc = TextureCache::getInstance();
    const std::string ext = ".plist";
    // The name ui/a.plist tries ui/a.json first; when that does not resolve, the name is looked up
    // as given.
    if (listName.size() > ext.size() && listName.ends_with(ext)) {
        std::string path = tc->resolve(listName.substr(0, listName.size() - ext.size()) + ".json");
        if (!path.empty()) return path;
    }
    return tc->resolve(listName);
}

// A list may come with a downloaded update: its image must stay among the resources.
bool isSafeImageName(const std::string& image)
{
    const std::filesystem::path p(image);
    if (image.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The atlas image: beside the list file first, then beside the list's name through the
// search paths (so a later search path may hold the image of an earlier one's list), then
// the image name alone through the search paths.
std::string findImage(const std::string& listPath, const std::string& listName, const std::string& image)
{
    std::error_code ec;
    const auto beside = std::filesystem::path(listPath).parent_path() / image;
    // With an error code passed, a failed file query counts as "not there" instead of throwing.
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    const auto dir = std::filesystem::path(listName).parent_path();
    // A list name without a directory would only repeat the plain image name returned below.
    if (!dir.empty() && !dir.is_absolute()) {
        const std::string named = (dir / image).generic_string();
        // The unresolved name is returned because addImage resolves it itself and uses it as the
        // cache key.
        if (!TextureCache::getInstance()->resolve(named).empty()) return named;
    }
    return image;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    auto& s = slot();
    if (!s) s.reset(new SpriteFrameCache());
    return s.get();
}

void SpriteFrameCache::destroyInstance()
{
    slot().reset();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& listName) const
{
    auto it = lists_.find(listName);
    if (it == lists_.end()) return false;
    // Loaded means every frame of it is still here (a purge may have dropped some).
    for (auto& name : it->second) {
        auto f = frames_.find(name);
        if (f == frames_.end() || f->second.list != it->first) return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listName)
{
    // The check goes by the name as passed, so one file loaded under two names is read twice and
    // kept as two lists.
    if (isSpriteFramesWithFileLoaded(listName)) return true;
    const std::string path = findList(listName);
    if (path.empty()) {
        logWarn("frame list not found: ", listName);
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const json doc = json::parse(readFile(path), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logWarn("frame list ", listName, ": not a JSON object");
        return false;
    }
    auto image = doc.find("image");
    auto frames = doc.find("frames");
    if (image == doc.end() || !image->is_string() || frames == doc.end() || !frames->is_object()) {
        logWarn("frame list ", listName, ": needs \"image\" (text) and \"frames\" (object)");
        return false;
    }
    std::string imageFile;
    if (isSafeImageName(image->get<std::string>()))
        imageFile = findImage(path, listName, image->get<std::string>());
    else
        logWarn("frame list ", listName, ": image name refused, frames draw as placeholders");
    // A refused name leaves imageFile empty, for which addImage returns null. Each frame keeps a
    // reference to this texture, so removeUnusedTextures spares it while a frame lives.
    RefPtr<Texture> tex(TextureCache::getInstance()->addImage(imageFile));
    if (!tex) logDebug("frame list ", listName, ": image missing, frames draw as placeholders");

    const std::string key = listName;
    std::vector<std::string> names;
    for (auto& [name, f] : frames->items()) {
        float r[4], src[2] = {0, 0}, off[2] = {0, 0};
        // A bad entry is skipped and the others still load.
        if (!f.is_object() || !readNumbers(f, "frame", r, 4) || r[2] <= 0 || r[3] <= 0) {
            logWarn("frame list ", listName, ": frame \"", name, "\" needs \"frame\": [x, y, w, h]");
            continue;
        }
        auto rot = f.find("rotated");
        const bool rotated = rot != f.end() && rot->is_boolean() && rot->get<bool>();
        // Both fields are optional, so the results are ignored: a missing sourceSize stays 0 by 0
        // and the frame's constructor puts in the shown size.
        readNumbers(f, "sourceSize", src, 2);
        readNumbers(f, "sourceOffset", off, 2);
        auto frame = makeRef<SpriteFrame>(name, imageFile, tex, Rect(r[0], r[1], r[2], r[3]), rotated,
                                          Size(src[0], src[1]), Vec2(off[0], off[1]));
        // A frame of the same name from another list is replaced and now belongs to this one. The
        // earlier list then counts as not loaded, and removing it leaves this frame in place.
        frames_[name] = Entry{frame, key};
        names.push_back(name);
    }
    // Only accepted names are recorded, so a skipped entry does not make the list look incomplete.
    lists_[key] = std::move(names);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) return;
    frames_[name] = Entry{frame, ""};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = frames_.find(name);
    // The pointer is borrowed from the cache; a caller that needs the frame after a removal must
    // hold its own reference.
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

bool SpriteFrameCache::isSpriteFrameExist(const std::string& name) const
{
    return frames_.count(name) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& listName)
{
    auto it = lists_.find(listName);
    if (it == lists_.end()) return;
    for (auto& name : it->second) {
        auto f = frames_.find(name);
        // A later list may have replaced the frame: that one stays.
        if (f != frames_.end() && f->second.list == it->first) frames_.erase(f);
    }
    lists_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    // The list still records the name, so it now counts as not loaded and adding it again rereads
    // the file.
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A count of 1 is the cache's own reference. Lists that lose a frame here are reloaded in full
    // when next added.
    std::erase_if(frames_, [](const auto& kv) { return kv.second.frame->getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames()
{
    frames_.clear();
    lists_.clear();
}

} // namespace engine::ui
