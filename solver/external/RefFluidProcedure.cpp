#include "solver/external/RefFluidProcedure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel {

std::string RefFluidLibraryFolder;

namespace {

std::string RefFluidSettingPath() {
    return platform::ResolveFileName(platform::JoinPath(platform::Location().ProgramFolder(), RefFluidSettingFile));
}

}  // namespace

void ReadRefFluidLibrarySetting() {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(RefFluidSettingPath(), bytes)) {
        std::string line(bytes.begin(), bytes.end());
        line = line.substr(0, line.find_first_of("\r\n"));
        RefFluidLibraryFolder = CutCopy(line);
        return;
    }
    const char* folder = std::getenv(RefFluidFolderSetting);
    RefFluidLibraryFolder = folder ? folder : "";
}

bool WriteRefFluidLibrarySetting(const std::string& folder) {
    std::vector<uint8_t> bytes(folder.begin(), folder.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
    const std::string path =
        platform::WriteFileName(platform::JoinPath(platform::Location().ProgramFolder(), RefFluidSettingFile));
    const int code = WriteFileAtomically(path, bytes);
    if (code != 0) {
        ShowIOErrorMessage(code, path);
        return false;
    }
    RefFluidLibraryFolder = folder;
    return true;
}

namespace {

constexpr int32_t MaxComponents = 5;
constexpr std::size_t TextMax = 255;
constexpr int LibraryOutputs = 100;
// A mixture file's header: the name at 1, the component count at 257, the mole
// fractions (10-byte extended) from 309, the component names (32-byte short
// strings) from 581.
constexpr std::size_t MixHeaderSize = 581;
constexpr std::size_t MixNameRecord = 32;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The work of one call; nothing of it survives the call.
struct RefCall {
    FortranRoutine library = nullptr;
    std::string folder;  // where the fluid files are, ending in a separator
    std::string fluids;  // the fluid text without the folder
    int32_t components = 0;
    bool mixture = false;
    std::vector<Extended> mixFractions;  // the first count-1 fractions of a mixture file
    int32_t libraryOutputCount = 0;      // handed to every library call, never set here
    double L[LibraryOutputs] = {};
    std::string text;
    int32_t error = 0;
    int32_t mainLength = 0;

    bool Fail(int32_t code, std::string message) {
        error = code;
        text = std::move(message);
        return false;
    }
    // Calls the library with the text; a text it writes replaces it.
    void CallLibrary(int32_t length, int32_t inputCount, double* inputs) {
        char buffer[TextMax + 1] = {};
        std::memcpy(buffer, text.data(), std::min(text.size(), TextMax));
        library(buffer, length, &error, &inputCount, inputs, &libraryOutputCount, L);
        buffer[TextMax] = '\0';
        text = buffer;
    }
};

// The folder is the text up to and including its second separator (its only one
// when there is one); without any, the fluid files lie in the library's folder.
void SplitFolder(const std::string& argument, RefCall& call) {
    std::size_t first = std::string::npos, second = std::string::npos;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (!IsSeparator(argument[i])) continue;
        if (first == std::string::npos) {
            first = i;
        } else {
            second = i;
            break;
        }
    }
    if (first == std::string::npos) {
        call.folder = RefFluidLibraryFolder;
        call.fluids = argument;
        return;
    }
    const std::size_t cut = (second == std::string::npos ? first : second) + 1;
    call.folder = argument.substr(0, cut);
    call.fluids = argument.substr(cut);
}

std::string InFolder(const RefCall& call, const std::string& name) {
    std::string folder = call.folder;
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
    return platform::ResolveFileName(folder + name);
}

bool FluidFileExists(RefCall& call, const std::string& name) {
    if (platform::FileExists(InFolder(call, "FLUIDS\\" + name + ".FLD"))) return true;
    return call.Fail(5, name + " is not a recognized fluid name.");
}

std::vector<std::string> SplitComponents(const std::string& fluids) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = fluids.find('+', start);
        parts.push_back(fluids.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) return parts;
        start = plus + 1;
    }
}

// Looks through the mixture files (in name order) for one whose name is the whole
// fluid text; its component names then become the fluid text. Files that cannot be
// read do not match. A file with a component count outside 1..5 is refused instead
// of read past its header.
bool FindMixtureFile(RefCall& call) {
    const std::string folder = InFolder(call, "MIXTURES");
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (platform::UpperExtension(it->path().filename().string()) == ".MIX") files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    const std::string wanted = UpperCaseText(call.fluids);
    for (const std::string& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(file, bytes) || bytes.size() < MixHeaderSize) continue;
        ByteReader header(bytes);
        header.Skip(1);
        if (UpperCaseText(header.ShortString(255)) != wanted) continue;
        const int16_t count = header.I16();
        if (count < 1 || count > MaxComponents) {
            return call.Fail(3, "The mixture file of " + call.fluids + " lists " + std::to_string(count) +
                                    " components; QELREFP6 expects 1 to 5.");
        }
        header.Seek(309);
        call.mixFractions.clear();
        for (int i = 0; i < count - 1; ++i) call.mixFractions.push_back(header.Ext());
        header.Seek(MixHeaderSize);
        std::string names;
        for (int i = 0; i < count; ++i) {
            const std::string name = header.ShortString(MixNameRecord - 1);
            if (header.Failed()) break;
            names += (i > 0 ? "+" : "") + name;
        }
        if (header.Failed()) continue;
        call.mixture = true;
        call.fluids = names;
        return true;
    }
    return true;
}

struct CodeEntry {
    int32_t code;
    int32_t stateValues;
    double entryCode;
};
constexpr CodeEntry CodeTable[] = {{0, 0, 18.01},  {1, 1, 12.01},  {2, 1, 13.01},  {3, 1, 14.01},  {4, 1, 15.01},
                                   {12, 2, 1.01},  {13, 2, 2.01},  {14, 2, 2.01},  {17, 2, 16.01}, {25, 2, 3.01},
                                   {26, 2, 4.01},  {27, 2, 17.01}, {80, 2, 10.01}, {90, 2, 9.01},  {100, 0, 8.01}};

// The calculation code rounded; when its units digit u lies between 0 and its tens
// t (0 < u < t) the two state values change places and the code becomes 10u + t,
// so that V1 always belongs to the lower place of T, P, rho, v, h, s, Q.
bool NormaliseCode(double* inputs, int64_t& code) {
    const double rounded = std::nearbyint(inputs[0]);
    if (!(std::fabs(rounded) < 1e9)) return false;
    code = static_cast<int64_t>(rounded);
    const int64_t units = code % 10, tens = code / 10;
    if (units > 0 && units < tens) {
        std::swap(inputs[1], inputs[2]);
        code = 10 * units + tens;
    }
    return true;
}

bool CheckOutputCount(RefCall& call, int32_t nOutputs, int32_t allowed) {
    if (nOutputs <= allowed) return true;
    return call.Fail(4, "QELREFP6 expects to return" + std::to_string(allowed) + " (or fewer) outputs.");
}

// The mass quality from the molar quality q: the molar masses of the liquid (x) and
// vapour (y) compositions of the main call, asked of the library one after the other.
bool MassQuality(RefCall& call, int32_t libraryInputCount, double q, double& result) {
    const int32_t n = call.components;
    std::vector<double> x(n), y(n);
    for (int32_t j = 1; j <= n; ++j) {
        x[j - 1] = call.L[n + 29 + j];
        y[j - 1] = call.L[2 * n + 44 + j];
    }
    double molarMass[2] = {};
    for (int k = 0; k < 2; ++k) {
        // Every input the library may read is set: those past the composition are 0.
        double local[20] = {};
        local[0] = 19.01;
        std::copy_n((k == 0 ? x : y).begin(), n, local + 1);
        call.CallLibrary(call.mainLength, libraryInputCount, local);
        if (call.error > 0) return false;
        molarMass[k] = call.L[n];
    }
    result = q * molarMass[1] / (q * molarMass[1] + (1 - q) * molarMass[0]);
    return true;
}

bool WriteOutputs(RefCall& call, int64_t code, int32_t nOutputs, int32_t libraryInputCount, double* outputs) {
    const int32_t n = call.components;
    const double* L = call.L;
    if (code == 0) {
        outputs[0] = L[0];
        return true;
    }
    if (code >= 1 && code <= 4) {
        // Only n + 4 values are written, so only n + 4 may be asked for: more would
        // hand back -999 as if it were a result.
        if (!CheckOutputCount(call, nOutputs, n + 4)) return false;
        const bool liquidGiven = code == 1 || code == 2;
        outputs[0] = L[liquidGiven ? n + 16 : n + 15];
        outputs[1] = L[n + 17];
        outputs[2] = L[liquidGiven ? 2 * n + 31 : 2 * n + 30];
        outputs[3] = L[2 * n + 32];
        const int32_t first = code == 1 || code == 3 ? 2 * n + 45 : n + 30;
        for (int32_t i = 0; i < n; ++i) outputs[4 + i] = L[first + i];
        return true;
    }
    if (code == 80) {
        if (!CheckOutputCount(call, nOutputs, n)) return false;
        std::copy_n(L, n, outputs);
        return true;
    }
    if (code == 90 || code == 100) {
        const int32_t count = code == 90 ? 2 : 3;
        if (!CheckOutputCount(call, nOutputs, count)) return false;
        std::copy_n(L, count, outputs);
        return true;
    }
    if (!CheckOutputCount(call, nOutputs, 11)) return false;
    // T, P, rho, v, h, s, Q, Cv, Cp, w; L[4] is not used.
    const int positions[10] = {0, 1, 2, 3, 5, 6, 10, 7, 8, 9};
    for (int i = 0; i < 10; ++i) outputs[i] = L[positions[i]];
    const double q = L[10];
    if (q >= 0 && q <= 1) {
        // The quality calls overwrite L, so every other output is taken first.
        double mass = 0;
        if (!MassQuality(call, libraryInputCount, q, mass)) return false;
        outputs[10] = mass;
    } else {
        outputs[10] = q;
    }
    return true;
}

bool FractionOutsideRange(double fraction) { return !(fraction >= 0 && fraction <= 1); }

bool Calculate(RefCall& call, int32_t nInputs, double* inputs, int32_t nOutputs, double* outputs) {
    const std::vector<std::string> first = SplitComponents(call.fluids);
    if (!FluidFileExists(call, first[0])) {
        call.error = 0;
        if (!FindMixtureFile(call)) return false;
    }
    std::string fileList = call.folder + "FLUIDS\\|HMX.BNC|";
    for (const std::string& component : SplitComponents(call.fluids)) {
        ++call.components;
        if (!FluidFileExists(call, component)) return false;
        fileList += component + ".FLD|";
    }
    // The library reads a list of at most 255 characters; a longer one would reach
    // it cut, naming a fluid file that does not exist or another one.
    if (fileList.size() > TextMax) {
        return call.Fail(3, "The list of fluid files is longer than 255 characters: use a shorter folder name or "
                            "fewer fluids.");
    }
    call.text = fileList;
    call.error = -1;
    std::fill_n(outputs, std::max<int32_t>(nOutputs, 0), -999.0);
    const int32_t n = call.components;
    if (n < 1 || n > MaxComponents) {
        return call.Fail(3, "QELREFP6 expects 1 to 5 components to be specified in the first calling parameter.");
    }

    double setup[20] = {static_cast<double>(n), 3.0, 1.0};
    call.CallLibrary(static_cast<int32_t>(call.text.size()), 3, setup);
    if (call.error > 0) return false;
    call.error = 0;

    int64_t code = 0;
    const CodeEntry* entry = nullptr;
    if (NormaliseCode(inputs, code)) {
        for (const CodeEntry& e : CodeTable) {
            if (e.code == code) entry = &e;
        }
    }
    if (entry == nullptr) {
        char number[32];
        std::snprintf(number, sizeof number, "%.0f", std::nearbyint(inputs[0]));
        return call.Fail(99, "QELREFP6 does not recognize a calculation code of " +
                                 (std::fabs(inputs[0]) < 1e9 ? std::to_string(code) : std::string(number)) + ".");
    }
    const int32_t expected = n + entry->stateValues;
    inputs[0] = entry->entryCode;
    if (code == 14) inputs[2] = 1 / inputs[2];

    // With a mixture file the fractions come from the file, not the inputs.
    const int32_t expectedInputs = call.mixture && expected > 1 ? expected - n + 1 : expected;
    if (nInputs != expectedInputs) return call.Fail(1, "QELREFP6 expects " + std::to_string(expectedInputs) + " inputs.");

    call.error = 0;
    double sum = 0;
    bool fractionOutside = false;
    int32_t libraryInputCount = 0;
    if (call.mixture) {
        for (int32_t i = 1; i <= n - 1; ++i) {
            const double x = static_cast<double>(call.mixFractions[i - 1]);
            inputs[expected - n + i] = x;
            sum += x;
            fractionOutside = fractionOutside || FractionOutsideRange(x);
        }
        libraryInputCount = nInputs + n;
    } else {
        libraryInputCount = nInputs + 1;
        for (int32_t i = nInputs - n + 1; i < nInputs; ++i) {
            sum += inputs[i];
            fractionOutside = fractionOutside || FractionOutsideRange(inputs[i]);
        }
    }
    if (fractionOutside || FractionOutsideRange(sum)) {
        return call.Fail(2, "Mole fractions must be greater than 0 and sum to unity.");
    }
    inputs[libraryInputCount - 1] = 1 - sum;

    call.mainLength = static_cast<int32_t>(call.text.size());
    call.CallLibrary(call.mainLength, libraryInputCount, inputs);
    if (call.error > 0) return false;
    // The error code stays what the library returned last (0 or below on success).
    return WriteOutputs(call, code, nOutputs, libraryInputCount, outputs);
}

// Loads the library from the configured folder; a failure sets the error and text.
void* LoadRefLibrary(RefCall& call) {
    std::string folder = RefFluidLibraryFolder;
    if (folder.empty()) {
        call.Fail(99, std::string("No reference-fluid library is configured.  Choose the absolute folder that holds ") +
                          RefFluidLibraryName + " in Options > Preferences, Directories.");
        return nullptr;
    }
    // A relative folder would be found from wherever the program happens to run.
    if (folder[0] != '/') {
        call.Fail(99, "The reference-fluid library folder " + folder +
                          " is not an absolute folder: choose one that begins with / in Options > Preferences, "
                          "Directories.");
        return nullptr;
    }
    if (!IsSeparator(folder.back())) folder += '/';
    const std::string path = platform::ResolveFileName(folder + RefFluidLibraryName);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        call.Fail(99, "Error 0 while reading " + folder + RefFluidLibraryName + ".");
        return nullptr;
    }
    call.library = reinterpret_cast<FortranRoutine>(dlsym(handle, "REFP32"));
    if (call.library == nullptr) {
        dlclose(handle);
        call.Fail(99, "GetProcAddress failed while reading " + folder + RefFluidLibraryName + ".");
        return nullptr;
    }
    return handle;
}

}  // namespace

void QELREFP6(char* text, int32_t /*length*/, int32_t* errorCode, int32_t* nInputs, double* inputs, int32_t* nOutputs,
              double* outputs) {
    RefCall call;
    const std::string argument(text, strnlen(text, TextMax));
    call.text = argument;
    if (void* handle = LoadRefLibrary(call)) {
        SplitFolder(argument, call);
        Calculate(call, *nInputs, inputs, *nOutputs, outputs);
        dlclose(handle);
    }
    *errorCode = call.error;
    const std::size_t size = std::min(call.text.size(), TextMax);
    std::memcpy(text, call.text.data(), size);
    text[size] = '\0';
}

}  // namespace qel
