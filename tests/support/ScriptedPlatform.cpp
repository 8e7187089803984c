/*
 * Plays the user for the code under test: message boxes are logged and answered from a queue, keys
 * held down are plain flags, and key messages come off a second queue in order.
 */
#include "support/ScriptedPlatform.h"

namespace qel::platform {

int32_t ScriptedPlatform::ShowMessageBox(const MessageBoxRequest& request) {
    shownBoxes.push_back(request);
    if (!answers.empty()) {
        int32_t a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (request.buttons) {
        case MessageButtons::OK:
        case MessageButtons::OKCancel: return mrOK;
        default: return mrYes;
    }
}

bool ScriptedPlatform::IsKeyDown(Key key) {
    switch (key) {
        case Key::Shift: return shiftDown;
        case Key::Ctrl: return ctrlDown;
        case Key::Esc: return escDown;
        case Key::Alt: return altDown;
    }
    return false;
}

// An empty queue leaves keyMessagesTaken alone, so it counts delivered messages, not polls.
std::optional<KeyMessage> ScriptedPlatform::TakeKeyMessage() {
    if (keyQueue.empty()) return std::nullopt;
    KeyMessage m = keyQueue.front();
    keyQueue.pop_front();
    ++keyMessagesTaken;
    return m;
}

}  // namespace qel::platform
