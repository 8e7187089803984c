/*
 * Converts the header of a distributable program's payload between its stored bytes and a struct,
 * checks its offsets against the file, and works out where each stored part begins and ends. At
 * start-up ReadDefaultsFile decodes the header, passes it to DistributableHeaderFault and copies
 * it to the shared DistributableHeader if no fault comes back. The slot and end lookups do no such
 * checks themselves, so they count on a header that has passed. ReadFileRange then fetches a part
 * from its start and end offsets.
 */
#include "core/settings/DistributableHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qel {

TDistributableHeader DistributableHeader;
int16_t DistributableModel = 1;

namespace {
constexpr std::size_t StartupTextField = 1024;
constexpr std::size_t StartupTextMax = 1023;

// Each string takes chars + 1 bytes, a length byte and a fixed field: six of 80 fill 6 * 81 = 486
// bytes, from offset 1041 to 1527.
template <std::size_t N>
void PutStrings(ByteWriter& w, const std::array<std::string, N>& a, std::size_t chars) {
    for (const auto& s : a) w.ShortString(s, chars);
}
template <std::size_t N>
void GetStrings(ByteReader& r, std::array<std::string, N>& a, std::size_t chars) {
    for (auto& s : a) s = r.ShortString(chars);
}
template <std::size_t N>
void PutBytes(ByteWriter& w, const std::array<uint8_t, N>& a) {
    w.Bytes(a.data(), N);
}
template <std::size_t N>
void GetBytes(ByteReader& r, std::array<uint8_t, N>& a) {
    r.Bytes(a.data(), N);
}
}  // namespace

// The order and widths of these writes are the file format. They add up to DistributableHeaderSize
// (3342), and DecodeDistributableHeader must mirror any change.
void EncodeDistributableHeader(ByteWriter& w, const TDistributableHeader& h) {
    w.I16(h.HeaderVersion);
    w.U8(h.ShowMessageAtStart);
    // At most 1023 bytes of text leave room for a terminating zero and keep the padding length
    // below from wrapping; a 5-byte text is followed by 1019 zeros.
    std::string text = CutCopy(h.StartupText, StartupTextMax);
    w.Bytes(text.data(), text.size());
    w.Zeros(StartupTextField - text.size());
    w.I32(h.ProgramSize);
    w.I32(h.UnitListOffset);
    w.I32(h.DefaultsOffset);
    w.I16(h.ModelCount);
    PutStrings(w, h.ModelName, 80);
    PutStrings(w, h.MenuText, 128);
    for (int32_t v : h.ModelOffset) w.I32(v);
    PutStrings(w, h.HelpFile, 80);
    PutBytes(w, h.ShowEquations);
    PutBytes(w, h.EquationsReadOnly);
    PutBytes(w, h.ShowFormatted);
    PutBytes(w, h.DiagramForemost);
    PutBytes(w, h.MaximizeWindows);
    PutBytes(w, h.AllowTables);
    PutBytes(w, h.AllowPlots);
    PutBytes(w, h.AllowLookup);
    PutBytes(w, h.FitDiagram);
    PutBytes(w, h.Reserved2865);
    PutStrings(w, h.SplashLines, 80);
    PutBytes(w, h.Reserved3186);
}

// Reports no failure of its own, so the caller has to supply all 3342 bytes, as ReadDefaultsFile
// does by checking its read first.
TDistributableHeader DecodeDistributableHeader(ByteReader& r) {
    TDistributableHeader h;
    h.HeaderVersion = r.I16();
    h.ShowMessageAtStart = r.U8();
    char text[StartupTextField] = {};
    if (r.Bytes(text, StartupTextField)) {
        // The text ends at its zero; a field without one still gives at most 1023.
        h.StartupText.assign(text, strnlen(text, StartupTextMax));
    }
    h.ProgramSize = r.I32();
    h.UnitListOffset = r.I32();
    h.DefaultsOffset = r.I32();
    h.ModelCount = r.I16();
    GetStrings(r, h.ModelName, 80);
    GetStrings(r, h.MenuText, 128);
    for (auto& v : h.ModelOffset) v = r.I32();
    GetStrings(r, h.HelpFile, 80);
    GetBytes(r, h.ShowEquations);
    GetBytes(r, h.EquationsReadOnly);
    GetBytes(r, h.ShowFormatted);
    GetBytes(r, h.DiagramForemost);
    GetBytes(r, h.MaximizeWindows);
    GetBytes(r, h.AllowTables);
    GetBytes(r, h.AllowPlots);
    GetBytes(r, h.AllowLookup);
    GetBytes(r, h.FitDiagram);
    GetBytes(r, h.Reserved2865);
    GetStrings(r, h.SplashLines, 80);
    GetBytes(r, h.Reserved3186);
    return h;
}

namespace {

// The stored size of one unit record (the unit table's, which builds on the settings).
constexpr int64_t StoredUnitRecordSize = 132;

// The offset of the first stored part after slot (0-based index); the defaults block
// when no later slot holds a model.
int64_t NextPartAfter(const TDistributableHeader& h, std::size_t index) {
    // The bound leaves out the sixth slot. With offsets 1398, 0, 5000, 0, 0, index 0 gives 5000
    // and index 2 gives DefaultsOffset.
    for (std::size_t i = index + 1; i + 1 < DistributableSlots; ++i)
        if (h.ModelOffset[i] != 0) return h.ModelOffset[i];
    return h.DefaultsOffset;
}

}  // namespace

// The checks build on one another: unitsEnd is computed once the list offset and count have
// passed, and the first fault found is returned.
std::string DistributableHeaderFault(const TDistributableHeader& h, int64_t fileSize, int32_t unitCount) {
    const int64_t headerStart = fileSize - static_cast<int64_t>(DistributableTrailerSize);
    if (h.HeaderVersion < 1 || h.HeaderVersion > 2) return "its header version " + std::to_string(h.HeaderVersion) + " is not known";
    if (h.ModelCount < 1 || h.ModelCount > 5) return "it names " + std::to_string(h.ModelCount) + " models";
    // The parts follow each other without gaps: a file cut or shifted shows at once.
    if (h.ProgramSize <= 0 || h.UnitListOffset != h.ProgramSize) return "its unit list does not follow the program";
    if (unitCount < 0) return "its unit list holds a negative count";
    // Two bytes of count, then the records: a list at 1000 with 3 units ends at 1000 + 2 + 396 =
    // 1398.
    const int64_t unitsEnd = h.UnitListOffset + 2 + static_cast<int64_t>(unitCount) * StoredUnitRecordSize;
    if (h.ModelOffset[0] == 0) return "it holds no first model";
    if (h.ModelOffset[0] != unitsEnd) return "its unit list does not end where the first model starts";
    if (h.ModelOffset[DistributableSlots - 1] != 0) return "it names a sixth model";
    int64_t previous = unitsEnd;
    // Empty slots between models are allowed. With unitsEnd 1398 and models at 1398 and 5000,
    // previous goes to 1399 and then 5001, the lowest DefaultsOffset accepted.
    for (std::size_t i = 0; i + 1 < DistributableSlots; ++i) {
        if (h.ModelOffset[i] == 0) continue;
        if (static_cast<int32_t>(i) >= h.ModelCount) return "it holds more models than it counts";
        // Each model starts after the part before it, and holds at least one byte.
        if (h.ModelOffset[i] < previous) return "model " + std::to_string(i + 1) + " overlaps the part before it";
        previous = h.ModelOffset[i] + 1;
    }
    // The upper bound keeps the length ReadDefaultsFile computes, headerStart minus
    // DefaultsOffset, from going negative. Equality passes and means an empty defaults block.
    if (h.DefaultsOffset < previous || h.DefaultsOffset > headerStart) return "its settings lie outside the file";
    return "";
}

// With models in slots 1 and 3, model 2 gives 1 and model 5 gives 3. Slot 1 is returned untested,
// since DistributableHeaderFault requires a first model.
int32_t DistributableSlot(const TDistributableHeader& h, int32_t model) {
    int32_t slot = std::clamp(model, 1, 5);
    while (slot > 1 && h.ModelOffset[slot - 1] == 0) --slot;
    return slot;
}

int64_t DistributableModelEnd(const TDistributableHeader& h, int32_t slot) {
    return NextPartAfter(h, static_cast<std::size_t>(std::clamp(slot, 1, 5) - 1));
}

int64_t DistributableUnitListEnd(const TDistributableHeader& h) { return h.ModelOffset[0] != 0 ? h.ModelOffset[0] : h.DefaultsOffset; }

// An empty range in a readable file succeeds with no bytes. A range past the end of the file
// fails, and out is left empty on every failure, so its earlier contents are lost.
bool ReadFileRange(const std::string& path, int64_t start, int64_t end, std::vector<uint8_t>& out) {
    out.clear();
    if (start < 0 || end < start) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.resize(static_cast<std::size_t>(end - start));
    const bool ok = ::fseeko(f, start, SEEK_SET) == 0 && std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace qel
