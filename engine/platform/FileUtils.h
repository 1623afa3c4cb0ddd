#pragma once
// Resource lookup through search paths, and file access in the writable folder.
// Used on the screen thread only.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Folder of the writable path that holds downloaded resources. When it exists at start
    // (or when the writable path is set), it is put first among the search paths, so that
    // updated files win from the first lookup of every run.
    static constexpr const char* kUpdateFolder = "update/";
    static constexpr const char* kAppFolder = "tolv-client";

    static FileUtils& getInstance();
    // Drops the instance; the next getInstance starts afresh (tests, simulated restarts).
    static void destroyInstance();

    // Folder against which relative search paths are taken ("" = the working folder).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }

    // A path already in the list is moved rather than duplicated.
    void addSearchPath(const std::string& path, bool front = false);
    // Replaces the whole list, the update folder included.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The notice is a log line for each resource that cannot be found.
    void setPopupNotify(bool on) { popupNotify_ = on; }
    bool isPopupNotify() const { return popupNotify_; }

    // Full path of a resource name: an absolute name as it is, else the first search path
    // that has it, else the resource root. "" when missing or when the name holds "..".
    // Lookups are remembered until the search paths, the root or the writable path
    // change, or a file is written or removed through here; whoever puts files under
    // a search path otherwise says so with purgeCachedEntries.
    std::string fullPathForFilename(const std::string& name) const;
    // The same without the notice: none when missing.
    std::optional<std::string> resolve(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    void purgeCachedEntries();
    // Whole file as text; "" when missing.
    std::string getStringFromFile(const std::string& name) const;

    // The user's data folder for this application, ending in "/", created on first use:
    // $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/ unless overridden.
    const std::string& getWritablePath();
    void setWritablePath(const std::string& dir);

    // The calls below take a full path; a relative one is taken inside the writable
    // folder, and one that holds ".." is refused.
    // Replaces the file as a whole (never half written) and creates missing folders.
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool createDirectory(const std::string& path);
    bool isDirectoryExist(const std::string& path);
    // Removes a file (not a folder); false when there was none.
    bool removeFile(const std::string& path);

private:
    FileUtils();
    std::optional<std::string> lookUp(const std::string& name) const;
    std::string searchDir(const std::string& searchPath) const;
    std::optional<std::string> writableTarget(const std::string& path);
    void placeUpdateFolderFirst();

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string updateSearchPath_; // the entry placeUpdateFolderFirst added, if any
    bool popupNotify_ = true;
    // A screen asks for the same few hundred pictures again and again, each a file
    // looked for under every search path.
    static constexpr size_t kMostRemembered = 4096;
    mutable std::unordered_map<std::string, std::optional<std::string>> found_;
};

} // namespace engine
