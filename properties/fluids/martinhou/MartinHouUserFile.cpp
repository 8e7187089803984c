#include "properties/fluids/martinhou/MartinHouUserFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/Substances.h"
#include "core/text/TextLines.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"

namespace qel {

namespace {

constexpr std::size_t ParamMax = 120;
constexpr int MaxBlendCount = 11;
// No fluid has a lower critical temperature, in R (helium's is 9.3 R): a smaller one
// is a damaged file, whose states would be searched at temperatures near zero.
constexpr double LowestCriticalTemperature = 1.0;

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
        // A comma between digits is a decimal comma ("1,5"): the value would be read
        // as its whole part, so the line is refused.
        if (i + 1 < line.size() && line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i + 1])) && i > 0 &&
            std::isdigit(static_cast<unsigned char>(line[i - 1])))
            return false;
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

int ParseMartinHouFile(const std::vector<uint8_t>& bytes, TMartinHouCoefficients& c, std::string& firstLine) {
    TMartinHouFileReader r(SplitTextLines(bytes));
    firstLine = r.FirstLine();
    c = TMartinHouCoefficients{};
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
        count = r.FailedLine() ? 0 : static_cast<int>(n);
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
    // Constants without which the fluid has no state: a molar mass, gas constant or
    // critical point at or below 0 would leave every search of it without an end.
    // Element e (up to 44) stands on line 3 + e in both layouts.
    if (!(mass > 0)) r.Fail(2);
    for (const int e : {martinhou::mhGasConstant, martinhou::mhPc, martinhou::mhTc, martinhou::mhVc})
        if (!(c[e] > 0)) r.Fail(3 + e);
    if (!(c[martinhou::mhTc] >= LowestCriticalTemperature)) r.Fail(3 + martinhou::mhTc);
    if (r.FailedLine()) return r.FailedLine();
    c[0] = mass;
    return 0;
}

void ReadMartinHouFile(const std::string& fileName, int32_t dataSet, Extended& molarMass, bool& blend) {
    if (dataSet < 1 || dataSet > MartinHouCacheSize) return;
    if (const TMartinHouCoefficients* cached = MartinHouCoefficientCache[dataSet]) {
        molarMass = (*cached)[0];
        blend = (*cached)[martinhou::mhBlendIndicator] > 0.001;
        return;
    }
    std::vector<uint8_t> bytes;
    errno = 0;
    const TFileRead read = ReadFileWithLimit(fileName, bytes);
    if (read == TFileRead::TooLarge) {
        SetIOError(IoFileTooLarge, fileName);
        return;
    }
    if (read != TFileRead::Read) {
        // The system's reason when it gave one; a folder, device or pipe is unreadable.
        const int reason = read == TFileRead::Missing ? ENOENT : read == TFileRead::NotRegular ? EISDIR : errno ? errno : EIO;
        SetMessageParam(1, std::to_string(reason));
        SetMessageParam(2, fileName.substr(0, ParamMax));
        ErrorCode = ErrFileRead;
        MessageText = LoadMessageText(ErrFileRead).substr(0, 255);
        return;
    }
    auto record = std::make_unique<TMartinHouCoefficients>();
    std::string firstLine;
    if (const int failed = ParseMartinHouFile(bytes, *record, firstLine)) {
        SetMessageParam(1, firstLine);
        SetMessageParam(2, std::to_string(failed));
        ErrorCode = ErrFileLine;
        return;
    }
    molarMass = (*record)[0];
    blend = (*record)[martinhou::mhBlendIndicator] > 0.001;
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
