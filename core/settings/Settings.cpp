/*
 * Holds the global settings records and converts them to and from their packed stored form. Each
 * encoder and its decoder walk the same fields in the same order and widths; no tags or names are
 * stored, so position alone tells which field a byte belongs to. The decoders take values as they
 * come, and the range checks on the finished records are separate functions. The integration step
 * control has no codec here: it travels inside the preferences, and two small functions copy it in
 * and out.
 */
#include "core/settings/Settings.h"

namespace qel {

std::string VersionString;
std::string VersionDateText;
TUnitSettings UnitSettings;
TUnitSettings DefaultUnitSettings;
TStopCriteria StopCriteria;
TStopCriteria DefaultStopCriteria;
TVarDefaultsTable VarDefaults;
TVarDefaultsTable StoredVarDefaults;
TPreferences Preferences;
TPreferences DefaultPreferences;
TStartupMessageList StartupMessageList;
TIntegrationSettings IntegrationSettings;
std::array<uint8_t, 2> DefaultsReservedPair{};
std::vector<uint8_t> DefaultsReservedRest;
int32_t MaxVariables = 10000;
char ImaginaryUnitChar = 'i';
char PolarAngleChar = '<';

// Five single bytes and one 10-byte extended number make the 15 bytes of UnitSettingsSize.
void EncodeUnitSettings(ByteWriter& w, const TUnitSettings& s) {
    w.U8(s.UnitSystem);
    w.U8(s.MolarBasis);
    w.U8(s.AbsoluteTemperature);
    w.U8(s.PressureUnit);
    w.U8(s.Radians);
    w.Ext(s.AngleFactor);
}

// A byte above 1 or an odd angle factor comes through unchanged; UnitSettingsFault is what reports
// it.
TUnitSettings DecodeUnitSettings(ByteReader& r) {
    TUnitSettings s;
    s.UnitSystem = r.U8();
    s.MolarBasis = r.U8();
    s.AbsoluteTemperature = r.U8();
    s.PressureUnit = r.U8();
    s.Radians = r.U8();
    s.AngleFactor = r.Ext();
    return s;
}

// Two extended numbers and two 32-bit integers: 10 + 10 + 4 + 4 = 28 bytes, as StopCriteriaSize
// says.
void EncodeStopCriteria(ByteWriter& w, const TStopCriteria& s) {
    w.Ext(s.MaxRelResidual);
    w.Ext(s.MaxVarChange);
    w.I32(s.MaxIterations);
    w.I32(s.MaxElapsedTime);
}

TStopCriteria DecodeStopCriteria(ByteReader& r) {
    TStopCriteria s;
    s.MaxRelResidual = r.Ext();
    s.MaxVarChange = r.Ext();
    s.MaxIterations = r.I32();
    s.MaxElapsedTime = r.I32();
    return s;
}

void EncodeNumberFormat(ByteWriter& w, const TNumberFormat& f) {
    w.U8(f.Kind);
    w.I16(f.Digits);
}

// Digits is read as a signed number, so damaged input can make it negative; VarDefaultsFault tests
// both ends of its range.
TNumberFormat DecodeNumberFormat(ByteReader& r) {
    TNumberFormat f;
    f.Kind = r.U8();
    f.Digits = r.I16();
    return f;
}

void EncodeVarDefaults(ByteWriter& w, const TVarDefaults& d) {
    w.Ext(d.Guess);
    w.Ext(d.Lower);
    w.Ext(d.Upper);
    EncodeNumberFormat(w, d.Format);
    // The units count as 31 bytes, a length byte and room for 30 characters. With three numbers
    // (30) and the format (3) that makes the 64 bytes of VarDefaultsSize.
    w.ShortString(d.Units, 30);
}

TVarDefaults DecodeVarDefaults(ByteReader& r) {
    TVarDefaults d;
    d.Guess = r.Ext();
    d.Lower = r.Ext();
    d.Upper = r.Ext();
    d.Format = DecodeNumberFormat(r);
    d.Units = r.ShortString(30);
    return d;
}

// No count goes in front: the reader relies on exactly 26 records, 26 * 64 = 1664 bytes, in the
// order A to Z.
void EncodeVarDefaultsTable(ByteWriter& w, const TVarDefaultsTable& t) {
    for (const auto& d : t) EncodeVarDefaults(w, d);
}

TVarDefaultsTable DecodeVarDefaultsTable(ByteReader& r) {
    TVarDefaultsTable t;
    for (auto& d : t) d = DecodeVarDefaults(r);
    return t;
}

// The number of elements comes from the array's type and is not stored. Changing the size of an
// array in TPreferences therefore shifts all fields behind it, and existing files would be
// misread.
template <std::size_t N>
static void PutI16s(ByteWriter& w, const std::array<int16_t, N>& a) {
    for (int16_t v : a) w.I16(v);
}
template <std::size_t N>
static void GetI16s(ByteReader& r, std::array<int16_t, N>& a) {
    for (auto& v : a) v = r.I16();
}
template <std::size_t N>
static void PutBytes(ByteWriter& w, const std::array<uint8_t, N>& a) {
    w.Bytes(a.data(), N);
}
template <std::size_t N>
static void GetBytes(ByteReader& r, std::array<uint8_t, N>& a) {
    r.Bytes(a.data(), N);
}

// Written field by field because the stored form has no padding: ScreenFont, for example, is a
// 16-bit value at the odd offset 25, where a compiler would normally not place it. The order here
// must agree with the offsets noted in TPreferences and with DecodePreferences; a change to one
// needs the same change in the other.
void EncodePreferences(ByteWriter& w, const TPreferences& p) {
    w.U8(p.LegacyTableHighlight);
    w.U8(p.ColoredText);
    w.U8(p.FunctionNameCase);
    w.U8(p.UniformVariableCase);
    w.U8(p.LegacyPrintCommentStyle);
    w.U8(p.AllowEqualInFunctions);
    w.U8(p.KeywordCase);
    w.U8(p.HideSolutionAfterChange);
    w.I16(p.PrintFont);
    w.I16(p.PrintFontSize);
    w.I16(p.PrintLineSpacing);
    w.U8(p.UseArraysWindow);
    w.U8(p.ShowRoutineValues);
    w.U8(p.TableSumRow);
    w.U8(p.ShowSubscripts);
    w.U8(p.Reserved18);
    w.U8(p.ShowWarnings);
    w.U8(p.WordWrap);
    w.U8(p.ShowLineBreaks);
    // Reserved fields are written too, both to carry their content through and to hold the place
    // of what follows: without these three bytes ScreenFont would land at 22 instead of 25.
    PutBytes(w, p.Reserved22);
    w.I16(p.ScreenFont);
    w.I16(p.ScreenFontSize);
    w.I16(p.Reserved29);
    w.I16(p.RecentFileCount);
    PutI16s(w, p.PlotSize);
    PutI16s(w, p.PlotTextColors);
    PutI16s(w, p.PlotTextStyles);
    PutI16s(w, p.PlotTextFonts);
    PutI16s(w, p.PlotTextSizes);
    w.I16(p.PlotBorderColor);
    w.U8(p.PlotBorderThick);
    w.I16(p.PlotGridlines);
    w.I16(p.PlotGridColor);
    PutI16s(w, p.TickSizes);
    // Four 10-byte numbers starting at 84 end just before 124, where CommentColors begins.
    w.Ext(p.IntegrationSmallestStep);
    w.Ext(p.IntegrationLargestStep);
    w.Ext(p.IntegrationHalveAbove);
    w.Ext(p.IntegrationDoubleBelow);
    PutI16s(w, p.CommentColors);
    PutI16s(w, p.TextStyles);
    w.U8(p.PrintInColor);
    w.U8(p.HideSpeedbar);
    w.U8(p.ComplexMode);
    w.U8(p.ImaginaryJ);
    w.U8(p.Reserved148);
    w.U8(p.CopyPlotsInColor);
    PutBytes(w, p.Reserved150);
    PutI16s(w, p.PrintTableStyles);
    w.I16(p.BitmapResolution);
    w.I16(p.IntegrationCheckInterval);
    w.I16(p.AutosaveMinutes);
    PutBytes(w, p.Reserved164);
    // The fixed step is stored apart from the other integration values, at 174, behind the ten
    // reserved bytes that start at 164.
    w.Ext(p.IntegrationFixedStep);
    // These 70 bytes from 184 on fill the record up to PreferencesSize, 254.
    PutBytes(w, p.Reserved184);
}

// The new record starts with the built-in values, but every field is then overwritten, so no
// default remains to stand in for something the input lacks.
TPreferences DecodePreferences(ByteReader& r) {
    TPreferences p;
    p.LegacyTableHighlight = r.U8();
    p.ColoredText = r.U8();
    p.FunctionNameCase = r.U8();
    p.UniformVariableCase = r.U8();
    p.LegacyPrintCommentStyle = r.U8();
    p.AllowEqualInFunctions = r.U8();
    p.KeywordCase = r.U8();
    p.HideSolutionAfterChange = r.U8();
    p.PrintFont = r.I16();
    p.PrintFontSize = r.I16();
    p.PrintLineSpacing = r.I16();
    p.UseArraysWindow = r.U8();
    p.ShowRoutineValues = r.U8();
    p.TableSumRow = r.U8();
    p.ShowSubscripts = r.U8();
    p.Reserved18 = r.U8();
    p.ShowWarnings = r.U8();
    p.WordWrap = r.U8();
    p.ShowLineBreaks = r.U8();
    GetBytes(r, p.Reserved22);
    p.ScreenFont = r.I16();
    p.ScreenFontSize = r.I16();
    p.Reserved29 = r.I16();
    p.RecentFileCount = r.I16();
    GetI16s(r, p.PlotSize);
    GetI16s(r, p.PlotTextColors);
    GetI16s(r, p.PlotTextStyles);
    GetI16s(r, p.PlotTextFonts);
    GetI16s(r, p.PlotTextSizes);
    p.PlotBorderColor = r.I16();
    p.PlotBorderThick = r.U8();
    p.PlotGridlines = r.I16();
    p.PlotGridColor = r.I16();
    GetI16s(r, p.TickSizes);
    p.IntegrationSmallestStep = r.Ext();
    p.IntegrationLargestStep = r.Ext();
    p.IntegrationHalveAbove = r.Ext();
    p.IntegrationDoubleBelow = r.Ext();
    GetI16s(r, p.CommentColors);
    GetI16s(r, p.TextStyles);
    p.PrintInColor = r.U8();
    p.HideSpeedbar = r.U8();
    p.ComplexMode = r.U8();
    p.ImaginaryJ = r.U8();
    p.Reserved148 = r.U8();
    p.CopyPlotsInColor = r.U8();
    GetBytes(r, p.Reserved150);
    GetI16s(r, p.PrintTableStyles);
    p.BitmapResolution = r.I16();
    p.IntegrationCheckInterval = r.I16();
    p.AutosaveMinutes = r.I16();
    GetBytes(r, p.Reserved164);
    p.IntegrationFixedStep = r.Ext();
    GetBytes(r, p.Reserved184);
    return p;
}

// All 11 ids are written whatever Count says, which keeps the size at 2 + 11 * 2 = 24 bytes.
void EncodeStartupMessageList(ByteWriter& w, const TStartupMessageList& s) {
    w.I16(s.Count);
    PutI16s(w, s.Ids);
}

// Count is not compared with the size of Ids here. Run StartupMessageListFault before using it as
// a loop limit.
TStartupMessageList DecodeStartupMessageList(ByteReader& r) {
    TStartupMessageList s;
    s.Count = r.I16();
    GetI16s(r, s.Ids);
    return s;
}

TIntegrationSettings IntegrationDefaultsOf(const TPreferences& p) {
    TIntegrationSettings s;
    s.CheckInterval = p.IntegrationCheckInterval;
    s.SmallestStep = p.IntegrationSmallestStep;
    s.LargestStep = p.IntegrationLargestStep;
    s.HalveAbove = p.IntegrationHalveAbove;
    s.DoubleBelow = p.IntegrationDoubleBelow;
    s.FixedStep = p.IntegrationFixedStep;
    return s;
}

void StoreIntegrationDefaults(TPreferences& p, const TIntegrationSettings& s) {
    // The record stores this in 16 bits, so a value above 32767 would not survive. Settings that
    // pass IntegrationSettingsFault are at most 1000 and fit.
    p.IntegrationCheckInterval = static_cast<int16_t>(s.CheckInterval);
    p.IntegrationSmallestStep = s.SmallestStep;
    p.IntegrationLargestStep = s.LargestStep;
    p.IntegrationHalveAbove = s.HalveAbove;
    p.IntegrationDoubleBelow = s.DoubleBelow;
    p.IntegrationFixedStep = s.FixedStep;
}

// Sets the document's copy and the defaults' copy together, so the two agree afterwards. It raises
// no event itself; a caller whose listeners must hear of the change holds a SettingsChangeScope
// around it. The version texts are left alone.
void ResetSettingsToBuiltIn() {
    UnitSettings = DefaultUnitSettings = TUnitSettings{};
    StopCriteria = DefaultStopCriteria = TStopCriteria{};
    VarDefaults = StoredVarDefaults = TVarDefaultsTable{};
    Preferences = DefaultPreferences = TPreferences{};
    StartupMessageList = TStartupMessageList{};
    DefaultsReservedPair = {};
    DefaultsReservedRest.clear();
    // These built-in values equal the integration fields of a fresh TPreferences, so
    // IntegrationDefaultsOf(Preferences) would give the same record.
    IntegrationSettings = TIntegrationSettings{};
    MaxVariables = 10000;
    // The letter i goes with the fresh Preferences, where ImaginaryJ is 0.
    ImaginaryUnitChar = 'i';
    PolarAngleChar = '<';
}

}  // namespace qel
