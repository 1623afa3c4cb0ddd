// Every picture the shipped resources name must resolve to an image file through the
// game's own search paths, so that no screen falls back to placeholder boxes. When this
// fails after adding a layout, run scripts/art.
#include "engine/platform/FileUtils.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/main.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parsing runs with exceptions off, so a missing or malformed file comes back as a discarded
// value. Callers look at that value themselves, since is_object() and contains() are both false
// for it.
json readJson(const fs::path& p)
{
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

bool isFrameList(const json& doc)
{
    // The contains() calls must precede the lookups, because reading an absent key of a const json
    // with [] is undefined.
    return doc.is_object() && doc.contains("image") && doc["image"].is_string() && doc.contains("frames") &&
           doc["frames"].is_object();
}

class ShippedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the set-up as well as after the test, so that search paths and cached
        // frames of an earlier test in the process cannot make a picture resolve here.
        reset();
        auto& files = engine::FileUtils::getInstance();
        files.setPopupNotify(false);
        // The root is the folder above res/, so the search paths carry the res/ part themselves.
        files.setResourceRoot(res.parent_path().string());
        for (const std::string& p : resourceSearchPaths()) files.addSearchPath(p);
        // The lists by the names that resolve from res/, as the game loads them.
        for (auto& e : fs::recursive_directory_iterator(res)) {
            const fs::path rel = fs::relative(e.path(), res);
            const std::string top = rel.begin()->string();
            // The first path component alone decides. For res/data/items.json rel is
            // data/items.json and top is data, so it is skipped, while a folder called data
            // further down would still be walked.
            if (top == "layouts" || top == "data" || top == "settings" || top == "devart") continue;
            if (e.is_regular_file() && e.path().extension() == ".json" && isFrameList(readJson(e.path()))) {
                lists.push_back(rel.generic_string());
                engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel.generic_string());
            }
        }
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        engine::ui::SpriteFrameCache::destroyInstance();
        engine::ui::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // A frame resolves when a loaded list holds it with its image, or a file of its name exists.
    static bool frameResolves(const std::string& name)
    {
        // A frame that is known but has no texture fails at once and does not fall through to the
        // file lookup, so a list with a lost atlas image cannot hide behind a file of the same
        // name.
        if (auto* f = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            return f->getTexture() != nullptr;
        return fileResolves(name);
    }
    // A file resolves when it is found and reads as an image.
    static bool fileResolves(const std::string& name)
    {
        return engine::ui::TextureCache::getInstance()->addImage(name) != nullptr;
    }

    const fs::path res = TEST_RES_DIR;
    // Paths relative to res/ with forward slashes, collected by SetUp. The same string serves the
    // frame cache and, joined to res again, the direct read of the list.
    std::vector<std::string> lists;
};

// Image fields are objects of one name, {"frame": ...} or {"file": ...}; a text atlas
// names its grid image in "charMap".
void collectPictures(const json& node, const std::string& where, std::vector<std::pair<std::string, json>>& out)
{
    if (!node.is_object()) return;
    const std::string here = where + "/" + node.value("name", node.value("type", "?"));
    for (auto& [key, v] : node.items()) {
        // The size of one tells an image field from a larger object that merely has a frame or
        // file key among others. The charMap string is wrapped into the same one-key form, so the
        // caller handles two shapes and not three.
        if (v.is_object() && v.size() == 1 && (v.contains("frame") || v.contains("file")))
            out.emplace_back(here + "." + key, v);
        else if (key == "charMap" && v.is_string())
            out.emplace_back(here + "." + key, json{{"file", v}});
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (auto& child : *kids) collectPictures(child, here, out);
}

TEST_F(ShippedPictures, EveryPictureOfEveryLayoutResolvesToAnImage)
{
    int checked = 0;
    for (auto& e : fs::recursive_directory_iterator(res / "layouts")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const json doc = readJson(e.path());
        // Must stop here, because value() on a discarded document throws. A document without
        // "root" passes and adds no pictures.
        ASSERT_FALSE(doc.is_discarded()) << e.path();
        std::vector<std::pair<std::string, json>> pictures;
        collectPictures(doc.value("root", json::object()), fs::relative(e.path(), res).string(), pictures);
        for (auto& [where, image] : pictures) {
            ++checked;
            if (image.contains("frame"))
                EXPECT_TRUE(frameResolves(image["frame"].get<std::string>())) << where << ": frame " << image;
            else
                EXPECT_TRUE(fileResolves(image["file"].get<std::string>())) << where << ": file " << image;
        }
    }
    EXPECT_GT(checked, 100); // the walk found the layouts' pictures at all
}

TEST_F(ShippedPictures, EveryFrameOfEveryListHasItsAtlasImage)
{
    // With no lists found the loop below would have nothing to check and the test would pass.
    ASSERT_FALSE(lists.empty());
    for (const std::string& list : lists) {
        // No second look at the shape is needed, since SetUp put a path into lists after
        // isFrameList had accepted its document.
        const json doc = readJson(res / list);
        for (auto& [name, frame] : doc["frames"].items()) {
            auto* f = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << list << ": " << name;
            EXPECT_NE(f->getTexture(), nullptr) << list << ": " << name << " has no image";
        }
    }
}

TEST_F(ShippedPictures, EveryItemOfTheItemTableHasItsIcon)
{
    const json items = readJson(res / "data/items.json");
    ASSERT_TRUE(items.contains("items"));
    std::set<int> pictures;
    // An item without picID counts as -1, so its icon path is checked rather than skipped. The set
    // leaves one check for items that share a picture.
    for (auto& item : items["items"]) pictures.insert(item.value("picID", -1));
    ASSERT_FALSE(pictures.empty());
    for (int pic : pictures) {
        const std::string name = Widget_ItemIcon::getEquipIconTexturePath(pic);
        EXPECT_TRUE(frameResolves(name)) << name;
    }
    // Qualities 0 to 5 are checked whether or not an item of the table uses them.
    for (int quality = 0; quality < 6; ++quality)
        EXPECT_TRUE(frameResolves(Widget_ItemIcon::getEquipQualityTexturePath(quality))) << quality;
}

// A studio's file of the same name is found before the development art.
TEST(ShippedPicturesOrder, StudioPictureTakesPrecedenceOverTheDevelopmentArt)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("shipped-pictures-" + std::to_string(::getpid()));
    for (const char* dir : {"res/image/ui/a", "res/devart/image/ui/a", "res/devart/image/ui/b"})
        fs::create_directories(root / dir);
    // x.png exists on both sides and y.png in devart alone, so the first shows the precedence and
    // the second the fall-through. The content is no image, which is enough because paths are
    // looked up and nothing is decoded.
    for (const char* f : {"res/image/ui/a/x.png", "res/devart/image/ui/a/x.png", "res/devart/image/ui/b/y.png"})
        std::ofstream(root / f) << "x";
    engine::FileUtils::destroyInstance();
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(root.string());
    for (const std::string& p : resourceSearchPaths()) files.addSearchPath(p);

    EXPECT_EQ(fs::path(files.fullPathForFilename("image/ui/a/x.png")), root / "res/image/ui/a/x.png");
    EXPECT_EQ(fs::path(files.fullPathForFilename("a/x.png")), root / "res/image/ui/a/x.png");
    EXPECT_EQ(fs::path(files.fullPathForFilename("image/ui/b/y.png")), root / "res/devart/image/ui/b/y.png");
    EXPECT_EQ(fs::path(files.fullPathForFilename("b/y.png")), root / "res/devart/image/ui/b/y.png");
    // Dropped before the folder goes, so that a later test does not inherit a root that no longer
    // exists.
    engine::FileUtils::destroyInstance();
    fs::remove_all(root);
}

} // namespace
