// Variable-information files (.VAR): the guess, bounds, display format, display code
// and units of variables as TAB-separated text lines, one variable a line, so they
// can be carried to another model or restored later.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// Reads the file into the variables of CurrentModule. allVariables: variables that
// take no part in the model are set too. checkDocument: a "//" line naming another
// document asks before going on. False when the file could not be read or the user
// stopped; lines read before a bad line stay.
bool ReadVarInfoFile(const std::string& path, bool allVariables, bool checkDocument,
                     const std::string& documentName = {});
// The same from the file's bytes (at most 64 MB are read from a file).
bool ApplyVarInfoText(const std::vector<uint8_t>& bytes, bool allVariables, bool checkDocument,
                      const std::string& documentName);

// The lines of a variable-information file that name variables of module, by the
// upper-case name they name (a name's last line), each without its name field.
using TVarInfoLines = std::unordered_map<std::string, std::string>;
TVarInfoLines ReadVarInfoLines(const std::string& path, const TModuleRecord* module);
// Sets v as reading the file sets it, from the line that names v, when one does.
void ApplyVarInfoLine(TVariableRecord& v, const TVarInfoLines& lines);

// The lines of an existing file merged with the used variables of CurrentModule: a
// variable's line replaces the line of exactly the same name, others are added; the
// lines sorted without regard to case, with "//" and the document's name first when
// it is a .QEL document.
std::vector<std::string> MergeVarInfoLines(const std::vector<std::string>& existing,
                                           const std::string& documentName);

// Writes the variables of CurrentModule into the file (merging into it when it
// exists). 0 on success, else the I/O result.
int SaveVarInfoFile(const std::string& path, const std::string& documentName);

}  // namespace qel
