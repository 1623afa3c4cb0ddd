/*
 * Builds node trees and timelines from layout files. A resource name becomes a file name, then a
 * full path, under which a cache holds the checked document; Builder then walks the document's
 * tree and calls itself for nested layouts. Documents are shared and constant, while nodes and
 * timelines are made anew for each call. A file that is not found or is refused gives null to the
 * caller, but inside another layout an empty node takes its place, so the rest still appears.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutTypes.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

using layoutfile::Document;
using layoutfile::FieldReader;
using layoutfile::Json;

constexpr const char* kTimelineKey = "layout.timeline";
constexpr std::string_view kFolder = "layouts/";
// Counts the outermost file, so at most seven layouts can be nested inside one another below it.
constexpr size_t kMaxNesting = 8;
constexpr size_t kProblemsLogged = 5;

// Keeps a timeline with the node it belongs to, under kTimelineKey, where getTimeline finds it.
class TimelineComponent : public NodeComponent {
public:
    explicit TimelineComponent(RefPtr<Timeline> t) : timeline(std::move(t)) {}
    RefPtr<NodeComponent> cloneComponent() const override
    {
        // The copy gets its own clone of the timeline, so two nodes do not drive one. getTimeline
        // attaches the clone to its node when it is first asked for.
        return makeRef<TimelineComponent>(refCast<Timeline>(timeline->clone()));
    }
    RefPtr<Timeline> timeline;
};

bool endsWith(const std::string& s, std::string_view suffix)
{
    // The length test must come first, or the subtraction would wrap for a short string.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The full path of the layout file of a resource name; none when there is no such file.
std::optional<std::string> locate(const std::string& name)
{
    std::string file = LayoutLoader::fileNameFor(name);
    auto& fu = FileUtils::getInstance();
    if (file.empty() || !fu.isFileExist(file)) return std::nullopt;
    // The full path is what identifies a file, both in the cache and in the test for self-nesting.
    // Two spellings such as "csb/menu.csb" and "menu" lead to the same path.
    return fu.fullPathForFilename(file);
}

// With 12 problems, the first five are logged one by one, then a line says 7 more.
void logProblems(const std::string& label, const std::vector<LayoutProblem>& problems)
{
    for (size_t i = 0; i < problems.size() && i < kProblemsLogged; ++i)
        logError("layout ", label, ": ", problems[i].text());
    if (problems.size() > kProblemsLogged)
        logError("layout ", label, ": and ", problems.size() - kProblemsLogged, " more problems");
}

std::optional<Document> parse(const std::string& text, const std::string& label)
{
    std::vector<LayoutProblem> problems;
    // No exists function is passed, so a missing nested layout is left for buildNested to handle.
    auto doc = layoutfile::parseDocument(text, problems);
    if (!doc) logProblems(label, problems);
    return doc;
}

// Checked layout files by full path, kept for their next opening: reading and
// checking a large layout costs milliseconds, each time a panel opens. A file whose
// size or time has changed (a downloaded package replaced it) is read again. Bounded
// by the bytes of the files kept, the least recently opened dropped first.
class DocumentCache {
public:
    // 512 KiB, measured by the length of the file texts and not by the memory the parsed documents
    // take.
    static constexpr size_t kMostBytes = size_t(512) << 10;

    std::shared_ptr<const Document> get(const std::string& path)
    {
        // Taken before the file is read. If the file changes in between, the entry carries the
        // older stamp, and the next call sees a mismatch and reads again.
        const std::optional<Stamp> stamp = stampOf(path);
        if (auto it = entries_.find(path); it != entries_.end()) {
            if (stamp && it->second.stamp == *stamp) {
                // Splicing moves the list node itself, so the iterator stored in the entry stays
                // valid.
                order_.splice(order_.begin(), order_, it->second.place);
                return it->second.doc;
            }
            drop(it);
        }
        const std::string text = FileUtils::getInstance().getStringFromFile(path);
        auto parsed = parse(text, path);
        // A refused file is not kept, so its problems are logged again at the next opening.
        if (!parsed) return nullptr;
        auto doc = std::make_shared<const Document>(std::move(*parsed));
        // Without a stamp a later change could not be noticed, so the document is returned but not
        // kept. Refusing texts above the limit also makes the loop below end in time: once the
        // cache is empty, the new text fits.
        if (!stamp || text.size() > kMostBytes) return doc;
        while (bytes_ + text.size() > kMostBytes) drop(entries_.find(order_.back()));
        // The path goes in front first, so that order_.begin() in the entry points to it.
        order_.push_front(path);
        entries_.emplace(path, Entry{doc, *stamp, text.size(), order_.begin()});
        bytes_ += text.size();
        return doc;
    }

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::shared_ptr<const Document> doc;
        Stamp stamp;
        size_t bytes = 0;
        std::list<std::string>::iterator place;
    };

    static std::optional<Stamp> stampOf(const std::string& path)
    {
        // The error_code forms report failure without throwing; if either call fails there is no
        // stamp at all.
        std::error_code sizeError, timeError;
        Stamp s{std::filesystem::file_size(path, sizeError), std::filesystem::last_write_time(path, timeError)};
        if (sizeError || timeError) return std::nullopt;
        return s;
    }

    // The entry goes last, because the two lines before it still read from it. Callers that hold
    // the document keep it alive through their shared_ptr.
    void drop(std::unordered_map<std::string, Entry>::iterator it)
    {
        bytes_ -= it->second.bytes;
        order_.erase(it->second.place);
        entries_.erase(it);
    }

    // Both containers hold the same paths, and bytes_ is the sum of the entries' bytes. Entries
    // must go in and out together with their place in order_.
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_; // most recently opened first
    size_t bytes_ = 0;
};

// One cache serves load and buildNested alike, so a layout used in several panels need not be
// parsed for each while it is kept.
std::shared_ptr<const Document> document(const std::string& path)
{
    static DocumentCache cache;
    return cache.get(path);
}

// The document of a layout file by resource name, and the file's path.
std::optional<std::pair<std::shared_ptr<const Document>, std::string>> load(const std::string& name)
{
    auto path = locate(name);
    if (!path) {
        logWarn("layout not found: '", name, "' (looked for ", LayoutLoader::fileNameFor(name), ")");
        return std::nullopt;
    }
    auto doc = document(*path);
    // The problems have already been logged by parse.
    if (!doc) return std::nullopt;
    return std::make_pair(std::move(doc), *path);
}

// Builds the nodes of a checked document, loading nested layouts as it goes.
class Builder {
public:
    // The label stays in files_ exactly while its tree is being built, which lets the same layout
    // appear twice side by side but not inside itself.
    RefPtr<Node> buildFile(const Document& doc, const std::string& label)
    {
        files_.push_back(label);
        RefPtr<Node> root = build(doc.root);
        files_.pop_back();
        return root;
    }

private:
    RefPtr<Node> build(const Json& json)
    {
        FieldReader r(json);
        const layoutfile::NodeType* type = layoutfile::findNodeType(r.string("type").value_or(""));
        if (!type) return Node::create(); // a checked document has none of these
        // A type without a create function is built as a nested layout.
        RefPtr<Node> node = type->create ? type->create(r)
                                         : buildNested(r.string(layoutfile::kNestedLayoutField).value_or(""));
        if (!node) {
            logError("layout ", files_.back(), ": could not make a ", type->name,
                     "; an empty node stands in");
            node = Node::create();
        }
        // For a nested layout this acts on the root of the inner file, after that file's own
        // fields were applied.
        layoutfile::applyCommonFields(*node, r, type->widget);
        // Each child is complete, with its own children, before it is added, and the parent's type
        // decides how it is added.
        if (auto children = json.find("children"); children != json.end())
            for (auto& c : *children)
                if (auto child = build(c)) type->addChild(*node, *child);
        return node;
    }

    RefPtr<Node> buildNested(const std::string& ref)
    {
        auto path = locate(ref);
        // Refers into files_, which buildFile below pushes to and may reallocate, so it must not
        // be used after that call.
        const std::string& outer = files_.back();
        if (!path) {
            logWarn("layout ", outer, ": nested layout '", ref, "' not found; an empty node stands in");
            return Node::create();
        }
        // If a nests b and b nests a, files_ holds a and b when a comes up again, and the search
        // finds it. The size test stops long chains without a repeat.
        if (std::find(files_.begin(), files_.end(), *path) != files_.end() || files_.size() >= kMaxNesting) {
            logError("layout ", outer, ": nested layout '", ref,
                     "' nests itself or too deep; an empty node stands in");
            return Node::create();
        }
        auto doc = document(*path);
        if (!doc) return Node::create();
        RefPtr<Node> root = buildFile(*doc, *path);
        // Each nested instance gets its own timeline over the shared animation data. It is not
        // attached here; getTimeline does that on demand.
        root->setComponent(kTimelineKey, makeRef<TimelineComponent>(Timeline::create(doc->animation)).get());
        return root;
    }

    std::vector<std::string> files_; // the files being built, outermost first
};

} // namespace

// Strips a leading "csb/" and one known extension: "csb/ui/menu.csb" becomes
// "layouts/ui/menu.json". The result is empty when nothing is left, as for "csb/" or ".csb", and
// locate takes that as not found.
std::string LayoutLoader::fileNameFor(const std::string& name)
{
    if (name.empty()) return {};
    std::string stem = name.rfind("csb/", 0) == 0 ? name.substr(4) : name;
    if (endsWith(stem, ".csb"))
        stem.resize(stem.size() - 4);
    else if (endsWith(stem, ".json"))
        stem.resize(stem.size() - 5);
    if (stem.empty()) return {};
    return std::string(kFolder) + stem + ".json";
}

bool LayoutLoader::exists(const std::string& name)
{
    // Looks only for the file, so a layout that exists may still be refused when loaded.
    return locate(name).has_value();
}

RefPtr<Node> LayoutLoader::createNode(const std::string& name)
{
    auto loaded = load(name);
    if (!loaded) return nullptr;
    // The root gets no timeline component from this call; the outer layout's animation comes from
    // createTimeline.
    return Builder().buildFile(*loaded->first, loaded->second);
}

// Bypasses the cache for the outer text, though nested layouts still go through it. The label
// names the text in log messages.
RefPtr<Node> LayoutLoader::createNodeFromString(const std::string& text, const std::string& label)
{
    auto doc = parse(text, label);
    if (!doc) return nullptr;
    return Builder().buildFile(*doc, label);
}

RefPtr<Timeline> LayoutLoader::createTimeline(const std::string& name)
{
    auto loaded = load(name);
    if (!loaded) return nullptr;
    // A new timeline for each call, not attached to a node here.
    return Timeline::create(loaded->first->animation);
}

Timeline* getTimeline(Node* node)
{
    // Gives null for a null node as well as for one without the component.
    auto* c = node ? dynamic_cast<TimelineComponent*>(node->getComponent(kTimelineKey)) : nullptr;
    if (!c) return nullptr;
    // Attaches on first use, and again when the timeline's target is some other node. The returned
    // pointer is owned by the component, so it lasts no longer than that unless the caller keeps a
    // reference.
    if (c->timeline->getTarget() != node) c->timeline->attach(node);
    return c->timeline.get();
}

} // namespace engine
