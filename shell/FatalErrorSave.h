// A fatal error (an exception no command caught) ends the program; before it does,
// the model is saved as QELERROR.QEL in the current folder and the user is told
// where it went and which equation was being worked on.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

inline constexpr const char* FatalErrorFileName = "QELERROR.QEL";

// Saves the model and shows the box; nothing in distributable mode. The box says
// the file was saved only when it was. Returns whether it was saved.
bool SaveAfterFatalError(int32_t code);

// Runs SaveAfterFatalError (code 1) when an exception escapes, then ends the program.
void InstallFatalErrorSave();

}  // namespace qel
