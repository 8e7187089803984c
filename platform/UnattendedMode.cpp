/*
 * Answers message boxes and file dialogs in place of a user by putting itself into the services of
 * Current() and reporting each request as one line. The two pointers there are the shared state:
 * the constructor saves and replaces them, the destructor writes them back. Nested instances must
 * therefore end in reverse order, or a dead one is put back.
 */
#include "platform/UnattendedMode.h"

namespace qel::platform {

int32_t UnattendedAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OK: return mrOK;
        case MessageButtons::OKCancel: return mrCancel;
        default: return mrNo;
    }
}

std::string OneLineText(const std::string& text) {
    std::string line;
    // A break at the start or end leaves nothing, and blanks before a break are dropped: "a
    // \r\n\nb" becomes "a", two blanks, "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        // One break of any kind (CR LF, LF, CR) and the breaks after it: two blanks.
        while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty() && i + 1 < text.size()) line += "  ";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The former services are read before this object replaces them; ProcessPendingMessages still
// calls the former boxes, so they must outlive it.
UnattendedMode::UnattendedMode(Report report)
    : report_(std::move(report)), previousMessages_(Current().messages), previousFiles_(Current().files) {
    Current().messages = this;
    Current().files = this;
}

UnattendedMode::~UnattendedMode() {
    Current().messages = previousMessages_;
    Current().files = previousFiles_;
}

int32_t UnattendedMode::ShowMessageBox(const MessageBoxRequest& request) {
    if (report_) report_(OneLineText(request.text));
    return UnattendedAnswer(request.buttons);
}

std::optional<FileDialogResult> UnattendedMode::Cancelled(const FileDialogRequest& request) {
    if (report_) report_("No file was chosen for \"" + request.title + "\": nobody is there to choose one.");
    return std::nullopt;
}

std::optional<FileDialogResult> UnattendedMode::OpenFiles(const FileDialogRequest& request) { return Cancelled(request); }

std::optional<FileDialogResult> UnattendedMode::SaveFile(const FileDialogRequest& request) { return Cancelled(request); }

}  // namespace qel::platform
