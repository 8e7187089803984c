// The stored-table file (.PAR) of the Parametric table: the version text (16 bytes),
// the document's file name without folder in upper case (256 bytes), the window's
// top, left, width and height (int32 each), the table section and ten int32 zeros.
// Store writes it; Retrieve reads it into a new Parametric table, asking first when
// it was stored from a document of another name. A damaged file changes nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "core/errors/Fault.h"
#include "core/model/TableSection.h"
#include "tables/TableForm.h"

namespace qel {

// The file last stored or retrieved; the Retrieve dialog proposes it.
extern std::string ParametricTableFile;

struct TStoredTable {
    std::string Version;       // as written
    double VersionNumber = 0;  // its value: the section is read as that version's
    std::string DocumentName;  // upper case, without folder
    TTableWindowRect Rect;
    TTableSection Section;
};

// The bytes of the file for the table, stored from the document documentFile.
std::vector<uint8_t> EncodeParametricTableFile(const TTableForm& table, const std::string& documentFile,
                                               const TTableWindowRect& rect);
// Reads the bytes; the fault of a version that is no number, a file that ends early,
// counts the bytes cannot hold or a column of no variable of the main program, with
// stored left as it was.
std::optional<TFault> DecodeParametricTableFile(const std::vector<uint8_t>& bytes, TStoredTable& stored);

// Writes the Parametric table to path with its window's place (all 0 without a
// window); false with the message in ErrorCode.
bool StoreTable(const TTableForm& table, const std::string& path, const std::string& documentFile);

// Reads path into a new Parametric table, registered in place of the open one (which
// the caller frees), after asking message 395 when the file was stored from another
// document than documentFile. nullptr with ErrorCode set on failure, or with
// ErrorCode 0 when the user answered No; the open table then stays as it was. rect:
// the stored place of its window, which PlaceTableWindow gives it once it has one.
std::unique_ptr<TTableForm> RetrieveParametricTable(const std::string& path, const std::string& documentFile,
                                                    TTableWindowRect& rect);

// The window's place of a table (all 0 without a window), and a table's window moved
// to a stored place (nothing without a window).
TTableWindowRect TableWindowRect(const TTableForm& table);
void PlaceTableWindow(TTableForm& table, const TTableWindowRect& rect);

}  // namespace qel
