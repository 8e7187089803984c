/*
 * Turns a help file path into a form relative to the program's folder for storing, and turns that
 * form back into a real file name at run time. The leading ".." joins the two halves: the first
 * writes it, the second replaces it with the folder.
 */
#include "shell/distributable/HelpPath.h"

#include "core/text/TextTrim.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string RelativeHelpPath(const std::string& path, bool alwaysPrefix) {
    std::string p = TrimmedText(path);
    if (p.empty()) return p;
    // The separator the user wrote is the one the stored path keeps.
    const std::size_t firstSeparator = p.find_first_of("\\/");
    // Picked before the cuts below, so "/A.HLP" still gives "../A.HLP" although its one slash is
    // erased.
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
    // A path without this prefix, such as one with a drive, goes on unchanged.
    if (path.size() >= 3 && path[0] == '.' && path[1] == '.' && IsSeparator(path[2]))
        path = platform::JoinPath(programFolder, path.substr(3));
    return platform::ResolveFileName(path);
}

}  // namespace qel
