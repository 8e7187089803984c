// The JANAF data file: ideal-gas heat capacity, enthalpy and entropy of substances
// as NASA 7-coefficient polynomials in two temperature ranges.
//
// Layout: whatever comes first (the file may be a routine library with the data
// appended), then 181-byte records, one per substance, then an int32 holding the
// offset of the first record. Record: the name (length byte and 20 characters,
// upper case), the lowest and highest valid temperature (K), a1..a7 for 1000 K and
// above, a1..a7 below 1000 K; every number a 10-byte extended, little-endian.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

inline constexpr std::size_t JanafRecordSize = 181;
inline constexpr std::size_t JanafNameChars = 20;
// Where the polynomial switches from the low-temperature to the high-temperature set.
inline constexpr Extended JanafSwitchTemperature = 1000;
inline constexpr const char* JanafFileName = "JANAF.DLP";

struct TJanafRecord {
    std::string Name;  // upper case, at most 20 characters
    Extended LowestT = 0;
    Extended HighestT = 0;
    std::array<Extended, 7> High{};  // a1..a7 for T >= 1000 K
    std::array<Extended, 7> Low{};   // a1..a7 for T < 1000 K
};

struct TJanafValues {
    Extended Cp = FailureValue;  // kJ/kmol-K
    Extended H = FailureValue;   // kJ/kmol, formation enthalpy at 298.15 K included
    Extended S = FailureValue;   // kJ/kmol-K at 1 bar
};

// The 181 bytes of one record.
std::vector<uint8_t> EncodeJanafRecord(const TJanafRecord& record);
TJanafRecord DecodeJanafRecord(const uint8_t* bytes);

// Writes the file: the leading bytes as given, the records, then the offset of the
// first record. Through a temporary file that is renamed; 0 on success, else an
// I/O result code.
int WriteJanafFile(const std::string& path, const std::vector<uint8_t>& leading,
                   const std::vector<TJanafRecord>& records);

// Evaluates one record at T (K). Returns the error text, empty on success; on
// failure the values keep what they held.
std::string EvaluateJanafRecord(const TJanafRecord& record, Extended t, TJanafValues& values);

// Finds the substance (any case) in the JANAF file of the folder and evaluates it.
// Returns the error text, empty on success.
std::string ReadJanafRecord(const std::string& folder, const std::string& name, Extended t,
                            TJanafValues& values);

}  // namespace qel
