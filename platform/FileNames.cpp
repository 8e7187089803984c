/*
 * Maps Windows file names to paths on a file system that tells letter case apart, and answers
 * questions about the files there. ResolveFileName walks a path part by part, and WriteFileName
 * uses it for the folder only. Failed file system queries raise no exception but count as nothing
 * found, so callers get false, 0, an empty list or the name as written.
 */
#include "platform/FileNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qel::platform {

std::string JoinPath(const std::string& folder, const std::string& name) {
    // No folder gives the bare name, so a relative name does not turn into one under the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

static bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching toupper as negative values.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string ResolveFileName(const std::string& windowsName) {
    std::string name = windowsName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) return name;
    std::error_code ec;
    // The exact spelling wins over names that differ only in case.
    if (fs::exists(name, ec)) return name;
    bool absolute = name[0] == '/';
    std::string current = absolute ? "/" : "";
    std::size_t pos = absolute ? 1 : 0;
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        std::string part = name.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // After the last part pos passes the end, which stops the loop. Empty parts, as in "a//b",
        // are skipped.
        pos = slash == std::string::npos ? name.size() + 1 : slash + 1;
        if (part.empty()) continue;
        std::string chosen = part;
        std::string dir = current.empty() ? "." : current;
        // The folder is listed only when the part is missing as spelled. With data/foo.txt on
        // disk, "DATA\FOO.TXT" becomes "data/foo.txt". If several entries match, the first in
        // directory order is taken, and that order is not fixed.
        if (part != "." && part != ".." && !fs::exists(JoinPath(dir, part), ec)) {
            for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
                std::string entry = it->path().filename().string();
                if (SameIgnoringCase(entry, part)) { chosen = entry; break; }
            }
            ec.clear();
        }
        current = current.empty() ? chosen : JoinPath(current, chosen);
    }
    return current;
}

std::string WriteFileName(const std::string& windowsName) {
    std::string name = windowsName;
    std::replace(name.begin(), name.end(), '\\', '/');
    // With a folder "docs" on disk and no "DOCS", "DOCS\New.txt" gives "docs/New.txt", even when
    // "docs/new.txt" exists.
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return name;
    // The root folder stays "/".
    const std::string folder = slash == 0 ? std::string("/") : ResolveFileName(name.substr(0, slash));
    return JoinPath(folder, name.substr(slash + 1));
}

std::vector<std::string> CaseVariants(const std::string& path) {
    std::vector<std::string> variants;
    const fs::path p(path);
    const std::string name = p.filename().string();
    // A path ending in "/" has no name to compare.
    if (name.empty()) return variants;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // The folder is put back only when path had one, so a variant can stand in path's place.
        if (entry != name && SameIgnoringCase(entry, name))
            variants.push_back(p.has_parent_path() ? (p.parent_path() / entry).string() : entry);
    }
    // Directory order is not fixed; sorting makes the result repeatable.
    std::sort(variants.begin(), variants.end());
    return variants;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    // Names that cannot be reached are never the same file, even when spelled alike.
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

double GetFileDateTime(const std::string& fileName) {
    // A file that cannot be read has no date to go by; asked without opening it, so
    // that a pipe put in the file's place does not wait for a writer.
    struct stat st {};
    if (::access(fileName.c_str(), R_OK) != 0 || ::stat(fileName.c_str(), &st) != 0) return 0;
    // Local time, as the file dates are shown to the user.
    std::time_t t = st.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    // The offset in force at the file's own time, daylight saving included. Local noon on
    // 1970-01-02 gives 25569 + 1.5 = 25570.5.
    double secondsEast = static_cast<double>(local.tm_gmtoff);
    // 25569 days lie between 1899-12-30 and 1970-01-01.
    return 25569.0 + (static_cast<double>(t) + secondsEast) / 86400.0;
}

std::string UpperExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = name.substr(dot, 4);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

}  // namespace qel::platform
