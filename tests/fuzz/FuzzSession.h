// The program's own start-up for a fuzz target, so every hook is in as in qel:
// quiet message boxes, the main window's state; started once and never ended (the
// fuzzer exits without returning).
#pragma once
#include <cstdio>
#include <cstdlib>
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace qel::fuzz {

inline HeadlessSession* StartFuzzSession(const char* target) {
    static platform::HeadlessPlatform headless;
    headless.quiet = true;
    auto* session = new HeadlessSession;
    if (!session->Start(headless.AsServices(), false)) {
        std::fprintf(stderr, "%s: start-up failed (QEL.DFT beside the program?)\n", target);
        std::abort();
    }
    return session;
}

}  // namespace qel::fuzz

// The target's session, started before the first input and never ended.
#define QEL_FUZZ_SESSION(target)                                  \
    namespace {                                                   \
    qel::HeadlessSession* session = nullptr;                      \
    }                                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {          \
        session = qel::fuzz::StartFuzzSession(target);            \
        return 0;                                                 \
    }
