// Frame lists of the sprite frame cache: any file loads its good frames or is
// refused, and unloads again without a trace.
#include "FuzzHarness.h"

#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const std::string list = fuzz::writeScratch("frames/list.json", fuzz::text(data, size)).string();
    auto* textures = engine::ui::TextureCache::getInstance();
    textures->setResolver([](const std::string& name) { return name; });
    auto* frames = engine::ui::SpriteFrameCache::getInstance();
    const bool loaded = frames->addSpriteFramesWithFile(list);
    if (loaded != frames->isSpriteFramesWithFileLoaded(list)) fuzz::fail("load and loaded state disagree");
    frames->removeSpriteFramesFromFile(list);
    if (frames->isSpriteFramesWithFileLoaded(list)) fuzz::fail("an unloaded list is still loaded");
    textures->removeAllTextures();
    return 0;
}
