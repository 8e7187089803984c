#include "core/settings/DistributableHeader.h"

#include <cstring>

namespace qel {

TDistributableHeader DistributableHeader;

namespace {
constexpr std::size_t StartupTextField = 1024;
constexpr std::size_t StartupTextMax = 1023;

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

void EncodeDistributableHeader(ByteWriter& w, const TDistributableHeader& h) {
    w.I16(h.HeaderVersion);
    w.U8(h.ShowMessageAtStart);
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

}  // namespace qel
