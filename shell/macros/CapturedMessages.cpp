/*
 * Stands in for the platform's message handler while an object lives, keeping each text and
 * answering at once. Nested objects must end in reverse order, so that each restores the handler
 * it found.
 */
#include "shell/macros/CapturedMessages.h"

namespace qel {

CapturedMessages::CapturedMessages() : previous_(platform::Current().messages) { platform::Current().messages = this; }

CapturedMessages::~CapturedMessages() { platform::Current().messages = previous_; }

int32_t CapturedMessages::ShowMessageBox(const platform::MessageBoxRequest& request) {
    texts_.push_back(request.text);
    switch (request.buttons) {
        case platform::MessageButtons::OK: return platform::mrOK;
        case platform::MessageButtons::OKCancel: return platform::mrCancel;
        default: return platform::mrNo;
    }
}

}  // namespace qel
