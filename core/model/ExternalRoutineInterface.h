// The interface between the program and an external routine library: a Linux
// shared object whose C-linkage exports become functions and procedures that
// equations call. The program and every such library (the refrigerant library
// Coldmere among them) include this one header; it needs nothing else of the
// program.
//
// A library exports either one routine named as its file (SQUARE.DLF exports
// SQUARE) or any number of routines listed by the name-list exports DLFNames
// (functions), DLPNames (procedures) and FDLNames (FORTRAN-style procedures).
// Each name-list export receives a buffer of QelNameListBufferSize bytes, all zero,
// and writes the names separated by "," (no blanks), at most
// QelNameListMaxLength characters and a terminating zero. A name starts with a
// letter, holds letters, digits and "_", and has at most 30 characters.
//
// The current directory is not changed around a call: a library that reads files
// of its own finds its folder itself (dladdr) or exports QelSetLibraryFolder,
// which the program calls once after loading with the library's folder.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qel {

// One value of the input or output list of a function-form or procedure-form call.
// The program makes and frees every node; a library reads input nodes and writes
// the Value of output nodes only.
//
// Layout on x86-64 Linux (the System V ABI; long double is the x87 80-bit
// extended type):
//   offset  0, 10 bytes  Value (the significant bytes of the extended value)
//   offset 10,  6 bytes  padding, not read
//   offset 16,  8 bytes  Next (address of the next node; null ends the list)
//   size 32, alignment 16
struct TExternalArgNode {
    long double Value;
    TExternalArgNode* Next;
};
static_assert(sizeof(long double) == 16 && alignof(long double) == 16, "x87 extended long double expected");
static_assert(offsetof(TExternalArgNode, Value) == 0);
static_assert(offsetof(TExternalArgNode, Next) == 16);
static_assert(sizeof(TExternalArgNode) == 32);

// The text argument of the function and procedure forms: a length byte followed by
// at most QelTextMaxLength characters (Windows-1252). The routine may overwrite it;
// a changed, non-empty text on return is an error message.
inline constexpr int32_t QelTextMaxLength = 255;
inline constexpr std::size_t QelTextBufferSize = QelTextMaxLength + 1;

// A returned text that begins with this prefix is a warning, not an error: the
// value (the outputs) stands, and the rest of the text is shown with the solution's
// warnings (a state outside the range of a library's equations, for instance).
inline constexpr char QelWarningPrefix[] = "Warning: ";

// Mode: 1 when an equation is solved; -1 asks for the routine's help text in S.
inline constexpr int32_t QelModeSolve = 1;
inline constexpr int32_t QelModeHelp = -1;

// The FORTRAN form takes at most this many inputs and this many outputs.
inline constexpr int32_t QelFortranMaxValues = 100;

// Name-list buffer: its size, and the longest list it holds.
inline constexpr std::size_t QelNameListBufferSize = 5001;
inline constexpr std::size_t QelNameListMaxLength = QelNameListBufferSize - 1;

extern "C" {

// Function form (.DLF, DLFNames): F(S, 255, Mode, Inputs) returns the value.
// Inputs is null when the call has no numeric inputs.
using TQelExternalFunction = long double (*)(unsigned char* text, int32_t maxLength, int32_t mode,
                                             TExternalArgNode* inputs);

// Procedure form (.DLP, DLPNames): P(S, 255, Mode, Inputs, Outputs). Outputs is the
// first of as many nodes as the call has outputs, each preset to -999.
using TQelExternalProcedure = void (*)(unsigned char* text, int32_t maxLength, int32_t mode,
                                       TExternalArgNode* inputs, TExternalArgNode* outputs);

// FORTRAN form (.FDL, FDLNames): R(Text, Length, ErrorCode, NInputs, Inputs,
// NOutputs, Outputs). Text is a zero-terminated writable buffer of 256 bytes and
// Length its text's length; ErrorCode is 0 on entry and non-zero on return for a
// failure (Text then holds the message, or is left as it was); the outputs are
// preset to -999.
using TQelFortranRoutine = void (*)(char* text, int32_t length, int32_t* errorCode, int32_t* numInputs,
                                    double* inputs, int32_t* numOutputs, double* outputs);

// DLFNames, DLPNames and FDLNames.
using TQelNameListExport = void (*)(char* buffer);

// QelSetLibraryFolder (optional): the folder the library was loaded from, without a
// trailing "/".
using TQelSetLibraryFolder = void (*)(const char* folder);

}  // extern "C"

}  // namespace qel
