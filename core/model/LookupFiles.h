// Lookup files read into memory by the table functions: one record per file, in
// loading order, each with its columns of values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "core/base/Types.h"

namespace qel {

struct TLookupColumn {
    int32_t Number = 0;             // 1-based column number
    int32_t UnusedField = 0;        // stored, never read: its use is not known
    std::vector<Extended> Values;   // one per row; a string column holds StringPool indices
    std::string Name;               // at most 30 characters
    std::string Units;              // at most 30 characters
    TNumberFormat Format;
    uint8_t IsString = 0;
    int32_t ZeroWord = 0;           // set to 0 when read; its use is not known
    TLookupColumn* Next = nullptr;
};

// Column names hashed and compared by their ASCII capitals, as names are matched, so
// that a name is looked up as it is given, without a copy in capitals.
struct TAsciiCapitalsHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct TAsciiCapitalsEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// A file's columns by number and by name, made from its column list when first asked
// for: a table function that names its column at run time looks it up at every call.
struct TLookupColumnIndex {
    const TLookupColumn* Head = nullptr;  // the list it was made from; nullptr: none made
    std::vector<TLookupColumn*> ByNumber;  // column n at n - 1
    std::unordered_map<std::string, int32_t, TAsciiCapitalsHash, TAsciiCapitalsEqual> ByName;  // the first of a name
};

struct TLookupFile {
    std::string FileName;           // full path, at most 255 characters
    int32_t Position = 0;           // position in the list when it was read
    uint8_t Loaded = 0;             // 0: read it again when it is next resolved
    uint8_t Selected = 0;           // chosen for printing
    int32_t Rows = 0;
    int32_t Cols = 0;
    TLookupColumn* Columns = nullptr;
    uint8_t Kept = 0;               // read while a document or library loaded: survives resets
    std::array<int32_t, 2> ZeroWords{};  // set to 0 when read; their use is not known
    TLookupFile* Next = nullptr;
    double FileDate = 0;            // modification time when read; 0 when unknown
    uint64_t DateCheckRound = 0;    // the date-check round that last looked at the date
    TLookupColumnIndex ColumnIndex; // dropped with the columns
};

// First loaded file; nullptr when none.
extern TLookupFile* LookupFiles;
// The file of the Lookup table window (opened from it, or named by $SAVELOOKUP and
// written after a solve); a lookup call naming it reads the window's cells. Empty
// when none.
extern std::string LookupFileName;

// Frees a file's columns and their values; the record itself stays.
void FreeLookupColumns(TLookupFile* file);
// The index of the file's columns as they are now; made again when the column list
// is another than the one it was made from.
const TLookupColumnIndex& LookupColumnIndex(TLookupFile& file);
// Frees the columns and the record.
void FreeLookupFile(TLookupFile* file);

}  // namespace qel
