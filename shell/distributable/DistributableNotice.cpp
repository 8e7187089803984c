/*
 * Gathers the outside files now in use by walking five global registries in turn: routines,
 * external functions, external procedures, lookup files and substances. It reads them as they
 * stand at the call, so a file loaded later appears only when the list is built again.
 */
#include "shell/distributable/DistributableNotice.h"

#include <algorithm>
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "platform/FileNames.h"

namespace qel {

// Adjacent literals are joined with nothing between them, so each line inside a paragraph must end
// with its own space.
const char* const DistributableNoticeText =
    "The files listed below were loaded automatically from the user library folder, loaded with the "
    "Load Library command, or used as external lookup table files.  When a model of the distributable "
    "program refers to them, they must be shipped with it: external property data, functions, "
    "procedures and modules go into a user library folder (USERLIB beside the program), where they are "
    "loaded at start.\r\n\r\n"
    "The program is large: an installation program that compresses it helps.\r\n\r\n"
    "The program loads .MHE, .IDG, .LIB, .DLP, .DLF and .FDL files from the user library folder "
    "automatically unless Ctrl is held while it starts; starting it so helps to find out which "
    "external files the models need.";

std::vector<std::string> DistributableNoticeFiles() {
    std::vector<std::string> files;
    // A library that holds many routines (the refrigerant library's functions) is one
    // file to ship: listed once.
    const auto addOnce = [&files](const std::string& file) {
        // The linear search keeps the files in the order they were first met. Names are compared
        // exactly, including case.
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    };
    // Entries count from 1 here, and the table's size is a second bound beside RoutineCount.
    for (int32_t i = 1; i <= RoutineCount && i < static_cast<int32_t>(RoutineTable.size()); ++i) {
        const TRoutineRecord* routine = RoutineTable[i];
        // The pointer tests must come before the file name is read; empty entries and routines
        // without a library file are passed over.
        if (!routine || !routine->IsLibrary || !routine->LibraryFile || routine->LibraryFile->empty()) continue;
        addOnce(*routine->LibraryFile);
    }
    // Routines built into the program (registered without a library file) need no file.
    for (const TExternalFunction* f = ExternalFunctions; f; f = f->Next)
        if (platform::FileExists(f->LibraryPath)) addOnce(f->LibraryPath);
    // Procedures get the same test on disk as functions: a path that names no existing file is not
    // listed.
    for (const TExternalProcedure* p = ExternalProcedures; p; p = p->Next)
        if (platform::FileExists(p->LibraryPath)) addOnce(p->LibraryPath);
    for (const TLookupFile* l = LookupFiles; l; l = l->Next) addOnce(l->FileName);
    // Unlike the routines, substances are walked from index 0 up to and including SubstanceCount;
    // those without a file name are skipped.
    for (int32_t i = 0; i <= SubstanceCount && i < static_cast<int32_t>(Substances.size()); ++i) {
        if (!Substances[i].FileName.empty()) addOnce(Substances[i].FileName);
    }
    return files;
}

}  // namespace qel
