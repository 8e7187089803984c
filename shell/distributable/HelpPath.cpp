#include "shell/distributable/HelpPath.h"

#include "platform/FileNames.h"

namespace qel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string RelativeHelpPath(const std::string& path, bool alwaysPrefix) {
    std::string p = Trimmed(path);
    if (p.empty()) return p;
    // The separator the user wrote is the one the stored path keeps.
    const std::size_t firstSeparator = p.find_first_of("\\/");
    const char separator = firstSeparator == std::string::npos ? '\\' : p[firstSeparator];
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    if (!p.empty() && IsSeparator(p[0])) {
        p.erase(0, 1);
        const std::size_t next = p.find_first_of("\\/");
        if (next != std::string::npos) return ".." + p.substr(next);
    }
    const bool relative = p.find("..\\") != std::string::npos || p.find("../") != std::string::npos;
    if (alwaysPrefix || !relative) return std::string("..") + separator + p;
    return p;
}

std::string ResolveModelHelpPath(const std::string& stored, const std::string& programFolder) {
    std::string path = stored;
    if (path.size() >= 3 && path[0] == '.' && path[1] == '.' && IsSeparator(path[2]))
        path = platform::JoinPath(programFolder, path.substr(3));
    return platform::ResolveFileName(path);
}

}  // namespace qel
