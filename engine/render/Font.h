#pragma once
#include <cstdint>
// Fonts by the names the game uses ("fonts/msyh.ttf", "fonts/msyh-bolt.ttf", ...).
// The game's own font files are not shipped, so every name maps to a CJK font
// installed on the machine; a font file that the resources do hold wins.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FontFile {
    std::string path;  // "" when no font is installed at all
    int faceIndex = 0; // face inside a collection (.ttc)
    bool bold = false; // drawn emboldened: the name asks for a bold face we do not have
    bool operator==(const FontFile&) const = default;
};

class FontRegistry {
public:
    // Resource name -> full path, "" when missing (the file utilities' lookup).
    using Resolver = std::function<std::string(const std::string&)>;

    static FontRegistry& getInstance();

    void setResolver(Resolver resolver);
    // Pins a name to a file, ahead of the resources and the installed font.
    void registerFont(const std::string& name, const FontFile& file);
    // The file to draw `name` with. Never fails: the path is "" only when the machine has no font.
    FontFile lookup(const std::string& name);
    // The installed font every unknown name falls back to.
    const FontFile& systemFont();

    // Forgets registrations, the resolver and what was found (tests).
    void reset();
    // Changes whenever a name may have come to stand for another file.
    uint64_t generation() const { return generation_; }

    // Where the free CJK font is looked for first, in order.
    static const std::vector<std::string>& candidatePaths();

private:
    std::map<std::string, FontFile> pinned_;
    std::map<std::string, FontFile> found_;
    Resolver resolver_;
    std::optional<FontFile> system_;
    uint64_t generation_ = 0;
};

} // namespace engine
