// The name lists of a routine library (DLFNames, DLPNames, FDLNames) and the file
// that keeps them beside the library ("COLDMERE.SO.NAMES" for "COLDMERE.SO"), so
// that the start-up scan registers the routines without loading the library: it is
// loaded when a model first names one of them. The file records the library's size
// and time of change; a library that differs from them is loaded at start-up as
// any library without the file is.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

struct TLibraryNames {
    std::string Functions;   // DLFNames
    std::string Procedures;  // DLPNames
    std::string Fortran;     // FDLNames
};

// The file of the names beside a library.
std::string LibraryNamesPath(const std::string& libraryPath);

// Calls the name-list exports of a loaded library. anyList: one of them exists.
// problem: the text for message 368 when a list does not fit its buffer (that list
// is then empty).
void ReadLibraryNameLists(void* library, TLibraryNames& names, bool& anyList, std::string& problem);

// The names kept beside the library at path; false when there is no such file, it is
// damaged, or the library is not the one the file was written for.
bool ReadKeptLibraryNames(const std::string& libraryPath, TLibraryNames& names);
// Writes the file beside the library (through a temporary file); 0 or an I/O code.
int WriteKeptLibraryNames(const std::string& libraryPath, const TLibraryNames& names);

}  // namespace qel
