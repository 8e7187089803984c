/*
 * Answers the program's services without a display and keeps the one table through which they are
 * reached. The table is a function-local static, filled from the headless object on first use.
 * Current returns it by reference and the install functions overwrite it in place, so a reference
 * taken earlier sees the new services. The table holds plain pointers and owns nothing: an
 * installed service must outlive its use.
 */
#include "platform/HeadlessPlatform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qel::platform {

// Returns at once, without waiting for an answer. Every box that has a Yes button gives mrYes, so
// YesNoAll never gives mrAll here.
int32_t HeadlessPlatform::ShowMessageBox(const MessageBoxRequest& request) {
    if (!quiet) std::fprintf(stderr, "%s\n", request.text.c_str());
    switch (request.buttons) {
        case MessageButtons::OK:
        case MessageButtons::OKCancel: return mrOK;
        default: return mrYes;
    }
}

uint32_t HeadlessPlatform::TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string HeadlessPlatform::LanguageAbbreviation() {
    // "fr_FR.UTF-8" gives "FRF": the language in capitals and the country's first letter.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The first variable with a usable value wins; "C" and "POSIX" name no language, so the search
    // goes on past them.
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v), out;
            for (char c : s.substr(0, 2)) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // A value without a country, such as "de", stays at two letters: "DE".
            if (s.size() > 3 && s[2] == '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[3])));
            return out;
        }
    }
    return "ENU";
}

std::string ExecutableFolder() {
    if (const char* dir = std::getenv("QEL_PROGRAM_DIR"); dir && *dir) return dir;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

std::string HeadlessPlatform::ProgramFolder() { return ExecutableFolder(); }

std::string ExecutableFile() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ExecutableFolder() + "/qel";
    return exe.string();
}

std::string HeadlessPlatform::ProgramFile() { return ExecutableFile(); }

Services HeadlessPlatform::AsServices() {
    return Services{this, this, this, this, this, this, this, this};
}

namespace {
HeadlessPlatform& Headless() {
    static HeadlessPlatform instance;
    return instance;
}
Services& Installed() {
    static Services services = Headless().AsServices();
    return services;
}
}  // namespace

Services& Current() { return Installed(); }

void Install(const Services& s) {
    // A null member goes back to the headless service, not to the one installed before.
    Services h = Headless().AsServices();
    Services& cur = Installed();
    cur.messages = s.messages ? s.messages : h.messages;
    cur.sound = s.sound ? s.sound : h.sound;
    cur.keyboard = s.keyboard ? s.keyboard : h.keyboard;
    cur.clock = s.clock ? s.clock : h.clock;
    cur.locale = s.locale ? s.locale : h.locale;
    cur.clipboard = s.clipboard ? s.clipboard : h.clipboard;
    cur.location = s.location ? s.location : h.location;
    cur.files = s.files ? s.files : h.files;
}

void InstallHeadless() { Installed() = Headless().AsServices(); }

}  // namespace qel::platform
