#include "core/settings/DefaultsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/settings/SettingsRanges.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "core/settings/DistributableHeader.h"

namespace qel {

std::string DefaultVarInfoFile;

namespace {

constexpr int32_t IoReadPastEnd = 100;
// Versions 3 and 4 stored only the first 33 bytes of the preferences, versions 1 and
// 2 only the first 18 (the first of them doubling as the version).
constexpr std::size_t Version3PreferenceBytes = 33;
constexpr std::size_t Version2PreferenceBytes = 18;

int IoCode(int e) {
    switch (e) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EACCES: case EPERM: case EROFS: return 5;
        case ENOSPC: case EDQUOT: return 101;
        case 0: return IoReadPastEnd;
        default: return 100 + e;
    }
}

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}
    ~OpenFile() { if (f_) std::fclose(f_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    std::FILE* get() const { return f_; }
    // Size in bytes, or -1.
    int64_t Size() {
        if (::fseeko(f_, 0, SEEK_END) != 0) return -1;
        return ::ftello(f_);
    }
    // Reads n bytes at offset; 0 or an I/O code (100 when the file ends first).
    int Read(int64_t offset, std::size_t n, std::vector<uint8_t>& out) {
        out.assign(n, 0);
        if (::fseeko(f_, offset, SEEK_SET) != 0) return IoCode(errno);
        errno = 0;
        if (n > 0 && std::fread(out.data(), 1, n, f_) != n) return std::ferror(f_) ? IoCode(errno) : IoReadPastEnd;
        return 0;
    }

private:
    std::FILE* f_;
};

void ShowProgramFileError(int code, const std::string& path) {
    ShowMessageDialog("Error " + std::to_string(code) + " while reading " + path, mkError, true);
}

struct DefaultsBlock {
    TUnitSettings units;
    TStopCriteria stop;
    TVarDefaultsTable vars;
    uint8_t version = 0;
    TPreferences prefs;
    std::array<uint8_t, 2> reservedPair{};
    TStartupMessageList startup;
    std::vector<uint8_t> rest;
};

// What versions up to 4 did not store of the plot and later settings.
void SetOldPlotDefaults(TPreferences& p) {
    p.PlotSize = {300, 200, 90, 30};
    p.PlotTextColors = {};
    p.PlotTextStyles = {};
    p.PlotTextFonts = {};
    p.PlotTextSizes = {10, 10, 10, 10};
    p.PlotBorderColor = 0;
    p.PlotBorderThick = 0;
    p.PlotGridlines = -1;
    p.PlotGridColor = 9;
    p.TickSizes = {5, 3};
    p.PrintInColor = 0;
    p.HideSpeedbar = 0;
    p.ComplexMode = 0;
    p.ImaginaryJ = 0;
    p.Reserved148 = 0;
    p.CopyPlotsInColor = 0;
    p.Reserved150 = {};
    p.BitmapResolution = 0;
    p.AutosaveMinutes = 0;
    p.Reserved164 = {};
    p.Reserved184 = {};
}

// The first bytes of the preferences of an old block; the rest of the record is zero.
TPreferences DecodePreferencePrefix(const std::vector<uint8_t>& prefix) {
    std::vector<uint8_t> full(PreferencesSize, 0);
    std::copy(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(std::min(prefix.size(), full.size())),
              full.begin());
    ByteReader r(full);
    return DecodePreferences(r);
}

bool DecodeDefaultsBlock(ByteReader& r, DefaultsBlock& d) {
    d.units = DecodeUnitSettings(r);
    d.stop = DecodeStopCriteria(r);
    d.vars = DecodeVarDefaultsTable(r);
    d.version = r.U8();
    if (r.Failed()) return false;
    const uint8_t v = d.version;
    if (v > 4) {
        d.prefs = DecodePreferences(r);
    } else if (v >= 3) {
        std::vector<uint8_t> prefix(Version3PreferenceBytes);
        if (!r.Bytes(prefix.data(), prefix.size())) return false;
        d.prefs = DecodePreferencePrefix(prefix);
        SetOldPlotDefaults(d.prefs);
    } else {
        // No version byte: it was the first preference byte.
        std::vector<uint8_t> prefix(Version2PreferenceBytes);
        prefix[0] = v;
        if (!r.Bytes(prefix.data() + 1, prefix.size() - 1)) return false;
        TPreferences& p = d.prefs = DecodePreferencePrefix(prefix);
        p.Reserved18 = 0;
        if (p.PrintFontSize >= 1000) {
            while (p.PrintFontSize > 1000) p.PrintFontSize = static_cast<int16_t>(p.PrintFontSize - 1000);
        }
        p.ShowSubscripts = 1;
        p.ShowWarnings = 0;
        p.WordWrap = 0;
        p.ShowLineBreaks = 1;
        p.Reserved22 = {1, 1, 1};
        p.ScreenFont = 0;
        p.ScreenFontSize = 0;
        p.PrintTableStyles = {0, 0};
        p.RecentFileCount = 0;
        SetOldPlotDefaults(p);
    }
    r.Bytes(d.reservedPair.data(), d.reservedPair.size());
    if (v >= 3) d.startup = DecodeStartupMessageList(r);
    if (r.Failed()) return false;
    d.rest.assign(r.Remaining(), 0);
    r.Bytes(d.rest.data(), d.rest.size());
    return !r.Failed();
}

// Settings of versions before 6 carried the display choices in fewer fields.
void DeriveOldDisplaySettings(TPreferences& p) {
    switch (p.ColoredText) {
        case 0: p.CommentColors = {0, 0}; p.TextStyles[0] = 0; p.TextStyles[1] = 0; break;
        case 1: p.CommentColors = {1, 2}; p.TextStyles[0] = 0; p.TextStyles[1] = 0; break;
        case 2: p.CommentColors = {1, 2}; p.TextStyles[0] = 1; p.TextStyles[1] = 1; break;
        case 3: p.CommentColors = {1, 2}; p.TextStyles[0] = 2; p.TextStyles[1] = 2; break;
        default: break;
    }
    p.PrintTableStyles = {0, 2};
    if (p.LegacyPrintCommentStyle == 1 || p.LegacyPrintCommentStyle == 2) {
        p.TextStyles[2] = 2;
        p.TextStyles[3] = 1;
    } else {
        p.TextStyles[2] = 0;
        p.TextStyles[3] = 0;
    }
    p.TextStyles[4] = 0;  // entered table values: colour
    p.TextStyles[6] = 0;  // and style
    switch (p.LegacyTableHighlight) {
        case 0: p.TextStyles[5] = 0; p.TextStyles[7] = 0; break;
        case 1: p.TextStyles[5] = 0; p.TextStyles[7] = 1; break;
        case 2: p.TextStyles[5] = 1; p.TextStyles[7] = 1; break;
        case 3: p.TextStyles[5] = 0; p.TextStyles[7] = 2; break;
        default: break;
    }
}

// Brings an old block up to what a version-10 block means. The conversions go into
// the defaults' copy itself, so that a later Store of any dialog writes a block that
// reads back the same way.
void UpgradeOldBlock(DefaultsBlock& d) {
    const uint8_t v = d.version;
    if (v <= 8) {
        // The integration fields were unused before version 9; leaving their old bytes
        // in the defaults would turn into zero step sizes once a Store made the block
        // version 10.
        StoreIntegrationDefaults(d.prefs, TIntegrationSettings{});
        if (d.stop.MaxVarChange > 1E-9L) d.stop.MaxVarChange = 1E-9L;
    }
    if (v < 4) {
        for (auto& letter : d.vars) letter.Format.Kind = FormatAutomatic;
    }
    if (v < 6) {
        d.prefs.CommentColors = {1, 2};
        DeriveOldDisplaySettings(d.prefs);
    }
    if (v < 10) d.prefs.AutosaveMinutes = 10;
}

// The stored length byte of letter k's units in a defaults block or a .DVI file whose
// variable records start at first.
uint8_t UnitsLengthByte(const std::vector<uint8_t>& bytes, std::size_t first, std::size_t k) {
    const std::size_t at = first + k * VarDefaultsSize + 33;
    return at < bytes.size() ? bytes[at] : 0;
}

std::string VarDefaultsTableFault(const TVarDefaultsTable& table, const std::vector<uint8_t>& bytes,
                                  std::size_t first) {
    for (std::size_t k = 0; k < table.size(); ++k) {
        std::string fault = VarDefaultsFault(table[k], UnitsLengthByte(bytes, first, k), static_cast<char>('A' + k));
        if (!fault.empty()) return fault;
    }
    return "";
}

// Decodes, upgrades and checks a defaults block; why it cannot be used, or empty.
std::string ReadDefaultsBlock(const std::vector<uint8_t>& block, DefaultsBlock& d) {
    ByteReader r(block);
    if (!DecodeDefaultsBlock(r, d)) {
        return block.empty() ? "it is empty"
                             : "it ends after byte " + std::to_string(block.size()) + ", before the end of its settings";
    }
    if (d.version > DefaultsVersion) {
        return "its version " + std::to_string(d.version) + " is not one this program reads (at most " +
               std::to_string(DefaultsVersion) + ")";
    }
    UpgradeOldBlock(d);
    for (std::string fault : {UnitSettingsFault(d.units), StopCriteriaFault(d.stop),
                              VarDefaultsTableFault(d.vars, block, UnitSettingsSize + StopCriteriaSize),
                              IntegrationSettingsFault(IntegrationDefaultsOf(d.prefs)), PreferencesFault(d.prefs),
                              StartupMessageListFault(d.startup)}) {
        if (!fault.empty()) return fault;
    }
    return "";
}

// A refused block: the message names where it came from and why. The box holds a
// short string, so the advice to copy the shipped file comes only where it fits whole.
void ReportRefusedDefaults(const std::string& source, const std::string& reason) {
    std::string text = "The settings in " + source + " were not used: " + reason +
                       ".  The program uses its built-in settings.";
    // A distributable program's settings come with it: no file to copy.
    const std::string advice = Distributable ? "" : LoadMessageText(ErrDefaultsFileMissing);
    if (!advice.empty() && text.size() + 2 + advice.size() <= ShortStringMax) text += "\n\n" + advice;
    ShowMessageDialog(text, mkError, true);
}

}  // namespace

bool DefaultsBlockRefused = false;

std::string DefaultsFilePath() {
    return platform::ResolveFileName(platform::JoinPath(platform::Location().ProgramFolder(), "QEL.DFT"));
}

bool ApplyDefaultsBlock(const std::vector<uint8_t>& block, const std::string& source) {
    const SettingsChangeScope settings;
    DefaultsBlock d;
    const std::string reason = ReadDefaultsBlock(block, d);
    DefaultsBlockRefused = !reason.empty();
    if (!reason.empty()) {
        ReportRefusedDefaults(source, reason);
        // The built-in settings, which the shipped QEL.DFT holds.
        d = DefaultsBlock{};
    }
    // Colour indices of stored comment kinds outside the palette fall back to the usual pair.
    for (int k = 0; k < 2; ++k) {
        if (d.prefs.CommentColors[k] < 0 || d.prefs.CommentColors[k] > 15) d.prefs.CommentColors = {1, 2};
    }

    DefaultUnitSettings = d.units;
    DefaultStopCriteria = d.stop;
    StoredVarDefaults = d.vars;
    DefaultPreferences = d.prefs;
    DefaultsReservedPair = d.reservedPair;
    StartupMessageList = d.startup;
    DefaultsReservedRest = std::move(d.rest);
    IntegrationSettings = IntegrationDefaultsOf(DefaultPreferences);

    UnitSettings = DefaultUnitSettings;
    StopCriteria = DefaultStopCriteria;
    VarDefaults = StoredVarDefaults;
    Preferences = DefaultPreferences;
    CreateScreenFonts();

    if (MainModule) MainModule->ComplexMode = Preferences.ComplexMode;
    ImaginaryUnitChar = Preferences.ImaginaryJ ? 'j' : 'i';
    PolarAngleChar = '<';
    MaxVariables = 10000;
    return reason.empty();
}

bool ReadDefaultsFile() {
    const std::string programFile = platform::Location().ProgramFile();
    std::vector<uint8_t> block;
    {
        OpenFile program(programFile);
        if (!program.get()) {
            ShowProgramFileError(IoCode(errno), programFile);
            return false;
        }
        const int64_t size = program.Size();
        std::vector<uint8_t> tail;
        int code = size < 0 ? IoCode(errno) : size < 4 ? IoReadPastEnd : program.Read(size - 4, 4, tail);
        if (code != 0) {
            ShowProgramFileError(code, programFile);
            return false;
        }
        ByteReader tailReader(tail);
        if (tailReader.I32() == DistributableMarker) {
            // Every offset and count is checked before it is used: a payload that does
            // not fit leaves an ordinary program, with a message saying so.
            const int64_t headerStart = size - static_cast<int64_t>(DistributableTrailerSize);
            std::vector<uint8_t> header;
            std::vector<uint8_t> unitCount;
            code = headerStart < 0 ? IoReadPastEnd : program.Read(headerStart, DistributableHeaderSize, header);
            std::string fault = code != 0 ? "its header cannot be read" : "";
            TDistributableHeader h;
            if (fault.empty()) {
                ByteReader headerReader(header);
                h = DecodeDistributableHeader(headerReader);
                const int64_t unitsAt = h.UnitListOffset;
                const bool unitsRead = unitsAt > 0 && unitsAt + 2 <= headerStart && program.Read(unitsAt, 2, unitCount) == 0;
                fault = unitsRead ? DistributableHeaderFault(h, size, ByteReader(unitCount).I16())
                                  : "its unit list lies outside the file";
            }
            if (fault.empty()) {
                const int64_t start = h.DefaultsOffset;
                code = program.Read(start, static_cast<std::size_t>(headerStart - start), block);
                if (code != 0) fault = "its settings cannot be read";
            }
            if (fault.empty()) {
                Distributable = 1;
                DistributableHeader = h;
                ApplyDefaultsBlock(block, programFile);
                return true;
            }
            ShowMessageDialog("The models stored in " + programFile + " cannot be used: " + fault +
                                  ".  The program starts without them.",
                              mkError, true);
            block.clear();
        }
    }

    const std::string path = DefaultsFilePath();
    OpenFile defaults(path);
    if (!defaults.get() || !platform::FileExists(path)) {
        ShowMessageDialog(LoadMessageText(ErrDefaultsFileMissing), mkError, true);
        return false;
    }
    const int64_t size = defaults.Size();
    int code = size < 0 ? IoCode(errno) : defaults.Read(0, static_cast<std::size_t>(size), block);
    if (code != 0) {
        ShowIOErrorMessage(code);
        return false;
    }
    ApplyDefaultsBlock(block, path);
    return true;
}

void EncodeDefaultsBlock(ByteWriter& w) {
    EncodeUnitSettings(w, DefaultUnitSettings);
    EncodeStopCriteria(w, DefaultStopCriteria);
    EncodeVarDefaultsTable(w, StoredVarDefaults);
    w.U8(DefaultsVersion);
    EncodePreferences(w, DefaultPreferences);
    w.Bytes(DefaultsReservedPair.data(), DefaultsReservedPair.size());
    EncodeStartupMessageList(w, StartupMessageList);
    w.Bytes(DefaultsReservedRest.data(), DefaultsReservedRest.size());
}

bool WriteDefaultsFile() {
    ByteWriter w;
    EncodeDefaultsBlock(w);
    const std::string path = platform::WriteFileName(platform::JoinPath(platform::Location().ProgramFolder(), "QEL.DFT"));
    int code = WriteFileAtomically(path, w.Data());
    if (code != 0) {
        ShowIOErrorMessage(code, path);
        return false;
    }
    return true;
}

bool WriteDefaultsFile(std::FILE* openFile) {
    ByteWriter w;
    EncodeDefaultsBlock(w);
    errno = 0;
    if (!openFile || std::fwrite(w.Data().data(), 1, w.Size(), openFile) != w.Size()) {
        ShowIOErrorMessage(openFile ? IoCode(errno == 0 ? ENOSPC : errno) : 103);
        return false;
    }
    return true;
}

bool DecodeDefaultVariableInfo(const std::vector<uint8_t>& bytes, TVarDefaultsTable& table,
                               std::string& reason) {
    // Refuse anything that is not exactly such a file, so garbage never becomes the
    // defaults of every new variable.
    if (bytes.size() != DviFileSize) {
        reason = "it holds " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(DviFileSize);
        return false;
    }
    ByteReader r(bytes);
    if (r.ShortString(DviHeaderChars) != DviHeaderText) {
        reason = "it does not begin with the header " + std::string(DviHeaderText);
        return false;
    }
    const std::size_t first = r.Position();
    const TVarDefaultsTable decoded = DecodeVarDefaultsTable(r);
    reason = VarDefaultsTableFault(decoded, bytes, first);
    if (!reason.empty()) return false;
    table = decoded;
    return true;
}

bool LoadDefaultVariableInfo(const std::string& path, TVarDefaultsTable& table) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowIOErrorMessage(IoCode(errno));
        return false;
    }
    std::string reason;
    if (!DecodeDefaultVariableInfo(bytes, table, reason)) {
        ErrorCode = ErrComposedText;
        MessageText = CutCopy("The file " + path + " is not a default variable information file: " + reason +
                              ".  The default variable information was not changed.");
        ShowMessageDialog(MessageText, mkError, true);
        return false;
    }
    return true;
}

void ReadDefaultVariableInfo() {
    // The full name: a cut one would name another file.
    DefaultVarInfoFile =
        platform::ResolveFileName(platform::JoinPath(platform::Location().ProgramFolder(), "QEL_DFLT.DVI"));
    if (!platform::FileExists(DefaultVarInfoFile)) return;
    TVarDefaultsTable table;
    if (LoadDefaultVariableInfo(DefaultVarInfoFile, table)) {
        VarDefaults = table;
    } else {
        // Start-up goes on with the defaults block's variable information.
        ErrorCode = 0;
    }
}

std::vector<uint8_t> EncodeDefaultVariableInfo() {
    ByteWriter w;
    w.ShortString(DviHeaderText, DviHeaderChars);
    EncodeVarDefaultsTable(w, VarDefaults);
    return w.Data();
}

bool WriteDefaultVariableInfo(const std::string& path) {
    int code = WriteFileAtomically(path, EncodeDefaultVariableInfo());
    if (code != 0) {
        ShowIOErrorMessage(code);
        return false;
    }
    return true;
}

}  // namespace qel
