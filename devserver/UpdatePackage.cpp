/*
 * Builds the tree an update client reads: a folder per release with its zip and version file, and
 * an index of all packages at the root. Each file is written under a ".new" name and renamed into
 * place, so a write that reports failure leaves the file of an earlier run as it was. The index
 * goes last, when the packages it names exist.
 */
#include "devserver/UpdatePackage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <zip.h>

namespace devserver {

namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text, std::string* error)
{
    fs::path temp = path;
    temp += ".new";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec && error) *error = "cannot write " + path.string() + ": " + ec.message();
    return !ec;
}

bool writeZip(const fs::path& path, const std::vector<UpdateFile>& files, std::string* error)
{
    fs::path temp = path;
    temp += ".new";
    std::error_code ec;
    // A leftover of a failed run may or may not be there, so the result is ignored.
    fs::remove(temp, ec);
    int zipError = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive) {
        if (error) *error = "cannot create " + temp.string();
        return false;
    }
    for (const UpdateFile& file : files) {
        // The buffers outlive zip_close, which is when libzip reads them.
        zip_source_t* source = zip_source_buffer(archive, file.content.data(), file.content.size(), 0);
        // A path given twice keeps the later content, because of ZIP_FL_OVERWRITE.
        if (!source ||
            zip_file_add(archive, file.path.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive takes over the source only when zip_file_add succeeds; until then it
            // must be freed here.
            if (source) zip_source_free(source);
            if (error) *error = "cannot add " + file.path + " to " + temp.string();
            zip_discard(archive);
            return false;
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded, after its error
    // text has been read.
    if (zip_close(archive) != 0) {
        if (error) *error = "cannot write " + temp.string() + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec && error) *error = "cannot write " + path.string() + ": " + ec.message();
    return !ec;
}

} // namespace

UpdateRelease developmentRelease(const std::string& version)
{
    return {version,
            "res_" + version + ".zip",
            {{"data/config/update_note.txt", "资源已更新到 " + version + "\n"}}};
}

bool writeUpdateService(const std::string& root, const std::vector<UpdateRelease>& releases,
                        std::string* error)
{
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) {
        if (error) *error = "cannot make " + root + ": " + ec.message();
        return false;
    }
    nlohmann::json project = nlohmann::json::array();
    for (const UpdateRelease& release : releases) {
        fs::path folder = fs::path(root) / release.version;
        fs::create_directories(folder, ec);
        if (ec) {
            if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
        fs::path package = folder / release.packageName;
        if (!writeZip(package, release.files, error) ||
            !writeText(folder / "version.txt", release.version, error))
            return false;
        // For version 1.2.1 the entry reads {"version": "1.2.1", "assets": {"res_1.2.1.zip":
        // {"size": N}}}, N being the bytes of the finished zip.
        project.push_back({{"version", release.version},
                           {"assets", {{release.packageName, {{"size", fs::file_size(package, ec)}}}}}});
    }
    return writeText(fs::path(root) / "project.txt", project.dump(2) + "\n", error);
}

} // namespace devserver
