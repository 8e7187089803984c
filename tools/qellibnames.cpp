// Keeps the names a routine library lists beside it:
//   qellibnames LIBRARY...
// writes LIBRARY.NAMES for each, from which the program's start-up registers the
// library's routines without loading it (it is loaded when a model first names one
// of them). The file holds the library's size and time of change: rebuilt or
// replaced, the library is loaded at start-up again until its names are kept anew.
#include <cstdio>
#include <string>
#include "core/libraries/LibraryNames.h"
#include "platform/SharedLibraries.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qellibnames LIBRARY...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::string reason;
        void* library = qel::platform::OpenSharedLibrary(path, &reason);
        if (!library) {
            std::fprintf(stderr, "qellibnames: cannot load %s (%s)\n", path.c_str(), reason.c_str());
            status = 1;
            continue;
        }
        qel::TLibraryNames names;
        bool anyList = false;
        std::string problem;
        qel::ReadLibraryNameLists(library, names, anyList, problem);
        qel::platform::CloseSharedLibrary(library);
        if (!anyList || !problem.empty()) {
            std::fprintf(stderr, "qellibnames: %s lists no usable routine names %s\n", path.c_str(), problem.c_str());
            status = 1;
            continue;
        }
        if (const int code = qel::WriteKeptLibraryNames(path, names); code != 0) {
            std::fprintf(stderr, "qellibnames: cannot write %s (I/O error %d)\n", qel::LibraryNamesPath(path).c_str(), code);
            status = 1;
        }
    }
    return status;
}
