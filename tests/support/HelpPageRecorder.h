// The help pages the program opens while a test runs (in its help window, or handed
// to the desktop's opener where it has none), by file name; the program folder
// meanwhile is the one whose help folder the build installs.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"
#include "shell/help/ProgramHelp.h"
#include "support/QelTest.h"

namespace qel::test {

class HelpPageRecorder {
public:
    HelpPageRecorder() : savedProgramDir_(ProgramDir), savedWindow_(ShowHelpPage) {
        ProgramDir = ProgramDataFolder();
        const auto record = [this](const std::string& target) {
            pages.push_back(std::filesystem::path(target).filename().string());
            return true;
        };
        platform::InstallSystemOpener(record);
        if (ShowHelpPage) ShowHelpPage = [record](const std::string& path) { record(path); };
    }
    ~HelpPageRecorder() {
        ProgramDir = savedProgramDir_;
        ShowHelpPage = savedWindow_;
        platform::InstallSystemOpener([](const std::string&) { return false; });
    }
    HelpPageRecorder(const HelpPageRecorder&) = delete;
    HelpPageRecorder& operator=(const HelpPageRecorder&) = delete;

    std::vector<std::string> pages;

private:
    std::string savedProgramDir_;
    std::function<void(const std::string&)> savedWindow_;
};

}  // namespace qel::test
