// The external routines that equations can call: functions, procedures and
// FORTRAN-style procedures exported by shared libraries. Each routine is registered
// once, under its name in capitals, in one of two lists in registration order;
// compiled code names it by its Number. The records live until the program ends.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "core/model/ExternalRoutineInterface.h"

namespace qel {

// Longest routine name, as for every name of the equation language.
inline constexpr std::size_t ExternalNameMax = 30;

// A library whose routines were registered from the names kept beside it
// (LibraryNames.h): loaded when a model first names one of them.
struct TDeferredLibrary {
    std::string Folder;
    std::string File;
    std::string ShownName;  // the file name in capitals, for messages
    bool Tried = false;     // loading was attempted (once only)
};

// What the two kinds of record share.
struct TExternalRoutineBase {
    std::string HelpFile;           // full path of the routine's help file; empty: none
    std::string Folder;             // the library's folder
    std::string LibraryPath;        // the library file, full path
    void* LibraryHandle = nullptr;
    uint8_t OwnsLibrary = 0;        // 1 = this record unloads the library at exit
    std::string UpperName;          // at most 30 characters, in capitals
    int32_t Number = 0;             // the count of its list after registration
    std::string ExportName;         // the symbol of the routine in its library
    // Set while its library is still to be loaded; the entry point is then null.
    std::shared_ptr<TDeferredLibrary> Deferred;
};

struct TExternalFunction : TExternalRoutineBase {
    TQelExternalFunction EntryPoint = nullptr;
    TExternalFunction* Next = nullptr;
};

// A call of an external procedure remembered with its outputs.
struct TRememberedCall {
    int32_t Text = -1;              // StringPool index of the text given
    std::vector<Extended> Inputs;
    std::vector<Extended> Outputs;  // as many as the CALL has
    std::string Warning;            // the warning the call gave
};
// How many calls of one procedure are remembered.
inline constexpr std::size_t RememberedCallLimit = 16;

struct TExternalProcedure : TExternalRoutineBase {
    TQelExternalProcedure EntryPoint = nullptr;  // procedure form
    TQelFortranRoutine FortranEntry = nullptr;   // FORTRAN form
    uint8_t IsFortran = 0;
    // The counts of inputs and outputs of the CALL compiled last.
    int32_t CallInputs = 0;
    int32_t CallOutputs = 0;
    // The recent calls, the latest first: further outputs of one CALL, and every
    // CALL whose inputs come again (several CALLs of the procedure in one model, the
    // next evaluation, the next solve), cost no new call.
    std::deque<TRememberedCall> RememberedCalls;
    TExternalProcedure* Next = nullptr;
};

extern TExternalFunction* ExternalFunctions;
extern TExternalProcedure* ExternalProcedures;
// Routines registered of each kind since start-up; they give the records their Number.
extern int32_t ExternalFunctionCount;
extern int32_t ExternalProcedureCount;

enum class TProcedureForm : uint8_t { Procedure, Fortran };

// Registers one function. With a library handle (a routine listed by a loaded
// library) routineName is its export and libraryName the library's file name;
// without one the file folder/file is loaded and its name without the extension is
// the routine's and the export's name. A name registered already is skipped; a file
// that cannot be loaded gives message 368, a missing export 407. True when the
// routine was registered.
bool AddExternalFunction(const std::string& folder, const std::string& file, const std::string& libraryName,
                         bool ownsLibrary, void* libraryHandle, const std::string& routineName);
// The same for a procedure of the given form; a missing export gives 408. A file
// must be a .DLP (procedure form) or an .FDL (FORTRAN form).
bool AddExternalProcedure(const std::string& folder, const std::string& file, const std::string& libraryName,
                          bool ownsLibrary, TProcedureForm form, void* libraryHandle,
                          const std::string& routineName);
// Loads a library that lists its routines through DLFNames, DLPNames and FDLNames
// and registers each listed routine. A library that cannot be loaded, has none of
// the name-list exports or lists too long or bad a name gives message 368. Returns
// the number of routines registered. A library with its names kept beside it
// (LibraryNames.h) is not loaded: its routines are registered from those names and
// the library is loaded by BindExternalRoutine.
int32_t LoadRoutineLibrary(const std::string& folder, const std::string& file);
// Makes sure the routine's library is loaded and its entry point found: true when
// it can be called. A deferred library is loaded once, for all its routines; one
// that cannot be loaded leaves ErrorCode at message 368 (an export it lacks: 407 or
// 408).
bool BindExternalRoutine(TExternalFunction& routine);
bool BindExternalRoutine(TExternalProcedure& routine);
// The built-in reference-fluid procedure QELREFP6 (FORTRAN form): not counted, no
// library. entry: its work, installed by the property models (nullptr until then).
void RegisterRefFluidProcedure(TQelFortranRoutine entry);

TExternalFunction* FindExternalFunction(const std::string& upperName);
TExternalFunction* FindExternalFunctionNumber(int32_t number);
TExternalProcedure* FindExternalProcedure(const std::string& upperName);
TExternalProcedure* FindExternalProcedureNumber(int32_t number);
// True when a registered routine came from the library file at path.
bool ExternalLibraryLoaded(const std::string& path);

// Shows message 368 for a library file that could not be read: detail says why.
void ReportLibraryError(const std::string& detail, const std::string& fileName);
// The help file of a library item beside it: stem.HLP, else stem.HTM (any case);
// empty when there is neither.
std::string FindHelpFile(const std::string& folder, const std::string& stem);

// The program ends: owned libraries are unloaded, every record freed, the counts
// set to 0.
void FreeExternalRoutines();

}  // namespace qel
