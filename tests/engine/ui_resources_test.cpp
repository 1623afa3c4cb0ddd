// Texture and sprite-frame caches, sprites, frame animation and progress timers.
#include "engine/base/Log.h"
#include "engine/ui/ImageSource.h"

#include <cstdio>
#include <vector>
#include "ui_fixture.h"

namespace uitest {
namespace {

// Before each test a 256x128 atlas and its frame list are written to disk, and the tests load them
// through the shared texture and frame caches. They then compare sizes, pointers, names and logged
// lines to tell a real picture from a placeholder or a refusal. Tests with other needs write their
// own files first, since a list or image has to exist by the time it is asked for. The animation
// and progress tests put a sprite or timer in the scene and step time forward to sample it.
class ResourcesTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writePng("atlas/ui_test.png", 256, 128);
        // The three entries cover a plain frame, a trimmed frame stored rotated, and one whose
        // rectangle has three numbers instead of four and so cannot be loaded.
        writeFile("atlas/ui_test.json", R"({
            "image": "ui_test.png",
            "frames": {
                "btn_ok.png": {"frame": [0, 0, 120, 48]},
                "icon_1.png": {"frame": [130, 0, 60, 64], "rotated": true,
                               "sourceSize": [80, 80], "sourceOffset": [8, 10]},
                "bad.png": {"frame": [0, 0, 0]}
            }
        })");
    }
};

TEST_F(ResourcesTest, TextureSizesComeFromTheImageFile)
{
    auto* cache = TextureCache::getInstance();
    Texture* t = cache->addImage("atlas/ui_test.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(256, 128));
    // The same pointer shows that the second request was answered from the cache and not by a
    // second load.
    EXPECT_EQ(cache->addImage("atlas/ui_test.png"), t);
    EXPECT_EQ(cache->addImage("image/missing.png"), nullptr);

    // A file that exists but does not decode gives null, just as an absent one does.
    writeFile("notimage.png", "hello");
    EXPECT_EQ(cache->addImage("notimage.png"), nullptr);

    // This extra reference is what makes the texture count as used. Once it is reset, the next
    // purge drops the texture, so `t` must not be used after that. The final count of 0 also shows
    // that the failed loads left no entries behind.
    RefPtr<Texture> held(t);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("atlas/ui_test.png"), t); // still used
    held.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(ResourcesTest, AsyncLoadCompletesNextFrameUnlessUnbound)
{
    auto* cache = TextureCache::getInstance();
    Size got;
    int calls = 0;
    cache->addImageAsync("atlas/ui_test.png", [&](Texture* t) {
        ++calls;
        if (t) got = t->getContentSize();
    });
    // Two requests now wait on the same key, and the single unbind below cancels both callbacks.
    cache->addImageAsync("atlas/ui_test.png", [&](Texture*) { ++calls; });
    cache->unbindImageAsync("atlas/ui_test.png");
    // The weights tell the outcomes apart: a null texture adds 10, a real one would add 100, and a
    // callback that should have been unbound would add 1.
    cache->addImageAsync("image/missing.png", [&](Texture* t) { calls += t ? 100 : 10; });
    // No callback runs inside addImageAsync itself, not even for a missing file, so callers can
    // finish their own set-up first.
    EXPECT_EQ(calls, 0);
    advanceFrames(2);
    EXPECT_EQ(calls, 10);
}

TEST_F(ResourcesTest, FrameListsLoadAndExistenceIsARealAnswer)
{
    auto* frames = SpriteFrameCache::getInstance();
    // The game names the list ".plist"; ours is the ".json" beside it.
    EXPECT_TRUE(frames->addSpriteFramesWithFile("atlas/ui_test.plist"));
    EXPECT_TRUE(frames->isSpriteFrameExist("btn_ok.png"));
    EXPECT_TRUE(frames->isSpriteFrameExist("icon_1.png"));
    EXPECT_FALSE(frames->isSpriteFrameExist("bad.png")); // malformed entries are skipped
    EXPECT_FALSE(frames->isSpriteFrameExist("itm0001.png"));
    EXPECT_EQ(frames->getSpriteFrameByName("itm0001.png"), nullptr);

    SpriteFrame* icon = frames->getSpriteFrameByName("icon_1.png");
    ASSERT_NE(icon, nullptr);
    // The list gives 60x64 for the rotated frame; turning it upright swaps the sides to 64x60.
    EXPECT_EQ(icon->getTrimmedSize(), Size(64, 60)); // stored turned a quarter
    EXPECT_EQ(icon->getOriginalSize(), Size(80, 80));
    ASSERT_NE(icon->getTexture(), nullptr); // the image beside the list
    EXPECT_EQ(icon->getTexture()->getContentSize(), Size(256, 128));

    frames->removeSpriteFramesFromFile("atlas/ui_test.plist");
    EXPECT_FALSE(frames->isSpriteFrameExist("btn_ok.png"));
}

TEST_F(ResourcesTest, BadFrameListsAreRefusedWithALogLine)
{
    std::string logged;
    auto old = logging::setSink([&](LogLevel, const std::string& s) { logged += s + "\n"; });
    writeFile("broken.json", "{ not json");
    writeFile("noframes.json", R"({"image": "x.png"})");
    // The image really exists, so the refusal below comes from its path leading out of the list's
    // folder and not from a missing file.
    writePng("outside.png", 8, 8);
    writeFile("sub/escape.json", R"({"image": "../outside.png", "frames": {"f": {"frame": [0, 0, 8, 8]}}})");
    auto* frames = SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames->addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("noframes.json"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("absent.plist"));
    // A refused list adds no frames at all.
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    // An image outside the list's folder is refused; the frames still exist, as placeholders.
    EXPECT_TRUE(frames->addSpriteFramesWithFile("sub/escape.json"));
    ASSERT_TRUE(frames->isSpriteFrameExist("f"));
    EXPECT_EQ(frames->getSpriteFrameByName("f")->getTexture(), nullptr);
    logging::setSink(old);
    // The log gives the name the caller asked for, with its .plist ending, although the file on
    // disk is broken.json.
    EXPECT_NE(logged.find("broken.plist"), std::string::npos) << logged;
    EXPECT_NE(logged.find("absent.plist"), std::string::npos) << logged;
    EXPECT_NE(logged.find("image name refused"), std::string::npos) << logged;
}

TEST_F(ResourcesTest, FramesStayWhileUsedAndComeBackOnReload)
{
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("atlas/ui_test.plist");
    auto sprite = Sprite::createWithSpriteFrameName("btn_ok.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite holds its frame, so btn_ok.png survives the purge; nothing holds icon_1.png, so
    // it goes.
    frames->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames->isSpriteFrameExist("btn_ok.png"));
    EXPECT_FALSE(frames->isSpriteFrameExist("icon_1.png"));
    // Loading the list again brings the purged frames back.
    EXPECT_TRUE(frames->addSpriteFramesWithFile("atlas/ui_test.plist"));
    EXPECT_TRUE(frames->isSpriteFrameExist("icon_1.png"));
}

TEST_F(ResourcesTest, SpritesTakeTheUntrimmedSizeAndMissingOnesArePlaceholders)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/ui_test.plist");
    auto icon = Sprite::createWithSpriteFrameName("icon_1.png");
    ASSERT_NE(icon, nullptr);
    // The content size is the 80x80 source size, not the trimmed 64x60, so trimming a picture does
    // not change layout.
    EXPECT_EQ(icon->getContentSize(), Size(80, 80));
    EXPECT_EQ(icon->getOriginalSize(), Size(80, 80));
    EXPECT_EQ(icon->getTextureSize(), Size(256, 128));
    EXPECT_TRUE(icon->setSpriteFrame("btn_ok.png"));
    EXPECT_EQ(icon->getContentSize(), Size(120, 48));
    EXPECT_FALSE(icon->setSpriteFrame("nope.png"));
    // A failed change returns false and leaves the earlier frame in place.
    EXPECT_EQ(icon->getSpriteFrame()->getName(), "btn_ok.png");

    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    // No such file was written. Creating by file name still gives a sprite, of placeholder size
    // and with an empty texture size, whereas creating by an unknown frame name gives null.
    auto file = Sprite::create("image/ui/SkillIcon/12.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Sprite::kPlaceholderSize);
    EXPECT_EQ(file->getTextureSize(), Size());
    place(file, 10, 10);
    advanceFrames(1); // draws as a labelled box without complaint
    EXPECT_NE(dumpTree().find("image/ui/SkillIcon/12.png"), std::string::npos);

    auto nine = Scale9Sprite::createWithSpriteFrameName("btn_ok.png", Rect(10, 10, 100, 20));
    nine->setPreferredSize({300, 60});
    nine->setSpriteFrame("icon_1.png");
    EXPECT_EQ(nine->getPreferredSize(), Size(300, 60)); // kept across pictures
}

// One lookup by name, as frame or file: where both exist the one earlier in the search
// paths wins (the studio's folder before the development art), and between equals the
// form asked for.
TEST_F(ResourcesTest, APictureIsFoundAsAFrameOrAFileInTheSearchOrder)
{
    // Order matters here: the studio folder comes first and so outranks the development folder.
    const std::string studio = (writableDir() / "studio/").string(), dev = (writableDir() / "dev/").string();
    FileUtils::getInstance().setSearchPaths({studio, dev});
    // Both lists share this pattern: the first name gets a 10x10 frame and the second a 12x12 one.
    // The sizes later show which picture was found.
    const char* frames = R"("frames": {"%s": {"frame": [0, 0, 10, 10]}, "%s": {"frame": [10, 0, 12, 12]}})";
    char list[256];
    std::snprintf(list, sizeof list, frames, "frame_only.png", "dev_frame.png");
    writeFile("studio/dev_sheet.json", std::string(R"({"image": "dev_sheet.png", )") + list + "}");
    writePng("dev/dev_sheet.png", 32, 16); // the list's atlas comes from the development art
    // The buffer can be reused because its earlier text was already copied into the string written
    // to disk. snprintf cuts off anything beyond 256 bytes, so much longer names would break the
    // JSON.
    std::snprintf(list, sizeof list, frames, "same_place.png", "studio_frame.png");
    writeFile("dev/dev_list.json", std::string(R"({"image": "dev_list.png", )") + list + "}");
    writePng("dev/dev_list.png", 32, 16);
    writeFile("studio/studio_sheet.json", R"({"image": "studio_sheet.png",
        "frames": {"studio_frame_wins.png": {"frame": [0, 0, 14, 14]}}})");
    writePng("studio/studio_sheet.png", 32, 16);
    auto* cache = SpriteFrameCache::getInstance();
    for (const char* l : {"dev_sheet.plist", "dev_list.plist", "studio_sheet.plist"})
        ASSERT_TRUE(cache->addSpriteFramesWithFile(l)) << l;
    writePng("dev/file_only.png", 20, 20);
    writePng("studio/dev_frame.png", 30, 30);        // the studio's file beats a frame of the development art
    writePng("dev/studio_frame_wins.png", 40, 40);    // the studio's frame beats a development file
    writePng("dev/dev_list.png", 32, 16);
    writePng("dev/same_place.png", 50, 50);

    struct Case {
        const char* name;
        TextureResType asked;
        const char* found; // "frame", "file" or "none"
        Size size;
    };
    // A frame ranks by where its atlas image lies, not its list. The list naming dev_frame.png is
    // in the studio folder but its atlas is in dev, so the 30x30 studio file wins even when a
    // frame is asked for. For same_place.png both forms lie in dev, so the type asked for decides:
    // 10x10 as a frame, 50x50 as a file.
    const Case cases[] = {
        {"frame_only.png", TextureResType::Local, "frame", {10, 10}},
        {"file_only.png", TextureResType::Plist, "file", {20, 20}},
        {"dev_frame.png", TextureResType::Plist, "file", {30, 30}},
        {"studio_frame_wins.png", TextureResType::Local, "frame", {14, 14}},
        {"same_place.png", TextureResType::Plist, "frame", {10, 10}},
        {"same_place.png", TextureResType::Local, "file", {50, 50}},
        {"neither.png", TextureResType::Plist, "none", {}},
    };
    for (const Case& c : cases) {
        ImageSource image;
        const bool found = image.load(c.name, c.asked);
        // The frame is tested first because load also succeeds for a plain file; success without a
        // frame therefore means a file.
        const std::string kind = image.getFrame() ? "frame" : found ? "file" : "none";
        EXPECT_EQ(kind, c.found) << c.name;
        EXPECT_EQ(image.naturalSize(), c.size) << c.name;
    }

    // A sprite asked for by frame name takes a file, and names the one it cannot find once.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("file_only.png")->getContentSize(), Size(20, 20));
    std::vector<std::string> lines;
    // The sink is swapped for one call only, and the whole vector is compared, so a second line
    // about the same name would fail the test.
    auto previous = logging::setSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    EXPECT_EQ(Sprite::createWithSpriteFrameName("neither.png"), nullptr);
    logging::setSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"no sprite frame: neither.png"});
}

TEST_F(ResourcesTest, AnimateShowsFramesInTurnAndRestoresTheFirstWhenStopped)
{
    writeFile("anim.json", R"({"image": "anim.png", "frames": {
        "f1": {"frame": [0, 0, 10, 10]}, "f2": {"frame": [10, 0, 10, 10]}, "f3": {"frame": [20, 0, 10, 10]},
        "idle": {"frame": [30, 0, 10, 10]}}})");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("anim.json");
    auto sprite = Sprite::createWithSpriteFrameName("idle");
    place(sprite, 50, 50);
    // The unknown name is dropped rather than kept as a gap, which leaves a cycle of three frames.
    auto animation = Animation::createWithSpriteFrameNames({"f1", "f2", "missing", "f3"}, 0.25f);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Animate::create(animation.get()).get()).get());

    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        // Each step equals one frame's delay. f1 shows during the first delay, so the first sample
        // is already f2, and eight samples run past the wrap to f1 twice.
        advanceSeconds(0.25f);
        shown.push_back(sprite->getSpriteFrame()->getName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f2", "f3", "f1", "f2", "f3", "f1", "f2", "f3"}));
    // The action is stopped while f3 shows; the sprite goes back to the frame it had before the
    // animation, not to f1.
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "idle");
}

TEST_F(ResourcesTest, ProgressToDrivesAProgressTimer)
{
    auto bar = ProgressTimer::create(Sprite::create("bar.png").get());
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint on the left edge, with a change rate along x only, makes the bar grow
    // rightwards at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    place(bar, 100, 100);
    bar->runAction(ProgressTo::create(1.f, 100).get());
    advanceSeconds(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
    EXPECT_NEAR(bar->getShownRect().size.width, 20, 0.5); // half of the 40-wide placeholder, from the left
    EXPECT_FLOAT_EQ(bar->getShownRect().origin.x, 0);
    // This brings the total to 1.1 seconds, past the one-second action, so the end value can be
    // compared exactly. The halfway value gets a tolerance because time moves in frame steps.
    advanceSeconds(0.6f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    // A radial cooldown sweeping back to nothing.
    auto cd = ProgressTimer::create(Sprite::create("icon.png").get());
    cd->setReverseDirection(true);
    place(cd, 200, 100);
    cd->runAction(ProgressFromTo::create(2.f, 100, 0).get());
    advanceSeconds(1.f);
    EXPECT_NEAR(cd->getPercentage(), 50, 1);
    advanceSeconds(1.1f);
    EXPECT_FLOAT_EQ(cd->getPercentage(), 0);
    // No check follows: drawing the timer at zero percent only has to complete.
    advanceFrames(1);
}

} // namespace
} // namespace uitest
