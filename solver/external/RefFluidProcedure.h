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
// The environment variable the folder is read from at start-up.
inline constexpr const char* RefFluidFolderSetting = "QEL_REFFLUID_FOLDER";
// Reads the folder from RefFluidFolderSetting (empty when it is not set).
void ReadRefFluidLibrarySetting();

// The procedure. The caller's input and output arrays hold at least 20 values and
// NInputs + 1; outputs are preset to -999 here.
void QELREFP6(char* text, int32_t length, int32_t* errorCode, int32_t* nInputs, double* inputs, int32_t* nOutputs,
              double* outputs);

}  // namespace qel
