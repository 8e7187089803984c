/*
 * Hooks the C++ terminate handler so that an uncaught exception is reported before the program
 * ends. With a reporter set, the handler passes it the fault text and exits at once; otherwise it
 * saves the model, shows a box and goes on to the earlier handler or abort. InstallFatalErrorSave
 * must have run for either to happen.
 */
#include "shell/FatalErrorSave.h"

#include <cstdlib>
#include <exception>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "platform/Platform.h"
#include "shell/DocumentFile.h"

namespace qel {

namespace {

constexpr char CR = '\r';
std::terminate_handler PreviousHandler = nullptr;
TFatalFaultReporter UnattendedReporter = nullptr;

// The equation being worked on when the fault came, with the lines around it.
std::string EquationBeingProcessed() {
    // Falls back to the main program when no module is current. An empty result means no equation
    // was at work, and both callers test for it.
    const TModuleRecord* module = CurrentModule ? CurrentModule : MainModule;
    if (!module || !module->LastEquation) return {};
    return "Error while processing the following equation:" + std::string(1, CR) + module->LastEquation->Text +
           std::string(2, CR);
}

[[noreturn]] void OnTerminate() {
    static bool running = false;
    // A fault while saving or reporting must not loop back here.
    if (!running) {
        // Set before the work starts, so a second fault skips straight to the earlier handler.
        running = true;
        if (UnattendedReporter) {
            UnattendedReporter(FatalFaultText(1));
            // Ends without running destructors or exit handlers, which could fault again.
            std::_Exit(FatalFaultStatus);
        }
        SaveAfterFatalError(1);
    }
    if (PreviousHandler) PreviousHandler();
    std::abort();
}

}  // namespace

std::string FatalFaultText(int32_t code) {
    std::string text = "Unexpected fatal error #" + std::to_string(code);
    // Rethrowing is the way to reach the exception's message; one not derived from std::exception
    // adds nothing to the number.
    if (const std::exception_ptr fault = std::current_exception()) {
        try {
            std::rethrow_exception(fault);
        } catch (const std::exception& e) {
            text += std::string(": ") + e.what();
        } catch (...) {
        }
    }
    std::string equation = EquationBeingProcessed();
    // Line breaks become blanks so that the equation runs on in the report's line.
    for (char& c : equation) {
        if (c == CR) c = ' ';
    }
    return equation.empty() ? text : text + ".  " + equation;
}

bool SaveAfterFatalError(int32_t code) {
    if (Distributable) return false;
    const bool saved = SaveDocumentFile(FatalErrorFileName, false, false, false);
    std::string text = EquationBeingProcessed();
    if (text.empty()) text = std::string(1, CR);
    text += saved ? std::string("Your file has been saved in ") + FatalErrorFileName
                  : std::string("Your file could not be saved in ") + FatalErrorFileName;
    platform::MessageBoxRequest request;
    request.caption = "Unexpected fatal error #" + std::to_string(code);
    request.text = text;
    request.icon = platform::MessageIcon::Error;
    platform::Messages().ShowMessageBox(request);
    return saved;
}

void InstallFatalErrorSave() {
    // A second install would store OnTerminate as its own predecessor, and it would then call
    // itself without end.
    if (std::get_terminate() == OnTerminate) return;
    PreviousHandler = std::set_terminate(OnTerminate);
}

void SetUnattendedFaultReporter(TFatalFaultReporter reporter) { UnattendedReporter = reporter; }

}  // namespace qel
