// The lookup files of a model: a table name resolved to the Parametric or Integral
// table or to a lookup file on disk, found case-insensitively (in the current folder,
// then the program's folder and the library folders), read once into LookupFiles,
// read again when its modification time changes, and column names or "#n" turned
// into column numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/base/Types.h"
#include "core/model/LookupFiles.h"

namespace qel {

// Results of FindLookupFile besides a file's position.
inline constexpr int32_t ParametricTableNumber = -1;
inline constexpr int32_t IntegralTableNumber = -4;

// Folders searched for a file named without a folder, after the current folder: the
// program's folder and the first two of the directory list. Installed by the shell.
extern THook<std::vector<std::string>()> LookupSearchFolders;

// -1 for PARAMETRIC, -4 for INTEGRAL (file nullptr), a lookup file's 1-based position
// (file set), 0 on failure with ErrorCode set. A name ending in "$" is the text of
// that string variable; a name without extension gets ".LKT".
int32_t FindLookupFile(const std::string& name, TLookupFile*& file);
// The file at a position of the list; nullptr when there is none.
TLookupFile* LookupFileAt(int32_t position);
// Reads the file again when its modification time changed. A failed reading keeps
// the content read before and leaves its message in ErrorCode. Within a date-check
// round only the first call for a file looks at its date.
void ReloadIfChanged(TLookupFile* file);
// A compile, a solve or one run of a table is one date-check round: the table functions
// of its equations resolve their file at every evaluation, and the date is two system
// calls, so each file's date is looked at once a round. Rounds opened inside one (the
// solve of a MODULE within a solve) belong to the outer round. Outside a round every
// resolution looks at the date.
class TLookupDateCheckRound {
public:
    TLookupDateCheckRound();
    ~TLookupDateCheckRound();
    TLookupDateCheckRound(const TLookupDateCheckRound&) = delete;
    TLookupDateCheckRound& operator=(const TLookupDateCheckRound&) = delete;
};
// The column of the file (or, without one, of the Parametric table for table -1 and of
// the Lookup table otherwise) whose name equals name, case ignored; 0 with
// ErrColumnNameNotFound, ErrNoParametricTable or ErrNoLookupTableWindow.
int32_t FindLookupColumn(const std::string& name, TLookupFile* file, int32_t table);
// The column a pooled text names: "#n" gives n (ErrEvaluationFailed and BlankValue when
// n is no number), any other text FindLookupColumn.
Extended LookupColumnNumber(int32_t poolIndex, TLookupFile* file, int32_t table);
// A column of a file by its number; nullptr when none.
TLookupColumn* LookupColumnAt(TLookupFile* file, int32_t number);

}  // namespace qel
