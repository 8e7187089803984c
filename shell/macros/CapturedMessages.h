// The message boxes of a document command run by a macro, kept instead of shown:
// nobody waits at the screen during a macro, so a box would stop a batch run for
// good. Each box gets the answer that goes no further (OK, Cancel, No), as in any
// unattended run, and its text is kept for the macro log.
#pragma once
#include <string>
#include <vector>
#include "platform/Platform.h"

namespace qel {

class CapturedMessages : public platform::MessageBoxes {
public:
    // Takes the place of the installed message boxes until it goes.
    CapturedMessages();
    ~CapturedMessages() override;
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    int32_t ShowMessageBox(const platform::MessageBoxRequest& request) override;
    void ProcessPendingMessages() override { previous_->ProcessPendingMessages(); }

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    platform::MessageBoxes* previous_;
    std::vector<std::string> texts_;
};

}  // namespace qel
