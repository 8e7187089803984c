// Services for runs without a display (the solver driver, benchmarks): no window
// is shown, boxes print to standard error and take their first button.
#pragma once
#include "platform/Platform.h"

namespace qel::platform {

class HeadlessPlatform : public MessageBoxes, public Sound, public Keyboard, public Clock,
                         public LocaleInfo, public Clipboard, public ProgramLocation, public FileDialogs {
public:
    int32_t ShowMessageBox(const MessageBoxRequest& request) override;
    void ProcessPendingMessages() override {}
    void MessageBeep(uint32_t) override {}
    bool IsKeyDown(Key) override { return false; }
    std::optional<KeyMessage> TakeKeyMessage() override { return std::nullopt; }
    uint32_t TickCount() override;
    char DecimalSeparator() override { return '.'; }
    std::string LanguageAbbreviation() override;
    bool SetText(const std::string& text) override { clip_ = text; return true; }
    std::optional<std::string> GetText() override { return clip_; }
    std::string ProgramFolder() override;
    std::string ProgramFile() override;
    // No one to ask: every file dialog is cancelled.
    std::optional<FileDialogResult> OpenFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    Services AsServices();
    bool quiet = false;  // no output for boxes

private:
    std::string clip_;
};

// Folder of the running executable (QEL_PROGRAM_DIR overrides it).
std::string ExecutableFolder();
// The running program file itself (a distributable program reads its payload from it).
std::string ExecutableFile();

}  // namespace qel::platform
