#pragma once
// Every benchmark starts the program the same way, quietly and from the data files
// beside it; a failed start names the benchmark and ends it.

#include <cstdio>

#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace qel {

inline bool StartBenchSession(platform::HeadlessPlatform& headless, HeadlessSession& session, const char* bench) {
    headless.quiet = true;
    if (session.Start(headless.AsServices(), true)) return true;
    std::fprintf(stderr, "%s: start-up failed (QEL.DFT beside the program?)\n", bench);
    return false;
}

}  // namespace qel
