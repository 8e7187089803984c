// The message boxes of one command, kept instead of shown: nobody waits at the
// screen while a macro or another program drives this one, so a box would stop the
// run for good. Each box gets the unattended answer (OK, Cancel, No), each file
// dialog is cancelled, and the texts are kept for the command's result.
#pragma once
#include <string>
#include <vector>
#include "platform/UnattendedMode.h"

namespace qel {

class CapturedMessages {
public:
    CapturedMessages() : mode_([this](const std::string& text) { texts_.push_back(text); }) {}
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
    platform::UnattendedMode mode_;  // after texts_: goes first
};

}  // namespace qel
