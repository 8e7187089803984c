// The routine library JANAF.DLP: the procedure JANAF, in the procedure form of
// external routines, with its data appended behind the library's code. The
// library scan finds it in the program's library folder and registers JANAF; each
// call reads the JANAF.DLP of the folder the library was loaded from.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include "solver/external/JanafProcedure.h"

#define QEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string libraryFolder;

// The folder of this library file, when the program has not said it.
std::string OwnFolder() {
    if (!libraryFolder.empty()) return libraryFolder;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

QEL_EXPORT void QelSetLibraryFolder(const char* folder) { libraryFolder = folder != nullptr ? folder : ""; }

// text: a length byte and at most maxLength characters; the substance on entry,
// empty on success or the error text on return.
QEL_EXPORT void JANAF(unsigned char* text, int32_t maxLength, int32_t mode, qel::TExternalArgNode* inputs,
                      qel::TExternalArgNode* outputs) {
    const std::size_t limit = static_cast<std::size_t>(std::clamp(maxLength, 0, 255));
    std::string s(reinterpret_cast<const char*>(text + 1), std::min<std::size_t>(text[0], limit));
    qel::RunJanafProcedure(s, mode, inputs, outputs, OwnFolder());
    const std::size_t length = std::min(s.size(), limit);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, s.data(), length);
}
