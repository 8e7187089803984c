// qelremote: drives a running qel of the same user from another program or a script.
//
//   qelremote [--socket PATH] [--app NAME] [--topic NAME] [--timeout SECONDS] request ITEM [NAME]
//   qelremote [--socket PATH] [--app NAME] [--topic NAME] [--timeout SECONDS] execute COMMAND...
//
// Requests: PLAY FILE (a macro), RUN with NAME (a document: opened, solved, its
// solution written to NAME.TXT), SOLVE, QUIT. Commands (case kept): "PLAY FILE",
// "RUN FILE", "QUIT". A relative file name is taken from the current folder. Waits
// for the program's "CalcsDone" (at most --timeout whole seconds, 1 to 1000000, when
// given) and ends with 0 done, 1 failed, 2 no answer or a usage error, 3 busy, 4
// unknown command; the program's message goes to standard error.
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "shell/automation/AutomationClient.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qelremote [--socket PATH] [--app NAME] [--topic NAME] [--timeout SECONDS] "
                 "request ITEM [NAME] | execute COMMAND...\n");
    return 2;
}

// The longest wait for an answer: days, and far within what the wait's milliseconds hold.
constexpr long MaxTimeoutSeconds = 1000000;

// A timeout as written: whole seconds, digits only, from 1 to MaxTimeoutSeconds.
bool ReadTimeout(const std::string& text, int& milliseconds) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const long seconds = std::stol(text);
    if (seconds < 1 || seconds > MaxTimeoutSeconds) return false;
    milliseconds = static_cast<int>(seconds * 1000);
    return true;
}

// A relative file name from this folder, since the program's folder is not ours.
std::string Absolute(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    std::vector<char> folder(4096);
    if (!::getcwd(folder.data(), folder.size())) return name;
    return std::string(folder.data()) + "/" + name;
}

// "PLAY file" and "RUN file" with the file made absolute; the rest as it is.
std::string WithAbsoluteFile(const std::string& text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return text;
    std::string file = text.substr(blank + 1);
    file.erase(0, file.find_first_not_of(' '));
    if (file.empty()) return text;
    return text.substr(0, blank) + " " + Absolute(file);
}

}  // namespace

int main(int argc, char** argv) {
    qel::AutomationCall call;
    int i = 1;
    for (; i + 1 < argc && std::string(argv[i]).rfind("--", 0) == 0; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--socket") call.socketPath = value;
        else if (option == "--app") call.application = value;
        else if (option == "--topic") call.topic = value;
        else if (option != "--timeout") return Usage();
        else if (!ReadTimeout(value, call.timeoutMs)) {
            std::fprintf(stderr, "qelremote: --timeout takes whole seconds from 1 to %ld, not %s\n", MaxTimeoutSeconds,
                         value.c_str());
            return Usage();
        }
    }
    if (i >= argc) return Usage();
    const std::string verb = argv[i++];
    if (verb == "request") {
        if (i >= argc || i + 2 < argc) return Usage();
        call.text = WithAbsoluteFile(argv[i]);
        if (i + 1 < argc) call.name = Absolute(argv[i + 1]);
    } else if (verb == "execute") {
        std::string text;
        for (; i < argc; ++i) text += (text.empty() ? "" : " ") + std::string(argv[i]);
        if (text.empty()) return Usage();
        call.execute = true;
        call.text = WithAbsoluteFile(text);
    } else {
        return Usage();
    }
    const qel::AutomationAnswer answer = qel::CallAutomation(call);
    if (!answer.message.empty()) std::fprintf(stderr, "qelremote: %s\n", answer.message.c_str());
    const char* words[] = {"done", "failed", "busy", "unknown command", "no answer"};
    std::printf("CalcsDone %s\n", words[static_cast<int>(answer.outcome)]);
    return qel::AutomationExitStatus(answer.outcome);
}
