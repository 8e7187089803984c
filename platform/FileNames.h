// Windows file names as documents and directives give them: "\" or "/" separators,
// resolved case-insensitively against the files that exist.
#pragma once
#include <string>
#include <vector>

namespace qel::platform {

// Joins a folder and a name with "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// Turns "\" into "/" and resolves each part case-insensitively where an entry of
// that name exists; parts that do not exist keep the user's case. For reads only: a
// name that does not exist is taken as an existing file of the same letters.
std::string ResolveFileName(const std::string& windowsName);
// The file a write goes to: "\" made "/", the folders found in any letter case as a
// read finds them, the file's own name exactly as written, so that a write never
// replaces a file whose name differs from the one named.
std::string WriteFileName(const std::string& windowsName);
// The entries beside path whose names differ from its name only in letter case (the
// file of exactly that name not among them).
std::vector<std::string> CaseVariants(const std::string& path);
// True for a regular file (not a folder, device or pipe).
bool FileExists(const std::string& path);
// True when anything of that name exists: a file, a folder, a device or a pipe.
bool PathExists(const std::string& path);
// True when both names reach one file (links followed): the same device and inode.
bool SameFile(const std::string& a, const std::string& b);
// The extension with its dot, in upper case, cut to its first four characters
// (".txt" gives ".TXT", ".emfx" gives ".EMF"); empty when the name has none.
std::string UpperExtension(const std::string& name);
// Last-write date-time as a day count from 1899-12-30 (fraction = time of day);
// 0 when the file cannot be opened.
double GetFileDateTime(const std::string& fileName);

}  // namespace qel::platform
