/*
 * Lists a folder's files or subfolders and splits paths at their last "/". Both listings go
 * through ListSorted, which skips hidden names and sorts, while each passes its own test for an
 * entry. A folder that cannot be read gives an empty list.
 */
#include "platform/FolderListing.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace qel::platform {

namespace {

// Only a to z change, whatever the locale, so the sort order does not depend on the user's
// settings.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The entries of folder that pass keep, sorted by their names in capitals.
template <class Keep>
std::vector<std::string> ListSorted(const std::string& folder, Keep keep) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error partway ends the loop and keeps the names found so far.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (keep(*it, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = Upper(a), ub = Upper(b);
        // Names equal in capitals fall back to their own bytes, so "ABC" stands before "abc" on
        // every run.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

}  // namespace

std::vector<std::string> ListFilesWithExtension(const std::string& folder, const std::string& upperExtension) {
    return ListSorted(folder, [&](const fs::directory_entry& entry, const std::string& name) {
        std::error_code ec;
        // Links are followed, so a link to a regular file is listed too.
        if (!entry.is_regular_file(ec)) return false;
        const std::size_t dot = name.rfind('.');
        // Only the name's side is raised; upperExtension must come in capitals with its dot. The
        // last dot counts: "a.tar.gz" matches ".GZ".
        return dot != std::string::npos && Upper(name.substr(dot)) == upperExtension;
    });
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
    return ListSorted(folder, [](const fs::directory_entry& entry, const std::string&) {
        std::error_code ec;
        return entry.is_directory(ec);
    });
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/lib" gives "/", not an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A path ending in "/" gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

}  // namespace qel::platform
