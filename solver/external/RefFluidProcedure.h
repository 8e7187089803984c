// QELREFP6: properties of pure fluids and mixtures from the outside reference-fluid
// library REFP32, called in the FORTRAN form of external routines:
//   CALL QELREFP6('fluid1+fluid2+...' or 'mixture', Code, V1, V2 : outputs)
// The routine builds the fluid-file list the library expects, maps the calculation
// code to the library's entry code, completes the composition and picks the outputs
// out of the library's output array.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The FORTRAN calling form: text (zero-terminated, 256-byte buffer), its length,
// error code, input count, inputs, output count, outputs. All numbers are doubles.
using FortranRoutine = void (*)(char* text, int32_t length, int32_t* errorCode, int32_t* nInputs, double* inputs,
                                int32_t* nOutputs, double* outputs);

// The folder REFP32.DLL is loaded from, an absolute folder the user configured;
// empty while none is. A setting of the program, never taken from the equation text
// nor resolved against the current folder: a folder written in a document's text
// only locates fluid files, so a received document, or a folder it came in, cannot
// make the program load a library of its choosing.
extern std::string RefFluidLibraryFolder;
inline constexpr const char* RefFluidLibraryName = "REFP32.DLL";
// The settings file in the program folder that keeps the folder the user chose in
// Preferences: one line, empty for none. The environment variable is read only while
// that file does not exist.
inline constexpr const char* RefFluidSettingFile = "QELREFP6.DIR";
inline constexpr const char* RefFluidFolderSetting = "QEL_REFFLUID_FOLDER";
// Reads the folder at start-up from RefFluidSettingFile, else from RefFluidFolderSetting.
void ReadRefFluidLibrarySetting();
// Makes folder the setting and writes it to RefFluidSettingFile; false (with the
// file's message shown) when the file cannot be written, and the setting stays.
bool WriteRefFluidLibrarySetting(const std::string& folder);

// The procedure. The caller's input and output arrays hold at least 20 values and
// NInputs + 1; outputs are preset to -999 here.
void QELREFP6(char* text, int32_t length, int32_t* errorCode, int32_t* nInputs, double* inputs, int32_t* nOutputs,
              double* outputs);

}  // namespace qel
