/*
 * Wraps the dlopen family so that callers handle libraries as plain pointers.
 */
#include "platform/SharedLibraries.h"

#include <dlfcn.h>
#include <filesystem>

namespace qel::platform {

void* OpenSharedLibrary(const std::string& path, std::string* error) {
    std::error_code ec;
    // The absolute name contains a slash, which makes dlopen open that file instead of searching.
    // The error_code overload reports failure without throwing.
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec || path.empty()) {
        if (error) *error = "no such file";
        return nullptr;
    }
    // Local symbols: two libraries that export the same routine name keep their own.
    void* library = ::dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        // dlerror may return null, which must not be assigned to a string.
        const char* reason = ::dlerror();
        *error = reason ? reason : "unknown";
    }
    return library;
}

void* SharedLibrarySymbol(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return ::dlsym(library, name);
}

void CloseSharedLibrary(void* library) {
    if (library) ::dlclose(library);
}

}  // namespace qel::platform
