// Layout files: any text is a checked document or a refusal with problems, and a
// document that passes builds its node tree.
#include "FuzzHarness.h"

#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const std::string text(fuzz::text(data, size));
    std::vector<engine::LayoutProblem> problems;
    const auto doc = engine::layoutfile::parseDocument(text, problems);
    if (!doc && problems.empty()) fuzz::fail("a refused layout names no problem");
    if (doc) (void)engine::LayoutLoader::createNodeFromString(text, "fuzz");
    return 0;
}
