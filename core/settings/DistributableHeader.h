// The header of the payload that a distributable program carries at the end of its
// own file: it locates the unit list, the defaults block and the stored models.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"

namespace qel {

// The last 4 bytes of a distributable program file.
inline constexpr int32_t DistributableMarker = 123456789;
inline constexpr std::size_t DistributableHeaderSize = 3342;
// The header starts this many bytes before the end of the file (header + marker).
inline constexpr std::size_t DistributableTrailerSize = DistributableHeaderSize + 4;
// Model slots 1 to 6 are kept at index 0 to 5; slot 6 is never used.
inline constexpr std::size_t DistributableSlots = 6;

struct TDistributableHeader {
    int16_t HeaderVersion = 2;                  // 0
    uint8_t ShowMessageAtStart = 0;             // 2
    std::string StartupText;                    // 3: zero-terminated, at most 1023
    int32_t ProgramSize = 0;                    // 1027
    int32_t UnitListOffset = 0;                 // 1031
    int32_t DefaultsOffset = 0;                 // 1035
    int16_t ModelCount = 0;                     // 1039
    std::array<std::string, DistributableSlots> ModelName;   // 1041: string[80]
    std::array<std::string, DistributableSlots> MenuText;    // 1527: string[128]
    std::array<int32_t, DistributableSlots> ModelOffset{};   // 2301
    std::array<std::string, DistributableSlots> HelpFile;    // 2325: string[80]
    std::array<uint8_t, DistributableSlots> ShowEquations{};     // 2811
    std::array<uint8_t, DistributableSlots> EquationsReadOnly{}; // 2817
    std::array<uint8_t, DistributableSlots> ShowFormatted{};     // 2823
    std::array<uint8_t, DistributableSlots> DiagramForemost{};   // 2829
    std::array<uint8_t, DistributableSlots> MaximizeWindows{};   // 2835
    std::array<uint8_t, DistributableSlots> AllowTables{};       // 2841
    std::array<uint8_t, DistributableSlots> AllowPlots{};        // 2847
    std::array<uint8_t, DistributableSlots> AllowLookup{};       // 2853
    std::array<uint8_t, DistributableSlots> FitDiagram{};        // 2859
    std::array<uint8_t, 78> Reserved2865{};
    std::array<std::string, 3> SplashLines;     // 2943: string[80] each
    std::array<uint8_t, 156> Reserved3186{};
    bool operator==(const TDistributableHeader&) const = default;
};

void EncodeDistributableHeader(ByteWriter& w, const TDistributableHeader& h);
TDistributableHeader DecodeDistributableHeader(ByteReader& r);

// The header read from the running program's payload (distributable mode only).
extern TDistributableHeader DistributableHeader;
// The model being run (1 to 5): the slot of the header it was read from.
extern int16_t DistributableModel;

// Empty when the header fits a program file of fileSize bytes: the program copy, the
// unit list of unitCount records and the first model follow each other without a
// gap, the other models follow in slot order, then the defaults block before the
// header. Otherwise what is
// wrong, for the message of a program that starts without its payload.
std::string DistributableHeaderFault(const TDistributableHeader& h, int64_t fileSize, int32_t unitCount);
// The slot (1 to 5) that model (1 to 5) is read from: the nearest one at or below it
// that holds a model.
int32_t DistributableSlot(const TDistributableHeader& h, int32_t model);
// Where the part stored at a slot's offset ends: the next stored part's offset.
int64_t DistributableModelEnd(const TDistributableHeader& h, int32_t slot);
int64_t DistributableUnitListEnd(const TDistributableHeader& h);
// Reads bytes [start, end) of a file; false when it cannot.
bool ReadFileRange(const std::string& path, int64_t start, int64_t end, std::vector<uint8_t>& out);

}  // namespace qel
