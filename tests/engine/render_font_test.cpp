// Font names the game uses map to a font that has the Chinese glyphs.
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// Looks up fonts by the names the game uses and checks which file answers: a pinned entry, a file
// the resolver finds, or else the installed system font. The registry is one shared instance, so
// the fixture resets it on both sides of a test, and a resolver or pinned name set by one test
// does not reach the next.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override { FontRegistry::getInstance().reset(); }
    void TearDown() override { FontRegistry::getInstance().reset(); }
    FontRegistry& fonts() { return FontRegistry::getInstance(); }
};

TEST_F(Fonts, GameFontNamesMapToAnInstalledFontWithChineseGlyphs)
{
    const FontFile regular = fonts().lookup("fonts/msyh.ttf");
    ASSERT_FALSE(regular.path.empty()) << "no font installed (the setup installs fonts-wqy-microhei)";
    EXPECT_TRUE(std::filesystem::is_regular_file(regular.path));
    EXPECT_FALSE(regular.bold);

    const FontFile bold = fonts().lookup("fonts/msyh-bolt.ttf");
    EXPECT_EQ(bold.path, regular.path);
    EXPECT_TRUE(bold.bold) << "the game's bold face is drawn emboldened";
    EXPECT_EQ(fonts().lookup("fonts/anything-else.ttf"), regular);
    EXPECT_EQ(fonts().lookup(""), regular);

    ASSERT_EQ(TTF_Init(), 0);
    // One font file can hold several faces, so the path alone is not enough to open the right one.
    TTF_Font* f = TTF_OpenFontIndex(regular.path.c_str(), 20, regular.faceIndex);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    for (Uint32 ch : {0x4E2Du, 0x6587u, 0x6D4Bu, 0x8BD5u}) // 中文测试
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, ch)) << std::hex << ch << " missing from " << regular.path;
    TTF_CloseFont(f);
    TTF_Quit();
}

TEST_F(Fonts, AFontFileInTheResourcesWinsAndPinnedNamesComeFirst)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("tolv-font-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string shipped = (dir / "own.ttf").string();
    std::ofstream(shipped) << "font bytes";
    // An empty string means the name was not found, so fonts/msyh.ttf falls through to the system
    // font. The lambda refers to dir and shipped, so it must not be called once the test body has
    // returned.
    fonts().setResolver([&](const std::string& name) {
        if (name == "fonts/own.ttf") return shipped;
        if (name == "fonts/readme.txt") return (dir / "readme.txt").string(); // found, but not a font
        return std::string();
    });
    EXPECT_EQ(fonts().lookup("fonts/own.ttf").path, shipped);
    EXPECT_EQ(fonts().lookup("fonts/readme.txt"), fonts().systemFont());
    EXPECT_EQ(fonts().lookup("fonts/msyh.ttf"), fonts().systemFont());

    // The entry comes back as given, face index 1 included, although the file holds only plain
    // text.
    fonts().registerFont("fonts/msyh.ttf", {shipped, 1, false});
    EXPECT_EQ(fonts().lookup("fonts/msyh.ttf"), (FontFile{shipped, 1, false}));
    std::filesystem::remove_all(dir);
}

} // namespace
