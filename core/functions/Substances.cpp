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
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        TSubstanceEntry& entry = Substances[fluid.Number];
        entry.Name = fluid.Name;
        entry.Kind = fluid.Kind;
        entry.HelpPage = fluid.HelpPage;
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
