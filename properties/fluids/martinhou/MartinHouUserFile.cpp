#include "properties/fluids/martinhou/MartinHouUserFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <system_error>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/Substances.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"

namespace qel {

namespace {

constexpr std::size_t ParamMax = 120;
constexpr int MaxBlendCount = 11;

// The lines of the file without their line ends; a final line end opens no new line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The numbers a value line starts with (count of them, separated by blanks or a
// comma); the rest of the line is a comment.
bool LeadingNumbers(const std::string& line, double* values, int count) {
    std::size_t i = 0;
    for (int k = 0; k < count; ++k) {
        i = line.find_first_not_of(k == 0 ? " \t" : " \t,", i);
        if (i == std::string::npos) return false;
        if (line[i] == '+') ++i;
        if (i >= line.size() || !(std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.' || line[i] == '-'))
            return false;
        const char* first = line.data() + i;
        const char* last = line.data() + line.size();
        const auto [end, ec] = std::from_chars(first, last, values[k], std::chars_format::general);
        if (ec != std::errc() || !std::isfinite(values[k])) return false;
        i = static_cast<std::size_t>(end - line.data());
        // A number ends at a blank, a comma or the end of the line, not inside a word.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') return false;
    }
    return true;
}

class TMartinHouFileReader {
public:
    explicit TMartinHouFileReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The count values of line n; false (the failing line noted) when they cannot be
    // read or when the file ends on the line or before it.
    bool Values(int n, double* values, int count = 1) {
        if (failedLine_) return false;
        const int size = static_cast<int>(lines_.size());
        // From line 3 on a value line must be followed by another line.
        const bool readable = n <= size && (n < 3 || n < size);
        if (!readable || !LeadingNumbers(lines_[n - 1], values, count)) {
            failedLine_ = n;
            return false;
        }
        return true;
    }
    void Fail(int n) {
        if (!failedLine_) failedLine_ = n;
    }
    int FailedLine() const { return failedLine_; }
    std::string FirstLine() const { return lines_.empty() ? std::string() : lines_[0].substr(0, ParamMax); }

    // Reads one value a line from line into elements first..first+count-1; the next line.
    int Block(int line, TMartinHouCoefficients& c, int first, int count) {
        for (int i = 0; i < count; ++i, ++line) {
            double v = 0;
            if (Values(line, &v)) c[first + i] = v;
        }
        return line;
    }

private:
    std::vector<std::string> lines_;
    int failedLine_ = 0;
};

// A transport correlation with data must name form 1 or 2 (rounded).
void CheckForm(TMartinHouFileReader& r, const TMartinHouCoefficients& c, int formElement, int formLine) {
    const long form = std::lround(c[formElement]);
    if (c[formElement + 1] >= 0 && form != 1 && form != 2) r.Fail(formLine);
}

}  // namespace

void ReadMartinHouFile(const std::string& fileName, int32_t dataSet, Extended& molarMass, bool& blend) {
    if (dataSet < 1 || dataSet > MartinHouCacheSize) return;
    if (const TMartinHouCoefficients* cached = MartinHouCoefficientCache[dataSet]) {
        molarMass = (*cached)[0];
        blend = (*cached)[martinhou::mhBlendIndicator] > 0.001;
        return;
    }
    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    std::ostringstream text;
    // A folder opens like a file on this system but gives no bytes: it is unreadable,
    // not a file that ends early.
    std::error_code folderError;
    const bool opened = file && !std::filesystem::is_directory(fileName, folderError);
    if (opened) text << file.rdbuf();
    if (!opened || file.bad()) {
        // The system's reason when it gave one; else a file that would not open is
        // taken as missing, one that opened and failed as a read error.
        SetMessageParam(1, std::to_string(errno ? errno : !file ? ENOENT : opened ? EIO : EISDIR));
        SetMessageParam(2, fileName.substr(0, ParamMax));
        ErrorCode = ErrFileRead;
        MessageText = LoadMessageText(ErrFileRead).substr(0, 255);
        return;
    }
    TMartinHouFileReader r(SplitLines(text.str()));
    auto record = std::make_unique<TMartinHouCoefficients>();
    TMartinHouCoefficients& c = *record;
    double mass = 0, marker = 0;
    r.Values(2, &mass);
    r.Values(3, &marker);
    int line = 4;
    int count = 0;
    if (std::fabs(marker - 400) <= 0.001) {
        line = r.Block(line, c, 1, 7);
        // Lines 11-16: a bubble-line and a dew-line coefficient each.
        for (int i = 0; i < 6; ++i, ++line) {
            double pair[2] = {0, 0};
            if (!r.Values(line, pair, 2)) break;
            c[8 + i] = pair[0];
            c[48 + i] = pair[1];
        }
        line = r.Block(line, c, 14, 31);
        double n = 0;
        // The count fills elements 55 to 65 at most.
        if (r.Values(line, &n) && (n != std::floor(n) || n < 0 || n > MaxBlendCount)) r.Fail(line);
        ++line;
        count = static_cast<int>(n);
        c[martinhou::mhBlendIndicator] = 1;
        line = r.Block(line, c, 55, count);
    } else {
        line = r.Block(line, c, 1, 45);
    }
    const int viscosityLine = line;
    line = r.Block(line, c, 66, 13);
    const int conductivityLine = line;
    r.Block(line, c, 82, 13);
    CheckForm(r, c, 66, viscosityLine);
    CheckForm(r, c, 82, conductivityLine);
    if (r.FailedLine()) {
        SetMessageParam(1, r.FirstLine());
        SetMessageParam(2, std::to_string(r.FailedLine()));
        ErrorCode = ErrFileLine;
        return;
    }
    c[0] = mass;
    molarMass = mass;
    blend = c[martinhou::mhBlendIndicator] > 0.001;
    delete MartinHouCoefficientCache[dataSet];
    MartinHouCoefficientCache[dataSet] = record.release();
}

TMartinHouFluid* TMartinHouFluid::InitMartinHouUserFluid(int32_t substanceIndex) {
    if (substanceIndex <= BuiltinSubstanceCount || substanceIndex > MaxSubstanceIndex) return nullptr;
    Extended molarMass = 0;
    bool blend = false;
    ReadMartinHouFile(Substances[substanceIndex].FileName, substanceIndex, molarMass, blend);
    // A file that could not be read whole gives no object: never a partial record.
    if (ErrorCode > 0 || !MartinHouCoefficientCache[substanceIndex]) return nullptr;
    auto* object = new (std::nothrow) TMartinHouFluid();
    if (!object) return nullptr;
    object->DataSet = substanceIndex;
    object->Coefficients = MartinHouCoefficientCache[substanceIndex];
    object->MolarWeight = molarMass;
    object->Blend = blend;
    return object;
}

}  // namespace qel
