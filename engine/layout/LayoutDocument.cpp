/*
 * Turns the text of a layout into a checked Document, or into a list of problems. Parsing comes
 * first, then the top-level fields and the format version, then a recursive walk over the node
 * tree, and last the animation, whose track targets are looked up in that same tree. Checker
 * appends to the caller's problem list, and a part counts as clean when the list has not grown
 * since it began. Field specs are checked before values are read, because the readers' results are
 * dereferenced without a further test.
 */
#include "engine/layout/LayoutDocument.h"

#include "engine/layout/LayoutTypes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace layoutfile {

namespace {

using K = FieldKind;

// Both limits are inclusive. Duration is counted in frames, the unit of clip bounds, keys and
// events.
constexpr float kMaxFrameRate = 1000;
constexpr int kMaxDuration = 1'000'000;

// The order is part of the code: a name's index here is cast to TrackProperty and also picks the
// entry of kValueSpecs. "opacity" has index 3, so its keys are checked as K::Opacity. A new
// property goes at the same position in all three.
const std::vector<std::string_view> kProperties{"position", "scale",   "rotation",
                                                "opacity",  "visible", "frame"};
// The index is cast to KeyEase, so both orders must agree. Index 0, "linear", also serves keys
// that give no ease.
const std::vector<std::string_view> kEases{"linear", "constant", "easeIn", "easeOut", "easeInOut"};

// "root" is Any and "animation" has no sub-fields here because checkNode and checkAnimation check
// them in detail.
const std::vector<FieldSpec> kTop{
    {"version", K::Int, true},
    {"designSize", K::Size, true},
    {"root", K::Any, true},
    {"animation", K::Object},
};
const std::vector<FieldSpec> kAnimation{
    {"frameRate", K::Number, true},
    {"duration", K::Int, true},
    {"clips", K::List},
    {"tracks", K::List},
    {"events", K::List},
};
const std::vector<FieldSpec> kClip{{"name", K::String, true}, {"start", K::Int, true}, {"end", K::Int, true}};
// The spec holds a copy of kProperties, so that list must be defined above this one; kKey depends
// on kEases in the same way.
const std::vector<FieldSpec> kTrack{
    {"target", K::String, true},
    {"property", K::Choice, true, kProperties},
    {"keys", K::List, true},
};
// The kind of "value" depends on the property of the enclosing track, so checkTrack tests it
// against kValueSpecs.
const std::vector<FieldSpec> kKey{
    {"frame", K::Int, true},
    {"value", K::Any, true},
    {"ease", K::Choice, false, kEases},
};
const std::vector<FieldSpec> kEvent{{"frame", K::Int, true}, {"name", K::String, true}};

// The kind a key's value has for each property, in kProperties order.
const FieldSpec kValueSpecs[] = {
    {"value", K::Vec2},    {"value", K::Scale}, {"value", K::Number},
    {"value", K::Opacity}, {"value", K::Bool},  {"value", K::Image},
};

std::string indexed(const std::string& where, std::string_view list, size_t i)
{
    return where + "/" + std::string(list) + "[" + std::to_string(i) + "]";
}

// Where a track's target path leads in the file's tree.
struct TargetLookup {
    const Json* node = nullptr; // null: no such node
    bool nested = false;        // the path goes on inside a nested layout, which is not checked here
};

// Gives the first child with the name, so a later sibling of the same name cannot be reached by a
// path. The pointer leads into the tree and lasts while the tree is unchanged.
const Json* childNamed(const Json& node, const std::string& name)
{
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (auto& c : *it) {
        auto n = c.find("name");
        if (n != c.end() && n->is_string() && n->get_ref<const std::string&>() == name) return &c;
    }
    return nullptr;
}

// Walks the path one name at a time from the root; an empty path means the root itself. For
// "panel/btn", the first round takes characters 0 to 4 and sets start to 6, the second takes "btn"
// and sets start to 10, past the length of 9, which ends the loop.
TargetLookup lookUpTarget(const Json& root, const std::string& path)
{
    const Json* node = &root;
    if (path.empty()) return {node, false};
    size_t start = 0;
    while (node && start <= path.size()) {
        // Tested before each step down, so only a path that goes on below a nested layout is
        // reported as nested. A path that ends at the nested layout's own node returns that node
        // as an ordinary one.
        if (FieldReader(*node).string("type").value_or("") == kNestedLayoutType) return {node, true};
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        node = childNamed(*node, path.substr(start, end - start));
        start = end + 1;
    }
    return {node, false};
}

// Keeps checking after most problems, so that one run reports many of them. It holds references to
// the problem list and the exists function, and both must outlive it.
class Checker {
public:
    Checker(std::vector<LayoutProblem>& problems, const LayoutExists& exists)
        : problems_(problems), exists_(exists)
    {}

    void problem(const std::string& where, std::string message)
    {
        problems_.push_back({where, std::move(message)});
    }
    // Compares counts instead of testing for an empty list, since the list may already hold
    // problems of other parts or of the caller.
    bool clean(size_t before) const { return problems_.size() == before; }

    // Checks an object's fields against the specs; unknown and missing fields are problems.
    bool checkFields(const Json& obj, const std::string& where,
                     std::initializer_list<const std::vector<FieldSpec>*> specs)
    {
        if (!obj.is_object()) {
            problem(where, "must be an object");
            return false;
        }
        // Problems of nested objects land in the same list, so the count also covers the recursive
        // call below, whose result can be ignored.
        const size_t before = problems_.size();
        for (auto& [key, value] : obj.items()) {
            const FieldSpec* schema = find(specs, key);
            if (!schema) {
                problem(where, "unknown field '" + key + "'");
            } else if (!hasKind(value, *schema)) {
                problem(where, "'" + key + "' must be " + describeKind(*schema));
            } else if (schema->kind == K::Object && schema->sub) {
                checkFields(value, where + "/" + key, {schema->sub});
            }
        }
        // A second pass over the specs is needed because the loop above sees only fields that are
        // present.
        for (auto* list : specs)
            for (auto& schema : *list)
                if (schema.required && !obj.contains(schema.key))
                    problem(where, "missing required field '" + std::string(schema.key) + "'");
        return clean(before);
    }

    void checkNode(const Json& node, const std::string& where, int depth, ChildPolicy placedIn)
    {
        // The root has depth 0, so a node at depth 64 still passes and one at 65 is refused. The
        // return here also bounds the recursion of this method.
        if (depth > kMaxDepth) {
            problem(where, "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        if (!node.is_object()) {
            problem(where, "a node must be an object");
            return;
        }
        // The type decides which fields and children are allowed, so without a known type neither
        // the other fields nor the children are looked at.
        auto typeName = FieldReader(node).string("type");
        const NodeType* type = typeName ? findNodeType(*typeName) : nullptr;
        if (!type) {
            if (typeName)
                problem(where, "unknown type '" + *typeName + "'");
            else
                problem(where,
                        node.contains("type") ? "'type' must be a string" : "missing required field 'type'");
            return;
        }
        if (type->widget)
            checkFields(node, where, {&commonFields(), &widgetFields(), &type->fields});
        else
            checkFields(node, where, {&commonFields(), &type->fields});
        // placedIn is the child policy of the parent's type; the root is checked as if its parent
        // took plain nodes.
        if (placedIn == ChildPolicy::Widgets && !type->widget)
            problem(where, "a " + *typeName + " cannot be an item of a list or page view");
        if (type->name == kNestedLayoutType) checkReference(node, where);

        auto children = node.find("children");
        if (children == node.end() || !children->is_array()) return;
        if (type->children == ChildPolicy::None) {
            problem(where, "a " + *typeName + " takes no children");
            return;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            const Json& c = (*children)[i];
            // Unnamed children are shown by index, so the third child of "root/panel" without a
            // name is reported as "root/panel/[2]".
            auto name = FieldReader(c).string("name");
            std::string at = where + "/" + (name && !name->empty() ? *name : "[" + std::to_string(i) + "]");
            checkNode(c, at, depth + 1, type->children);
        }
    }

    // Returns data even when problems were found; parseDocument then drops it with the rest of the
    // document. The root must already have its final place in the Document, since targets are
    // looked up in it.
    std::shared_ptr<AnimationData> checkAnimation(const Json& anim, const Json& root)
    {
        auto data = std::make_shared<AnimationData>();
        const std::string where = "animation";
        if (!checkFields(anim, where, {&kAnimation})) return data;
        FieldReader r(anim);
        data->frameRate = *r.number("frameRate");
        data->duration = *r.integer("duration");
        if (data->frameRate <= 0 || data->frameRate > kMaxFrameRate)
            problem(where, "'frameRate' must be above 0 and at most " + std::to_string(int(kMaxFrameRate)));
        if (data->duration < 0 || data->duration > kMaxDuration)
            problem(where, "'duration' must be 0-" + std::to_string(kMaxDuration));

        // Duration must be set before these lists are read, because clips, keys and events are
        // tested against it.
        forEach(anim, "clips", [&](const Json& c, const std::string& at) { checkClip(c, at, *data); });
        forEach(anim, "tracks",
                [&](const Json& t, const std::string& at) { checkTrack(t, at, root, *data); });
        forEach(anim, "events", [&](const Json& e, const std::string& at) {
            if (!checkFields(e, at, {&kEvent})) return;
            FieldReader er(e);
            FrameEvent ev{*er.integer("frame"), *er.string("name")};
            checkFrame(ev.frame, at, *data);
            if (ev.name.empty()) problem(at, "an event needs a name");
            data->events.push_back(ev);
        });
        // Sorted by frame, with events on the same frame left in file order: a at 10, b at 5 and c
        // at 10 become b, a, c.
        std::stable_sort(data->events.begin(), data->events.end(),
                         [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
        return data;
    }

private:
    static const FieldSpec* find(std::initializer_list<const std::vector<FieldSpec>*> specs,
                                 const std::string& key)
    {
        for (auto* list : specs)
            for (auto& s : *list)
                if (s.key == key) return &s;
        return nullptr;
    }

    // An absent list is no problem here, as the animation's lists are optional. Each entry is
    // passed on with a place such as "animation/clips[0]".
    template <class F> void forEach(const Json& obj, std::string_view list, F check)
    {
        auto it = obj.find(list);
        if (it == obj.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) check((*it)[i], indexed("animation", list, i));
    }

    // A name that is absent or not a string adds no problem here, and existence is tested only
    // when a function was given. The loader gives none, so a missing nested layout does not refuse
    // the outer one; Builder puts an empty node in its place.
    void checkReference(const Json& node, const std::string& where)
    {
        auto ref = FieldReader(node).string(kNestedLayoutField);
        if (!ref) return;
        if (ref->empty())
            problem(where, "'layout' must name a layout");
        else if (exists_ && !exists_(*ref))
            problem(where, "nested layout '" + *ref + "' not found");
    }

    void checkFrame(int frame, const std::string& where, const AnimationData& data)
    {
        if (frame < 0 || frame > data.duration)
            problem(where,
                    "frame " + std::to_string(frame) + " is outside 0-" + std::to_string(data.duration));
    }

    void checkClip(const Json& c, const std::string& where, AnimationData& data)
    {
        if (!checkFields(c, where, {&kClip})) return;
        FieldReader r(c);
        AnimationClip clip{*r.string("name"), *r.integer("start"), *r.integer("end")};
        if (clip.name.empty()) problem(where, "a clip needs a name");
        if (data.findClip(clip.name)) problem(where, "a second clip named '" + clip.name + "'");
        // A clip may be a single frame long (start equal to end) and may end exactly on the
        // duration.
        if (clip.start < 0 || clip.end < clip.start || clip.end > data.duration)
            problem(where, "clip frames must satisfy 0 <= start <= end <= duration");
        data.clips.push_back(clip);
    }

    void checkTrack(const Json& t, const std::string& where, const Json& root, AnimationData& data)
    {
        if (!checkFields(t, where, {&kTrack})) return;
        FieldReader r(t);
        AnimationTrack track;
        track.target = *r.string("target");
        const size_t property = *r.choice("property", kProperties);
        track.property = static_cast<TrackProperty>(property);

        // When the path leads into a nested layout, the node it ends at is unknown here, so the
        // test for an image type below is skipped.
        TargetLookup target = lookUpTarget(root, track.target);
        if (!target.node) {
            problem(where, "unknown animation target '" + track.target + "'");
        } else if (!target.nested && track.property == TrackProperty::Frame &&
                   !showsImage(FieldReader(*target.node).string("type").value_or(""))) {
            problem(where, "a 'frame' track needs a Sprite, Scale9Sprite or ImageView target");
        }

        // Indexing a const Json needs the key to be present; checkFields has made sure of that, as
        // "keys" is required.
        const Json& keys = t["keys"];
        if (keys.empty()) problem(where, "a track needs at least one key");
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = indexed(where, "keys", i);
            if (!checkFields(keys[i], at, {&kKey})) continue;
            FieldReader kr(keys[i]);
            Keyframe key;
            key.frame = *kr.integer("frame");
            key.ease = static_cast<KeyEase>(kr.choice("ease", kEases).value_or(0));
            checkFrame(key.frame, at, data);
            // Compares with the last key stored, and a key out of order is still stored. Frames 0,
            // 20, 10, 15 thus give one problem, at 10, because 15 is then compared with 10. Keys
            // skipped by continue take no part.
            if (!track.keys.empty() && key.frame <= track.keys.back().frame)
                problem(at, "key frames must be in ascending order, each once");
            const Json& v = keys[i]["value"];
            const FieldSpec& valueSpec = kValueSpecs[property];
            if (!hasKind(v, valueSpec)) {
                problem(at, "'value' of a " + std::string(kProperties[property]) + " key must be " +
                                describeKind(valueSpec));
                continue;
            }
            // The dereferences hold because hasKind has just run the same reader on the value.
            // Each case must therefore use the reader of its property's kind in kValueSpecs.
            // Rotation and opacity are single numbers and go in xy.x.
            switch (track.property) {
            case TrackProperty::Position:
                key.xy = *readVec2(v);
                break;
            case TrackProperty::Scale:
                key.xy = *readScale(v);
                break;
            case TrackProperty::Rotation:
                key.xy.x = *readNumber(v);
                break;
            case TrackProperty::Opacity:
                key.xy.x = *readOpacity(v);
                break;
            case TrackProperty::Visible:
                key.flag = *readBool(v);
                break;
            case TrackProperty::Frame:
                key.image = *readImage(v);
                break;
            }
            track.keys.push_back(key);
        }
        data.tracks.push_back(std::move(track));
    }

    std::vector<LayoutProblem>& problems_;
    const LayoutExists& exists_;
};

} // namespace

std::optional<Document> parseDocument(const std::string& text, std::vector<LayoutProblem>& problems,
                                      const LayoutExists& exists)
{
    Json json;
    try {
        // Syntax errors arrive as exceptions and become one problem for the whole file, so callers
        // need not catch them.
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        problems.push_back({"file", std::string("not valid JSON: ") + e.what()});
        return std::nullopt;
    }
    const size_t before = problems.size();
    Checker check(problems, exists);
    // Stops here when a top-level field is wrong, since the code below reads the required ones
    // without testing. Problems in the node tree are then not listed until the top level is right.
    if (!check.checkFields(json, "file", {&kTop})) return std::nullopt;

    FieldReader r(json);
    const int version = *r.integer("version");
    if (version != kFormatVersion) {
        check.problem("file", "format version " + std::to_string(version) + " is not " +
                                  std::to_string(kFormatVersion) + ", the version this program reads");
        return std::nullopt;
    }
    Document doc;
    doc.designSize = *r.size("designSize");
    // The tree is moved, not copied, which leaves json["root"] null. From here on doc.root must be
    // used, as in the call to checkAnimation.
    doc.root = std::move(json["root"]);
    check.checkNode(doc.root, "root", 0, ChildPolicy::Nodes);
    auto anim = json.find("animation");
    // A layout without an animation gets an empty one, so a returned Document has a non-null
    // animation.
    doc.animation =
        anim != json.end() ? check.checkAnimation(*anim, doc.root) : std::make_shared<AnimationData>();
    if (!check.clean(before)) return std::nullopt;
    return doc;
}

} // namespace layoutfile

std::vector<LayoutProblem> validateLayout(const std::string& text, const LayoutExists& exists)
{
    std::vector<LayoutProblem> problems;
    // The document is dropped; only the problems matter here.
    layoutfile::parseDocument(text, problems, exists);
    return problems;
}

std::vector<LayoutProblem> validateLayoutFile(const std::string& path, const LayoutExists& exists)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{"file", "cannot read " + path}};
    // An empty file leaves the text empty, which the parser refuses as invalid JSON, so it is
    // reported like other bad text.
    std::ostringstream text;
    text << in.rdbuf();
    return validateLayout(text.str(), exists);
}

} // namespace engine
