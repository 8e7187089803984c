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

[[noreturn]] void OnTerminate() {
    static bool running = false;
    // A fault while saving must not loop back here.
    if (!running) {
        running = true;
        SaveAfterFatalError(1);
    }
    if (PreviousHandler) PreviousHandler();
    std::abort();
}

}  // namespace

bool SaveAfterFatalError(int32_t code) {
    if (Distributable) return false;
    const bool saved = SaveDocumentFile(FatalErrorFileName, false, false);
    std::string text(1, CR);
    const TModuleRecord* module = CurrentModule ? CurrentModule : MainModule;
    if (module && module->LastEquation)
        text = "Error while processing the following equation:" + std::string(1, CR) + module->LastEquation->Text +
               std::string(2, CR);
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
    if (std::get_terminate() == OnTerminate) return;
    PreviousHandler = std::set_terminate(OnTerminate);
}

}  // namespace qel
