// The table of physical units: one record per unit with its factor and the exponents
// of the eight base dimensions, read once at start-up from UNITS.TXT in the program
// folder (or from the unit list a distributable program carries) and never changed
// afterwards. Unit expressions and conversion factors are built on it
// (core/units/UnitConversion.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"

namespace qel {

// Exponents of the base dimensions, always in this order.
inline constexpr int UnitDimensionCount = 8;
using TDimensionVector = std::array<int32_t, UnitDimensionCount>;
enum TDimensionPosition : int {
    dimLength = 0,       // L
    dimMass = 1,         // M
    dimTime = 2,         // T
    dimTemperature = 3,  // D
    dimAngle = 4,        // A
    dimCharge = 5,       // C
    dimAmount = 6,       // N
    dimCurrency = 7      // $
};
// The letters of the positions, as group formulas and dimension texts write them.
inline constexpr char DimensionLetters[UnitDimensionCount + 1] = "LMTDACN$";

// Unit and group names hold at most this many characters.
inline constexpr std::size_t UnitNameMax = 40;
// Size of one record in a distributable program's unit list.
inline constexpr std::size_t UnitRecordSize = 132;

struct TUnitRecord {
    std::string Name;            // as written in the file, at most 40 characters
    Extended Factor = 1;         // one unit = Factor x the base units of its group
    TDimensionVector Exponents{};
    std::string Dimension;       // the group's name as written (blanks kept), at most 40
    TUnitRecord* Next = nullptr;
    TUnitRecord* Prev = nullptr;
    // In memory only: Name in capitals, the lookup key.
    std::string UpperName;
};

// First and last unit; nil when no units are loaded. The list owns its records.
extern TUnitRecord* UnitList;
extern TUnitRecord* UnitListTail;

// The file name looked for in the program folder.
inline constexpr const char* UnitsFileName = "UNITS.TXT";
// Shown when the units file cannot be opened.
extern const char* const MissingUnitsFileNotice;

// Builds UnitList from UNITS.TXT in the program folder (name matched without regard
// to case). A missing file shows MissingUnitsFileNotice and leaves the list empty.
void LoadUnitList();
// The same from a named file (any line ends, a UTF-8 byte-order mark skipped). Faulty
// lines are skipped and reported together in one error box that names the file and the
// first faulty line (ErrUnitFileFormat and ErrNotANumber); every valid line is loaded.
// A name that could never be found is faulty too: a third definition of a name, or a
// second one with the same dimensions as the first (names match without regard to case,
// so mPa after MPa is one). Does not set ErrorCode.
void LoadUnitListFromFile(const std::string& path);
// Builds UnitList from the unit list stored at offset in a distributable program's
// bytes: an int16 count and that many 132-byte records. A bad offset sounds the
// error beep and gives an empty list; a cut-off list keeps its complete records.
void LoadUnitListFromPayload(const std::vector<uint8_t>& bytes, int64_t offset);
// Frees every record; UnitList and UnitListTail become nil.
void DisposeUnitList();

// Appends a record built from the fields (the name in capitals is derived).
TUnitRecord* AppendUnitRecord(const std::string& name, Extended factor, const TDimensionVector& exponents,
                              const std::string& dimension);
int32_t UnitCount();

// The 132-byte stored form of one record: name (length byte and 40 characters) at 0,
// factor (10 bytes) at 41, exponents (8 x int32) at 51, group name at 83, and the two
// link fields at 124 and 128 (written as 0, ignored when read).
void EncodeUnitRecord(ByteWriter& w, const TUnitRecord& record);
TUnitRecord DecodeUnitRecord(ByteReader& r);
// The unit list as a distributable program stores it: int16 count, then the records
// in list order.
void EncodeUnitList(ByteWriter& w);

}  // namespace qel
