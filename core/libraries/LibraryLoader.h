// Loading of user libraries: external routine libraries (shared objects) and
// equation libraries (.LIB: FUNCTIONs, PROCEDUREs and MODULEs in equation text,
// compiled and kept as library items), one at a time or by the folder scan at
// start-up. Nothing here changes the current folder: every file is named by its
// folder and name.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/ProgramHooks.h"

namespace qel {

// The first textbook file (*.TXB) of a scanned folder goes to the Help menu.
extern THook<void(const std::string& path)> TextBookFound;

// Loads one library file by its extension: .DLL and .SO list their routines,
// .DLF is one function, .DLP one procedure, .FDL one FORTRAN-style procedure; any
// other extension is an equation library. asInclude: an equation library named by
// $INCLUDE, skipped silently when it is loaded already (otherwise the user is
// asked before it is loaded again). LoadingFile is set while it loads and is given
// back as it was.
void LoadUserLibrary(const std::string& path, bool asInclude);
// Sorts entries first..last of RoutineTable by their names in capitals.
void SortRoutineTable(int32_t first, int32_t last);
// Loads every library of folder and of its direct subfolders (not deeper), each
// folder's files sorted by name: *.DLL, *.SO, *.DLP, *.DLF, *.FDL, then *.LIB.
// Nothing while Ctrl is held. False when the folder cannot be entered.
bool ScanLibraryFolder(const std::string& folder);
// The start-up scan: the counts start from 0; USERLIB in the program folder, then,
// when USERLIB exists, the configured library folder (may be empty).
void ReadExternals(const std::string& programFolder, const std::string& libraryFolder);

}  // namespace qel
