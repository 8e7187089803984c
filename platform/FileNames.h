// Windows file names as documents and directives give them: "\" or "/" separators,
// resolved case-insensitively against the files that exist.
#pragma once
#include <string>

namespace qel::platform {

// Joins a folder and a name with "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// Turns "\" into "/" and resolves each part case-insensitively where an entry of
// that name exists; parts that do not exist keep the user's case (for new files).
std::string ResolveFileName(const std::string& windowsName);
// True for a regular file (not a folder, device or pipe).
bool FileExists(const std::string& path);
// True when anything of that name exists: a file, a folder, a device or a pipe.
bool PathExists(const std::string& path);
// The extension with its dot, in upper case, cut to its first four characters
// (".txt" gives ".TXT", ".emfx" gives ".EMF"); empty when the name has none.
std::string UpperExtension(const std::string& name);
// Last-write date-time as a day count from 1899-12-30 (fraction = time of day);
// 0 when the file cannot be opened.
double GetFileDateTime(const std::string& fileName);

}  // namespace qel::platform
