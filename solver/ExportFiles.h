// The files of the $Export directives: after a solve, and after each run of a Solve
// Table, one line of variable values per directive goes to a .CSV file (values
// separated by the list separator, for spreadsheets) or a .TXT file (values separated
// by tabs; a new file starts with the header of a text lookup file, so that it can be
// opened as one). Each solve writes its file anew; the runs of a table after the
// first, and directives beginning with "/A", add to the end of the file instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// True when the last compile found $Export directives.
bool ExportPending();
// Writes the line of every $Export directive for run (0 after a solve, else the table
// run just solved). Errors in ErrorCode: a file item naming no string variable
// (ErrExportFileName) or with another extension than .CSV or .TXT (ErrExportExtension)
// and a file that cannot be written stop this directive and the later ones; a
// variable that is not found (ErrExportVariable) is left out of its line, the rest is
// written.
void WriteExportFiles(int32_t run);
// Position (0-based) of the first list separator or blank outside square brackets;
// the text's length when there is none.
std::size_t FindItemEnd(const std::string& text);
// The items of a list that FindItemEnd separates, each trimmed; two item ends in a row
// (a list separator followed by a blank) give an empty item.
std::vector<std::string> SplitListItems(std::string text);

}  // namespace qel
