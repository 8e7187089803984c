#include "core/functions/Substances.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include "core/functions/BuiltinFunctions.h"
#include "core/errors/ErrorState.h"
#include "core/base/NumericHelpers.h"
#include "core/base/WholeFiles.h"
#include "core/text/TextTrim.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "core/base/ModelEvents.h"

namespace fs = std::filesystem;

namespace qel {

std::array<TSubstanceEntry, MaxSubstanceIndex + 1> Substances{};
int32_t SubstanceCount = 0;
std::vector<std::string> FluidInfoFiles;

namespace {

struct TSubstanceData {
    const char* Name;
    int32_t Kind;
    int32_t HelpId;
};

// Several names share one model and help topic (Steam, Steam_NBS, R718; Propane,
// R290; n-Butane, R600; Ammonia, R717): the index selects the model.
const TSubstanceData kBuiltinSubstances[BuiltinSubstanceCount + 1] = {
    {"DEFER", 0, 0},  // 0
    {"Air", 1, 261},  // 1
    {"AirH2O", 3, 262},  // 2
    {"Ammonia", 2, 263},  // 3
    {"CH4", 1, 264},  // 4
    {"C2H6", 1, 265},  // 5
    {"C3H8", 1, 266},  // 6
    {"C4H10", 1, 267},  // 7
    {"CO", 1, 268},  // 8
    {"CO2", 1, 269},  // 9
    {"H2", 1, 270},  // 10
    {"H2O", 1, 271},  // 11
    {"N2", 1, 272},  // 12
    {"NO2", 1, 273},  // 13
    {"O2", 1, 274},  // 14
    {"R11", 2, 275},  // 15
    {"R12", 2, 276},  // 16
    {"R123", 2, 279},  // 17
    {"R13", 2, 277},  // 18
    {"R134a", 2, 280},  // 19
    {"R14", 2, 278},  // 20
    {"R22", 2, 281},  // 21
    {"R114", 2, 282},  // 22
    {"R500", 2, 283},  // 23
    {"R502", 2, 284},  // 24
    {"SO2", 1, 285},  // 25
    {"Steam", 2, 295},  // 26
    {"NO", 1, 287},  // 27
    {"Nitrogen", -2, 288},  // 28
    {"CarbonDioxide", -2, 289},  // 29
    {"Water", 2, 286},  // 30
    {"Oxygen", -2, 290},  // 31
    {"Propane", 2, 291},  // 32
    {"Helium", -2, 292},  // 33
    {"Ethylene", -2, 346},  // 34
    {"n-Butane", 2, 294},  // 35
    {"Steam_NBS", 2, 295},  // 36
    {"R32", 2, 296},  // 37
    {"R141b", 2, 297},  // 38
    {"R290", 2, 291},  // 39
    {"R600", 2, 294},  // 40
    {"R717", 2, 263},  // 41
    {"R718", 2, 295},  // 42
    {"R744", 2, 298},  // 43
    {"R407C", 2, 299},  // 44
    {"R410A", 2, 300},  // 45
    {"R404A", 2, 301},  // 46
    {"R134a_ha", -2, 302},  // 47
    {"Ethane", -2, 303},  // 48
    {"R23", -2, 345},  // 49
    {"Ammonia_ha", -2, 304},  // 50
    {"Methane", -2, 305},  // 51
    {"Propane_ha", -2, 313},  // 52
    {"Isobutane", -2, 314},  // 53
    {"n-Butane_ha", -2, 315},  // 54
    {"Neon", -2, 317},  // 55
    {"Steam_IAPWS", -2, 331},  // 56
    {"R22_ha", -2, 340},  // 57
    {"R152a", -2, 341},  // 58
    {"Argon", -2, 342},  // 59
    {"IsoPentane", -2, 348},  // 60
    {"Propylene", -2, 349},  // 61
    {"RC318", -2, 350},  // 62
};

// The first line of a user property file is read up to this many characters.
constexpr std::size_t FirstLineMax = 255;

void FailIO(int32_t ioError, const std::string& path) {
    SetMessageParam(1, std::to_string(ioError));
    SetMessageParam(2, path);
    ErrorCode = ErrFileRead;
    MessageText = LoadMessageText(ErrFileRead);
}

void FailFirstLine(const std::string& path) {
    SetMessageParam(1, path);
    SetMessageParam(2, "1");
    ErrorCode = ErrFileLine;
    MessageText = LoadMessageText(ErrFileLine);
}

// Reads the first line (CR, LF or CR LF ends it; the rest beyond 255 characters is
// dropped). Only the file's first 255 bytes are read, whatever its size, and a
// folder, device or pipe is refused unopened: every start reads these lines. False
// with ioError set when the file cannot be opened or read.
bool ReadFirstLine(const std::string& path, std::string& line, int32_t& ioError) {
    std::vector<uint8_t> bytes;
    errno = 0;
    switch (ReadFileStart(path, bytes, FirstLineMax)) {
    case TFileRead::Read: break;
    case TFileRead::Missing: ioError = IOErrorNumber(ENOENT); return false;
    case TFileRead::NotRegular: ioError = IOErrorNumber(EISDIR); return false;
    default: ioError = IOErrorNumber(errno ? errno : EIO); return false;
    }
    const auto end = std::find_if(bytes.begin(), bytes.end(), [](uint8_t c) { return c == '\n' || c == '\r'; });
    line.assign(bytes.begin(), end);
    return true;
}

// A name the compiler can match: not empty and free of control characters (which
// mark a file that is not a property file at all).
bool UsableName(const std::string& name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Windows-style wildcard match ("*" and "?"), ignoring ASCII case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    std::string n = UpperCaseAscii(name);
    std::string p = UpperCaseAscii(pattern);
    std::size_t ni = 0, pi = 0, starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

// The regular, visible files of folder that match pattern, by upper-case name.
std::vector<std::string> ListMatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (MatchesPattern(name, pattern)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = UpperCaseAscii(a), ub = UpperCaseAscii(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

bool IsFolder(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

}  // namespace

void BuildSubstanceTable(const std::string& libraryFolder) {
    FluidInfoFiles.clear();
    SubstanceCount = BuiltinSubstanceCount;
    // The table has room for every index registration can reach, so the user files
    // need not be counted first.
    for (TSubstanceEntry& entry : Substances) entry = TSubstanceEntry{};
    for (int i = 0; i <= BuiltinSubstanceCount; ++i) {
        TSubstanceEntry& entry = Substances[i];
        entry.Name = kBuiltinSubstances[i].Name;
        entry.Kind = kBuiltinSubstances[i].Kind;
        entry.HelpId = kBuiltinSubstances[i].HelpId;
        entry.AlphaPosition = 0;
    }
    RaiseModelEvent(ModelEvent::SubstanceTableBuilt);

    int16_t registered = 0;
    LoadUserPropertyFiles(false, registered, libraryFolder);

    for (int i = 0; i <= SubstanceCount; ++i) {
        Substances[i].UpperName = CutCopy(UpperCaseAscii(Substances[i].Name), SubstanceNameMax);
    }
    // Byte-wise order of the upper-case names; a prefix sorts first. Equal names
    // keep their index order.
    std::vector<int32_t> order(SubstanceCount);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        return Substances[a].UpperName < Substances[b].UpperName;
    });
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        Substances[order[pos]].AlphaPosition = static_cast<int32_t>(pos + 1);
    }
    Substances[0].AlphaPosition = 0;

    BuildPropertyFunctionTable();
}

void LoadUserPropertyFiles(bool countOnly, int16_t& count, const std::string& libraryFolder) {
    count = 0;
    if (!countOnly && IsCtrlDown()) return;
    if (!libraryFolder.empty()) {
        std::string folder = platform::ResolveFileName(libraryFolder);
        if (!IsFolder(folder)) return;
        ScanPropertyFiles("*.MHE", skRealFluid, countOnly, count, folder);
        ScanPropertyFiles("*.IDG", skIdealGas, countOnly, count, folder);
    }
    std::string userLib = platform::ResolveFileName(
        platform::JoinPath(platform::Location().ProgramFolder(), "USERLIB"));
    if (!IsFolder(userLib)) return;
    ScanPropertyFiles("*.MHE", skRealFluid, countOnly, count, userLib);
    ScanPropertyFiles("*.IDG", skIdealGas, countOnly, count, userLib);
}

void ScanPropertyFiles(const std::string& pattern, int32_t /*kind*/, bool countOnly, int16_t& count,
                       const std::string& folder) {
    if (ErrorCode != 0) return;
    for (const std::string& name : ListMatchingFiles(folder, pattern)) {
        if (countOnly) {
            if (count < INT16_MAX) ++count;
            continue;
        }
        AddUserSubstanceFile(platform::JoinPath(folder, name));
        if (ErrorCode == ErrTooManySubstances) break;  // the table is full: no later file can be added
        if (ErrorCode > 0) {
            // One unreadable file does not keep the valid ones out.
            ShowMessageDialog(MessageText, mkError, true);
            ClearErrorState();
            continue;
        }
        if (count < INT16_MAX) ++count;
    }
    if (ErrorCode > 0) ShowMessageDialog(MessageText, mkError, true);
}

void AddUserSubstanceFile(const std::string& path) {
    if (SubstanceCount >= MaxSubstanceIndex) {
        SetMessageParam(1, std::to_string(MaxSubstanceIndex));
        ErrorCode = ErrTooManySubstances;
        MessageText = LoadMessageText(ErrTooManySubstances);
        return;
    }
    std::string line;
    int32_t ioError = 0;
    if (!ReadFirstLine(path, line, ioError)) {
        FailIO(ioError, path);
        return;
    }
    std::string name;
    std::string helpReference;
    bool hasHelp = false;
    std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
        name = line;
    } else {
        name = line.substr(0, bar);
        helpReference = TrimmedText(line.substr(bar + 1));
        hasHelp = true;
    }
    // Blanks around the name would keep it from ever matching a name in an equation.
    name = TrimmedText(CutCopy(TrimmedText(name), SubstanceNameMax));
    if (!UsableName(name)) {
        FailFirstLine(path);
        return;
    }

    int32_t index = SubstanceCount + 1;
    TSubstanceEntry& entry = Substances[index];
    entry = TSubstanceEntry{};
    entry.FileName = path;
    entry.Name = name;
    entry.HelpId = 0;
    if (hasHelp) {
        FluidInfoFiles.push_back(helpReference);
        entry.HelpId = -static_cast<int32_t>(FluidInfoFiles.size());
    }
    entry.UpperName = CutCopy(UpperCaseAscii(entry.Name), SubstanceNameMax);
    std::string extension = UpperCaseAscii(fs::path(path).extension().string());
    entry.Kind = extension == ".MHE" ? skRealFluid : skIdealGas;
    // Added after start-up, it comes last in the alphabetical lists.
    entry.AlphaPosition = index;
    entry.CachedRecord = nullptr;
    RaiseModelEvent(ModelEvent::SubstanceAdded, index);
    SubstanceCount = index;
}

int32_t FindSubstance(const std::string& name) {
    std::string upper = UpperCaseAscii(name);
    for (int32_t i = 0; i <= SubstanceCount && i <= MaxSubstanceIndex; ++i) {
        if (Substances[i].UpperName == upper) return i;
    }
    return -1;
}

int32_t SubstanceAtAlphaPosition(int32_t position) {
    for (int32_t i = 0; i <= SubstanceCount && i <= MaxSubstanceIndex; ++i) {
        if (Substances[i].AlphaPosition == position) return i;
    }
    return 0;
}

void FreeSubstanceTable() {
    for (TSubstanceEntry& entry : Substances) entry = TSubstanceEntry{};
    SubstanceCount = 0;
    FluidInfoFiles.clear();
}

}  // namespace qel
