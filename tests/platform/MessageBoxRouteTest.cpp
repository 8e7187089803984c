// Every message box of the program goes through the installed platform services, so
// that an unattended run (which installs its own) hears each one and nothing waits
// at a screen nobody watches: the toolkit's box classes appear only in the platform's
// Qt layer, and no code outside the platform asks any services but the installed
// ones for a box.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's own source files, relative to the checkout, with their text.
std::vector<std::pair<std::string, std::string>> ProgramSources() {
    std::vector<std::pair<std::string, std::string>> files;
    const fs::path root = QEL_SOURCE_DIR;
    for (const char* folder : {"app", "bench", "coldmere", "core", "diagram", "platform", "plots", "properties", "shell",
                               "solver", "tables", "tools", "windows"}) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(fs::relative(e.path(), root).generic_string(), text.str());
        }
    }
    return files;
}

// The calls of ShowMessageBox on an object (after "." or "->") in text: how many in
// all, and how many of them on the installed services ("Messages().ShowMessageBox(").
struct TBoxCalls {
    int onObjects = 0;
    int throughServices = 0;
};

std::size_t SkipBlanksBack(const std::string& text, std::size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return end;
}

TBoxCalls CountBoxCalls(const std::string& text) {
    static const std::string call = "ShowMessageBox", services = "Messages()";
    TBoxCalls calls;
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + call.size())) {
        std::size_t after = at + call.size();
        while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after]))) ++after;
        if (after >= text.size() || text[after] != '(') continue;
        const std::size_t before = SkipBlanksBack(text, at);
        std::size_t object = 0;
        if (before >= 1 && text[before - 1] == '.') object = before - 1;
        else if (before >= 2 && text.compare(before - 2, 2, "->") == 0) object = before - 2;
        else continue;
        ++calls.onObjects;
        const std::size_t end = SkipBlanksBack(text, object);
        if (text[object] == '.' && end >= services.size() && text.compare(end - services.size(), services.size(), services) == 0)
            ++calls.throughServices;
    }
    return calls;
}

TEST(MessageBoxRouteTest, BoxesAreShownOnlyThroughTheInstalledPlatformServices) {
    const auto files = ProgramSources();
    ASSERT_GT(files.size(), 500u) << "the sources were not found under " << QEL_SOURCE_DIR;
    int boxesShown = 0;
    for (const auto& [name, text] : files) {
        // The toolkit's own boxes, modal by nature.
        if (name.rfind("platform/qt/QtPlatform.", 0) != 0) {
            EXPECT_EQ(text.find("QMessageBox"), std::string::npos) << name << " uses the toolkit's message box itself";
            EXPECT_EQ(text.find("QErrorMessage"), std::string::npos) << name << " uses the toolkit's message box itself";
        }
        if (name.rfind("platform/", 0) == 0) continue;
        const TBoxCalls calls = CountBoxCalls(text);
        EXPECT_EQ(calls.onObjects, calls.throughServices) << name << " shows a box through other services than the installed ones";
        boxesShown += calls.throughServices;
    }
    // The check looked at real calls (the program's own shorthand, ShowMessageDialog,
    // is one of them).
    EXPECT_GT(boxesShown, 3);
}

}  // namespace
