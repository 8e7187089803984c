// The settings records. Each exists as the document's copy and the defaults' copy
// and is stored byte for byte in documents and the defaults file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"

namespace qel {

// The factor from the angle unit to radians that the settings store: degrees with the
// stored value of pi/180, or radians.
inline constexpr Extended DegreesAngleFactor = 0.017453293L;
inline constexpr Extended RadiansAngleFactor = 1;

// 15 bytes.
struct TUnitSettings {
    uint8_t UnitSystem = 0;           // 0 SI, 1 English; read it through IsEnglishUnits
    uint8_t MolarBasis = 0;           // 0 per unit mass, 1 per mole
    uint8_t AbsoluteTemperature = 0;  // 0 C or F, 1 K or R
    uint8_t PressureUnit = 0;         // 0 kPa or psia, 1 bar or atm
    uint8_t Radians = 0;              // 0 degrees, 1 radians
    Extended AngleFactor = DegreesAngleFactor;
    bool operator==(const TUnitSettings&) const = default;
};
inline constexpr std::size_t UnitSettingsSize = 15;

// 28 bytes. The shipped defaults file carries these; the dialogs name no values of
// their own, so they are the usual Newton tolerances and limits.
struct TStopCriteria {
    Extended MaxRelResidual = 1E-6L;
    Extended MaxVarChange = 1E-9L;
    int32_t MaxIterations = 100;
    int32_t MaxElapsedTime = 3600;    // seconds
    bool operator==(const TStopCriteria&) const = default;
};
inline constexpr std::size_t StopCriteriaSize = 28;

// 64 bytes: default information for variables of one first letter. Shipped: guess 1,
// no bounds, automatic format with 4 digits, no units.
struct TVarDefaults {
    Extended Guess = 1;
    Extended Lower = -InfiniteValue;
    Extended Upper = InfiniteValue;
    TNumberFormat Format{3, 4};
    std::string Units;                // at most 30
    bool operator==(const TVarDefaults&) const = default;
};
inline constexpr std::size_t VarDefaultsSize = 64;
using TVarDefaultsTable = std::array<TVarDefaults, 26>;  // letters A to Z
inline constexpr std::size_t VarDefaultsTableSize = 26 * VarDefaultsSize;

// 254 bytes; the field offsets are fixed by the stored form.
struct TPreferences {
    uint8_t LegacyTableHighlight = 0;     // 0
    uint8_t ColoredText = 1;              // 1
    uint8_t FunctionNameCase = 0;         // 2
    uint8_t UniformVariableCase = 0;      // 3
    uint8_t LegacyPrintCommentStyle = 0;  // 4
    uint8_t AllowEqualInFunctions = 0;    // 5
    uint8_t KeywordCase = 0;              // 6
    uint8_t HideSolutionAfterChange = 0;  // 7
    int16_t PrintFont = 0;                // 8
    int16_t PrintFontSize = 0;            // 10
    int16_t PrintLineSpacing = 0;         // 12
    uint8_t UseArraysWindow = 1;          // 14
    uint8_t ShowRoutineValues = 0;        // 15
    uint8_t TableSumRow = 0;              // 16
    uint8_t ShowSubscripts = 1;           // 17
    uint8_t Reserved18 = 0;               // 18
    uint8_t ShowWarnings = 1;             // 19
    uint8_t WordWrap = 0;                 // 20
    uint8_t ShowLineBreaks = 1;           // 21
    std::array<uint8_t, 3> Reserved22{};  // 22
    int16_t ScreenFont = 1;               // 25
    int16_t ScreenFontSize = 0;           // 27
    int16_t Reserved29 = 0;               // 29
    int16_t RecentFileCount = 8;          // 31
    std::array<int16_t, 4> PlotSize{300, 200, 90, 30};  // 33
    std::array<int16_t, 4> PlotTextColors{};            // 41
    std::array<int16_t, 4> PlotTextStyles{};            // 49
    std::array<int16_t, 4> PlotTextFonts{};             // 57
    std::array<int16_t, 4> PlotTextSizes{10, 10, 10, 10};  // 65
    int16_t PlotBorderColor = 0;          // 73
    uint8_t PlotBorderThick = 0;          // 75
    int16_t PlotGridlines = -1;           // 76
    int16_t PlotGridColor = 9;            // 78
    std::array<int16_t, 2> TickSizes{5, 3};  // 80
    // Integration defaults: SmallestStep, LargestStep, HalveAbove, DoubleBelow (84).
    Extended IntegrationSmallestStep = 0.0005L;
    Extended IntegrationLargestStep = 0.02L;
    Extended IntegrationHalveAbove = 0.001L;
    Extended IntegrationDoubleBelow = 0.00001L;
    std::array<int16_t, 2> CommentColors{1, 2};  // 124
    std::array<int16_t, 8> TextStyles{};         // 128
    uint8_t PrintInColor = 0;             // 144
    uint8_t HideSpeedbar = 0;             // 145
    uint8_t ComplexMode = 0;              // 146
    uint8_t ImaginaryJ = 0;               // 147
    uint8_t Reserved148 = 0;              // 148
    uint8_t CopyPlotsInColor = 1;         // 149
    std::array<uint8_t, 4> Reserved150{}; // 150
    std::array<int16_t, 2> PrintTableStyles{0, 2};  // 154
    int16_t BitmapResolution = 0;         // 158
    int16_t IntegrationCheckInterval = 5; // 160
    int16_t AutosaveMinutes = 10;         // 162
    std::array<uint8_t, 10> Reserved164{};// 164
    Extended IntegrationFixedStep = -0.004L;  // 174
    std::array<uint8_t, 70> Reserved184{};// 184
    bool operator==(const TPreferences&) const = default;
};
inline constexpr std::size_t PreferencesSize = 254;

// 24 bytes: int16 count and 11 int16 message ids shown at start-up.
struct TStartupMessageList {
    int16_t Count = 0;
    std::array<int16_t, 11> Ids{};
    bool operator==(const TStartupMessageList&) const = default;
};
inline constexpr std::size_t StartupMessageListSize = 24;

// The integration step control (54 bytes in documents). These values are also the
// ones that defaults files older than version 9 get.
struct TIntegrationSettings {
    int32_t CheckInterval = 5;
    Extended SmallestStep = 0.0005L;
    Extended LargestStep = 0.02L;
    Extended HalveAbove = 0.001L;
    Extended DoubleBelow = 0.00001L;
    Extended FixedStep = -0.004L;
    bool operator==(const TIntegrationSettings&) const = default;
};

// The integration defaults kept inside a preferences record, and back.
TIntegrationSettings IntegrationDefaultsOf(const TPreferences& p);
void StoreIntegrationDefaults(TPreferences& p, const TIntegrationSettings& s);

// Field-by-field codecs at the stored offsets.
void EncodeUnitSettings(ByteWriter& w, const TUnitSettings& s);
TUnitSettings DecodeUnitSettings(ByteReader& r);
void EncodeStopCriteria(ByteWriter& w, const TStopCriteria& s);
TStopCriteria DecodeStopCriteria(ByteReader& r);
void EncodeVarDefaults(ByteWriter& w, const TVarDefaults& d);
TVarDefaults DecodeVarDefaults(ByteReader& r);
void EncodeVarDefaultsTable(ByteWriter& w, const TVarDefaultsTable& t);
TVarDefaultsTable DecodeVarDefaultsTable(ByteReader& r);
void EncodePreferences(ByteWriter& w, const TPreferences& p);
TPreferences DecodePreferences(ByteReader& r);
void EncodeStartupMessageList(ByteWriter& w, const TStartupMessageList& s);
TStartupMessageList DecodeStartupMessageList(ByteReader& r);
void EncodeNumberFormat(ByteWriter& w, const TNumberFormat& f);
TNumberFormat DecodeNumberFormat(ByteReader& r);

// The program's version and its date, as documents and the report show them.
extern std::string VersionString;
extern std::string VersionDateText;

// The document's and the defaults' copies.
extern TUnitSettings UnitSettings;
extern TUnitSettings DefaultUnitSettings;
extern TStopCriteria StopCriteria;
extern TStopCriteria DefaultStopCriteria;
extern TVarDefaultsTable VarDefaults;
extern TVarDefaultsTable StoredVarDefaults;
extern TPreferences Preferences;
extern TPreferences DefaultPreferences;
extern TStartupMessageList StartupMessageList;
extern TIntegrationSettings IntegrationSettings;
// The one test of the unit system, so that no two parts can take a stored byte two
// ways (one as English, another as SI).
inline bool IsEnglishUnits(const TUnitSettings& s) { return s.UnitSystem == 1; }
inline bool IsEnglishUnits() { return IsEnglishUnits(UnitSettings); }
// The version byte of the defaults block as written.
inline constexpr uint8_t DefaultsVersion = 10;
// The parts of the defaults block that the program does not interpret: the two bytes
// after the preferences and everything after the start-up list. They are kept as
// read so that a Store writes them back unchanged.
extern std::array<uint8_t, 2> DefaultsReservedPair;
extern std::vector<uint8_t> DefaultsReservedRest;
// The number of variables a module may hold.
extern int32_t MaxVariables;
extern char ImaginaryUnitChar;
extern char PolarAngleChar;

// All settings back to the values of a fresh program (tests use it).
void ResetSettingsToBuiltIn();

}  // namespace qel
