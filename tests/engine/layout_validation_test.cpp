// Checking layout texts against the format: each broken text names its problem and
// where it is; a valid text has none.
#include "engine/layout/LayoutDocument.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A file around one node (and an optional animation).
std::string file(const std::string& root, const std::string& animation = "")
{
    // Both arguments are pasted in as raw JSON, unescaped, so a case can break them at will while
    // the version and design size around them stay valid. An empty animation leaves the field out
    // altogether instead of writing an empty value.
    std::string s = R"({"version": 1, "designSize": [960, 640], "root": )" + root;
    if (!animation.empty()) s += R"(, "animation": )" + animation;
    return s + "}";
}

// Joins the problems one per line and gives an empty string when there are none. Comparing that
// with "" makes a failed check print the problems themselves, not just their number.
std::string allProblems(const std::vector<LayoutProblem>& problems)
{
    std::string s;
    for (auto& p : problems) s += p.text() + "\n";
    return s;
}

// Animation targets are paths below the root, such as "panel/img"; the root's own name "r" is not
// part of them, and the empty path means the root itself. The track cases rely on these names and
// types, so renaming a node here changes which problem they meet.
const std::string kTree = R"({"type": "Node", "name": "r", "children": [
    {"type": "Panel", "name": "panel", "children": [{"type": "ImageView", "name": "img"}]},
    {"type": "ProjectNode", "name": "ProjectNode_1", "layout": "fx.csb"}]})";

// Wraps the tracks in an animation whose frames run from 0 to 30, the range the out-of-range cases
// quote. The rest is pasted in after the tracks array, so it has to begin with its own comma.
std::string anim(const std::string& tracks, const std::string& rest = "")
{
    return R"({"frameRate": 60, "duration": 30, "clips": [{"name": "animation0", "start": 0, "end": 30}],
               "tracks": )" +
           tracks + rest + "}";
}

TEST(LayoutValidation, AValidFileHasNoProblems)
{
    // Covers the looser ends of the format: a scale key may be one number or a pair, and a key or
    // event may sit on frame 30 itself, the duration. "ProjectNode_1/inner" lies inside a nested
    // layout that this text doesn't contain, so it passes, whereas an unknown name below an
    // ordinary panel is reported.
    const std::string text = file(kTree, anim(R"([
        {"target": "panel/img", "property": "frame", "keys": [{"frame": 0, "value": {"frame": "a.png"}}]},
        {"target": "", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 30, "value": [2, 1], "ease": "easeInOut"}]},
        {"target": "ProjectNode_1/inner", "property": "visible", "keys": [{"frame": 3, "value": false}]}])",
                                              R"(, "events": [{"frame": 30, "name": "lastFrame"}])"));
    EXPECT_EQ(allProblems(validateLayout(text)), "");
    // Without a lookup function the nested layout's name is not checked; with one, "fx.csb" has to
    // be found.
    EXPECT_EQ(allProblems(validateLayout(text, [](const std::string& n) { return n == "fx.csb"; })), "");
}

TEST(LayoutValidation, BrokenTextsNameTheirProblem)
{
    struct Case {
        std::string text;
        // The place must match exactly, the message only in part, so a case quotes just the words
        // that identify its problem.
        std::string where, message;
    };
    // Places follow the tree: "file" for the text as a whole, then "root" and the names of the
    // nodes below it. A child without a name is given by its index from 0, so the second of two
    // unnamed children is "root/[1]". Checked sub-objects add their field, as in "root/relayout",
    // and tracks, keys, events and clips are numbered from 0 as well. Two keys on frame 5 are
    // refused because key frames must strictly ascend, and a clip ending at 11 fails against a
    // duration of 10.
    const Case cases[] = {
        {"{ nope", "file", "not valid JSON"},
        {"[]", "file", "must be an object"},
        {R"({"version": 1, "designSize": [960, 640]})", "file", "missing required field 'root'"},
        {R"({"version": 2, "designSize": [960, 640], "root": {"type": "Node"}})", "file", "format version 2"},
        {R"({"version": 1, "designSize": [960], "root": {"type": "Node"}})", "file", "'designSize' must be"},
        {R"({"version": 1, "designSize": [960, 640], "root": {"type": "Node"}, "extra": 1})", "file",
         "unknown field 'extra'"},
        {file(R"({"name": "x"})"), "root", "missing required field 'type'"},
        {file(R"({"type": "Widgetz"})"), "root", "unknown type 'Widgetz'"},
        {file(R"({"type": "Node", "postion": [0, 0]})"), "root", "unknown field 'postion'"},
        {file(R"({"type": "Node", "tag": "3"})"), "root", "'tag' must be an integer"},
        {file(R"({"type": "Node", "tag": 1.5})"), "root", "'tag' must be an integer"},
        {file(R"({"type": "Node", "color": [300, 0, 0]})"), "root", "'color' must be [r, g, b]"},
        {file(R"({"type": "Node", "size": [-1, 5]})"), "root", "'size' must be"},
        {file(R"({"type": "Node", "opacity": 256})"), "root", "'opacity' must be"},
        {file(R"({"type": "Node", "relayout": {"stretch": true}})"), "root/relayout",
         "unknown field 'stretch'"},
        {file(R"({"type": "Node", "relayout": {"left": "10"}})"), "root/relayout", "'left' must be a number"},
        {file(R"({"type": "Node", "touchEnabled": true})"), "root", "unknown field 'touchEnabled'"},
        {file(R"({"type": "ImageView", "image": {"frame": ""}})"), "root", "'image' must be"},
        {file(R"({"type": "ImageView", "image": {"frame": "a", "file": "b"}})"), "root", "'image' must be"},
        {file(R"({"type": "Text", "hAlign": "middle"})"), "root", "'hAlign' must be one of"},
        {file(R"({"type": "Button", "titleOutline": {"color": [0, 0, 0]}})"), "root/titleOutline",
         "missing required field 'size'"},
        {file(R"({"type": "TextAtlas", "itemWidth": 10, "itemHeight": 10, "startChar": "0"})"), "root",
         "missing required field 'charMap'"},
        {file(
             R"({"type": "Node", "children": [{"type": "Panel", "name": "p", "children": [{"type": "Text", "name": "t", "fontSize": "big"}]}]})"),
         "root/p/t", "'fontSize' must be a number"},
        {file(R"({"type": "Node", "children": [{"type": "Node"}, {"type": 5}]})"), "root/[1]",
         "'type' must be a string"},
        {file(R"({"type": "Node", "children": {"type": "Node"}})"), "root", "'children' must be an array"},
        {file(R"({"type": "ListView", "children": [{"type": "Sprite", "name": "s"}]})"), "root/s",
         "cannot be an item of a list"},
        {file(R"({"type": "ProjectNode", "layout": "a.csb", "children": [{"type": "Node"}]})"), "root",
         "takes no children"},
        {file(R"({"type": "ProjectNode"})"), "root", "missing required field 'layout'"},
        {file(
             kTree,
             anim(
                 R"([{"target": "panel/nope", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}]}])")),
         "animation/tracks[0]", "unknown animation target 'panel/nope'"},
        {file(
             kTree,
             anim(
                 R"([{"target": "panel", "property": "frame", "keys": [{"frame": 0, "value": {"frame": "a"}}]}])")),
         "animation/tracks[0]", "needs a Sprite, Scale9Sprite or ImageView"},
        {file(kTree, anim(R"([{"target": "", "property": "spin", "keys": [{"frame": 0, "value": 1}]}])")),
         "animation/tracks[0]", "'property' must be one of"},
        {file(kTree,
              anim(R"([{"target": "", "property": "opacity", "keys": [{"frame": 0, "value": 300}]}])")),
         "animation/tracks[0]/keys[0]", "'value' of a opacity key must be an integer 0-255"},
        {file(
             kTree,
             anim(
                 R"([{"target": "", "property": "rotation", "keys": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]}])")),
         "animation/tracks[0]/keys[1]", "ascending"},
        {file(kTree,
              anim(R"([{"target": "", "property": "rotation", "keys": [{"frame": 31, "value": 1}]}])")),
         "animation/tracks[0]/keys[0]", "outside 0-30"},
        {file(kTree, anim(R"([{"target": "", "property": "rotation", "keys": []}])")), "animation/tracks[0]",
         "at least one key"},
        {file(kTree, anim("[]", R"(, "events": [{"frame": 40, "name": "late"}])")), "animation/events[0]",
         "outside 0-30"},
        {file(kTree, R"({"frameRate": 0, "duration": 10})"), "animation", "'frameRate' must be above 0"},
        {file(kTree, R"({"frameRate": 60})"), "animation", "missing required field 'duration'"},
        {file(kTree, R"({"frameRate": 60, "duration": 10, "clips": [{"name": "a", "start": 5, "end": 11}]})"),
         "animation/clips[0]", "0 <= start <= end <= duration"},
        {file(
             kTree,
             R"({"frameRate": 60, "duration": 10, "clips": [{"name": "a", "start": 0, "end": 1}, {"name": "a", "start": 0, "end": 2}]})"),
         "animation/clips[1]", "a second clip named 'a'"},
    };
    for (const Case& c : cases) {
        auto problems = validateLayout(c.text);
        // One matching problem is enough, since a broken text may well raise others too. A case
        // therefore doesn't show that its problem is the only one reported.
        bool found = std::any_of(problems.begin(), problems.end(), [&](const LayoutProblem& p) {
            return p.where == c.where && p.message.find(c.message) != std::string::npos;
        });
        // A failed case doesn't stop the loop, so one run lists every mismatch along with the text
        // and the problems it did give.
        EXPECT_TRUE(found) << "expected " << c.where << ": " << c.message << "\nfor " << c.text << "\ngot:\n"
                           << allProblems(problems);
    }
}

TEST(LayoutValidation, NestedLayoutsAreCheckedWhenAskedTo)
{
    // This lookup finds nothing, so the tree's single nested layout must be the one problem. The
    // same tree passes elsewhere when the lookup knows "fx.csb".
    auto problems = validateLayout(file(kTree), [](const std::string&) { return false; });
    // Stops the test here on a wrong count, as the lines below index the first problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, "root/ProjectNode_1");
    EXPECT_EQ(problems[0].message, "nested layout 'fx.csb' not found");
}

TEST(LayoutValidation, TooDeepTreesAreRefused)
{
    std::string deep = R"({"type": "Node"})";
    // Each pass wraps the text so far in one more parent, which makes 101 nested nodes out of
    // otherwise valid ones. Depth is then the one thing wrong with the text.
    for (int i = 0; i < 100; ++i) deep = R"({"type": "Node", "children": [)" + deep + "]}";
    auto problems = validateLayout(file(deep));
    ASSERT_FALSE(problems.empty());
    // Looks at the first problem only, so the depth message must come before anything else that is
    // reported.
    EXPECT_NE(problems[0].message.find("nested deeper"), std::string::npos);
}

TEST(LayoutValidation, AFileThatCannotBeReadIsAProblem)
{
    // A failed read comes back as an ordinary problem in the list, placed at "file" just like text
    // that isn't valid JSON, so callers need no separate error path for it.
    auto problems = validateLayoutFile("/nonexistent/layout.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, "file");
}

} // namespace
