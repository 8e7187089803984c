// A mark the program leaves on a file it wrote (an extended attribute in the user
// name space), so that it can later tell its own output from a user's file of the
// same name. Not every file system keeps such marks: a mark that could not be set
// is simply absent later, and the callers then judge by the file's content.
#pragma once
#include <string>

namespace qel::platform {

// Sets the mark name (a short word) to value on the file; false when the file
// system keeps no marks or the file cannot take one.
bool SetFileMark(const std::string& path, const std::string& name, const std::string& value);
// The value of the mark name on the file; empty when it has none. A link is not
// followed: its own mark (none) is read.
std::string FileMark(const std::string& path, const std::string& name);

// Whether the file system of a folder keeps marks: one is set on a scratch file made
// there (and removed at once). False when it keeps none, or nothing can be made there.
bool FolderKeepsMarks(const std::string& folder);

}  // namespace qel::platform
