// A fatal error (an exception no command caught) ends the program; before it does,
// the model is saved as QELERROR.QEL in the current folder and the user is told
// where it went and which equation was being worked on. An unattended run has nobody
// to answer a box: there the fault is reported in its log instead.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

inline constexpr const char* FatalErrorFileName = "QELERROR.QEL";
// The status an unattended run ends with after a fatal fault.
inline constexpr int FatalFaultStatus = 1;

// Saves the model and shows the box; nothing in distributable mode. The box says
// the file was saved only when it was. Returns whether it was saved.
bool SaveAfterFatalError(int32_t code);

// Runs SaveAfterFatalError (code 1) when an exception escapes, then ends the program.
void InstallFatalErrorSave();

// While set, a fatal fault is handed to the reporter (the text of the fault and the
// equation being worked on) instead: no box is shown, nothing is saved, and the
// program ends with FatalFaultStatus.
using TFatalFaultReporter = void (*)(const std::string& text);
void SetUnattendedFaultReporter(TFatalFaultReporter reporter);

// The text of a fatal fault: its number, what the exception said, and the equation
// being worked on.
std::string FatalFaultText(int32_t code);

}  // namespace qel
