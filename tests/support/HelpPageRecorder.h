// The help pages the program hands to the desktop's opener while a test runs, by file
// name; the program folder meanwhile is the one whose help folder the build installs.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"
#include "support/QelTest.h"

namespace qel::test {

class HelpPageRecorder {
public:
    HelpPageRecorder() : savedProgramDir_(ProgramDir) {
        ProgramDir = ProgramDataFolder();
        platform::InstallSystemOpener([this](const std::string& target) {
            pages.push_back(std::filesystem::path(target).filename().string());
            return true;
        });
    }
    ~HelpPageRecorder() {
        ProgramDir = savedProgramDir_;
        platform::InstallSystemOpener([](const std::string&) { return false; });
    }
    HelpPageRecorder(const HelpPageRecorder&) = delete;
    HelpPageRecorder& operator=(const HelpPageRecorder&) = delete;

    std::vector<std::string> pages;

private:
    std::string savedProgramDir_;
};

}  // namespace qel::test
