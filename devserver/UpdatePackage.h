#pragma once
// The resource update service's files: "project.txt" (a JSON array of
// {version, assets}) and, per version, a folder with the package zip named
// by its assets key and a "version.txt" holding the version.
#include <string>
#include <vector>

namespace devserver {

struct UpdateFile {
    std::string path; // inside the package, "/"-separated and relative
    std::string content;
};

struct UpdateRelease {
    std::string version;     // "1.2.1"
    std::string packageName; // the assets key, e.g. "res_1.2.1.zip"
    std::vector<UpdateFile> files;
};

// The one release the development backend offers: a text file of the
// resources changed to name the version.
UpdateRelease developmentRelease(const std::string& version);

// Writes the whole service under `root` (made when missing), replacing what
// these releases wrote before. False with the reason on failure.
bool writeUpdateService(const std::string& root, const std::vector<UpdateRelease>& releases,
                        std::string* error);

} // namespace devserver
