// Services for tests: answers are queued by the test, every call is recorded, and
// nothing ever blocks on a dialog.
#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/Platform.h"

namespace qel::platform {

class ScriptedPlatform : public MessageBoxes, public Sound, public Keyboard, public Clock,
                         public LocaleInfo, public Clipboard, public ProgramLocation, public FileDialogs {
public:
    // Message boxes: the next queued answer, else the box's first button.
    std::deque<int32_t> answers;
    std::vector<MessageBoxRequest> shownBoxes;
    int pumpCount = 0;
    int32_t ShowMessageBox(const MessageBoxRequest& request) override;
    void ProcessPendingMessages() override { ++pumpCount; }

    std::vector<uint32_t> beeps;
    void MessageBeep(uint32_t soundValue) override { beeps.push_back(soundValue); }

    bool shiftDown = false, ctrlDown = false, escDown = false, altDown = false;
    std::deque<KeyMessage> keyQueue;
    int keyMessagesTaken = 0;
    bool IsKeyDown(Key key) override;
    std::optional<KeyMessage> TakeKeyMessage() override;

    // The tick count moves only when the test says so.
    uint32_t tick = 100000;
    uint32_t TickCount() override { return tick; }

    char decimalSeparator = '.';
    std::string language = "ENU";
    char DecimalSeparator() override { return decimalSeparator; }
    std::string LanguageAbbreviation() override { return language; }

    std::optional<std::string> clipboard;
    bool SetText(const std::string& text) override { clipboard = text; return true; }
    std::optional<std::string> GetText() override { return clipboard; }

    std::string programFolder = ".";
    std::string ProgramFolder() override { return programFolder; }
    // Empty: the running test program, which exists and carries no payload.
    std::string programFile;
    std::string ProgramFile() override {
        if (!programFile.empty()) return programFile;
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? ProgramLocation::ProgramFile() : exe.string();
    }

    // File dialogs: the next queued answer (nothing: cancelled); every request is kept.
    std::deque<std::optional<FileDialogResult>> fileAnswers;
    std::vector<FileDialogRequest> fileRequests;
    std::optional<FileDialogResult> OpenFiles(const FileDialogRequest& request) override { return NextFile(request); }
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override { return NextFile(request); }

    Services AsServices() { return Services{this, this, this, this, this, this, this, this}; }

private:
    std::optional<FileDialogResult> NextFile(const FileDialogRequest& request) {
        fileRequests.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<FileDialogResult> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace qel::platform
