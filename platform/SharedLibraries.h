// Shared objects loaded at run time (external routine libraries).
#pragma once
#include <string>

namespace qel::platform {

// Loads the shared object at path. A path without a folder is taken in the current
// folder: the loader's own search (LD_LIBRARY_PATH, the system folders) is never
// used, so a library name can only ever load the file it names. nullptr on failure,
// with the loader's reason in error when given.
void* OpenSharedLibrary(const std::string& path, std::string* error = nullptr);
// The address of the export name; nullptr when the library has none.
void* SharedLibrarySymbol(void* library, const char* name);
void CloseSharedLibrary(void* library);

}  // namespace qel::platform
