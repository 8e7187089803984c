#include "shell/CommandLine.h"

#include "core/text/TextCase.h"
#include "platform/FileNames.h"

namespace qel {

namespace {
std::string Upper(const std::string& s) { return UpperCaseAscii(s); }

// Switches begin with "/", as absolute paths do here: an argument that names an
// existing file is a document, whatever it begins with.
bool IsSwitch(const std::string& a) { return !a.empty() && a[0] == '/' && !platform::FileExists(a); }

bool IsKnownSwitch(const std::string& upper) {
    if (upper == "/HIDE" || upper.find("/MULT") != std::string::npos) return true;
    return upper.size() >= 2 && upper[1] >= '1' && upper[1] <= '5';
}

bool IsMultipleCopiesSwitch(const std::string& a) {
    return !platform::FileExists(a) && Upper(a).find("/MULT") != std::string::npos;
}
}  // namespace

bool HasMultipleCopiesSwitch(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (IsMultipleCopiesSwitch(a)) return true;
    return false;
}

int32_t GetModelLevel(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a.size() < 2 || a[0] != '/') continue;
        if (a[1] >= '1' && a[1] <= '5') return a[1] - '0';
    }
    return 1;
}

StartupArguments ReadStartupArguments(const std::vector<std::string>& args, bool distributable) {
    StartupArguments s;
    for (const std::string& a : args)
        if (IsSwitch(a) && !IsKnownSwitch(Upper(a))) s.unknownSwitches.push_back(a);
    // "/MULT" only lets a second copy start: a macro or "/HIDE" after it
    // ("qel /MULT run.vuv") still decides how the program starts.
    auto first = args.begin();
    while (first != args.end() && IsMultipleCopiesSwitch(*first)) ++first;
    if (distributable || first == args.end()) return s;
    s.firstArgument = first->substr(0, 255);
    if (platform::UpperExtension(s.firstArgument) == ".VUV") {
        s.automationRun = true;
        return s;
    }
    if (IsSwitch(s.firstArgument) && Upper(s.firstArgument) == "/HIDE") {
        s.hiddenStart = true;
        return s;
    }
    // A switch is never taken for a document name; switches before the name are passed over.
    for (const std::string& a : args) {
        if (a.empty() || IsSwitch(a)) continue;
        s.documentName = a.substr(0, 255);
        s.openDocument = true;
        break;
    }
    return s;
}

}  // namespace qel
