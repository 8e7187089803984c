#pragma once
// Every benchmark starts the program the same way, quietly and from the data files
// beside it; a failed start names the benchmark and ends it. A step that stops with an
// error is reported the same way too.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/errors/ErrorState.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace qel {

inline bool StartBenchSession(platform::HeadlessPlatform& headless, HeadlessSession& session, const char* bench) {
    headless.quiet = true;
    if (session.Start(headless.AsServices(), true)) return true;
    std::fprintf(stderr, "%s: start-up failed (QEL.DFT beside the program?)\n", bench);
    return false;
}

// Whether the step just run stopped with an error; when it did, its message is printed
// with the benchmark's name and what the step ran.
inline bool BenchStepFailed(const char* bench, const std::string& what) {
    const int32_t code = ErrorCode;
    if (code == 0) return false;
    std::fprintf(stderr, "%s: %s: error %d: %s\n", bench, what.c_str(), code, ErrorBoxText(code).c_str());
    return true;
}

}  // namespace qel
