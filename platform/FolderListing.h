// Listings of a folder's entries for the library scans, in a fixed order: sorted by
// their names in capitals, byte by byte, whatever order the file system keeps.
#pragma once
#include <string>
#include <vector>

namespace qel::platform {

// The regular files of folder whose extension is upperExtension (".DLL") in any
// case; hidden files (a leading ".") are left out. Names only.
std::vector<std::string> ListFilesWithExtension(const std::string& folder, const std::string& upperExtension);
// The direct subfolders of folder, hidden ones left out. Names only.
std::vector<std::string> ListSubfolders(const std::string& folder);
// The folder part of a path ("." when it has none) and the file name after it.
std::string FolderOfPath(const std::string& path);
std::string FileOfPath(const std::string& path);
// True when folder names an existing folder.
bool FolderExists(const std::string& folder);

}  // namespace qel::platform
