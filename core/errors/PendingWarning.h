// A warning pending in the error state, kept through work that starts from a clear
// error state.
#pragma once
#include <cstdint>
#include <string>
#include "core/errors/ErrorState.h"

namespace qel {

// Keeps a warning pending when a call begins (ErrorCode below zero, with its text)
// when the call ends without an error or a warning of its own: code that clears the
// error state to start its work must not drop the warning of an equation evaluated
// before it.
class TPendingWarningKept {
public:
    TPendingWarningKept() : code_(ErrorCode), text_(ErrorCode < 0 ? MessageText : std::string()) {}
    ~TPendingWarningKept() {
        if (code_ >= 0 || ErrorCode != 0) return;
        ErrorCode = code_;
        MessageText = text_;
    }
    TPendingWarningKept(const TPendingWarningKept&) = delete;
    TPendingWarningKept& operator=(const TPendingWarningKept&) = delete;

private:
    int32_t code_;
    std::string text_;
};

}  // namespace qel
