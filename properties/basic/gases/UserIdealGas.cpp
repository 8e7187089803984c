/*
 * Loads the user's gas files and answers enthalpy and entropy from them. A request for a gas
 * object first looks for a cached record; failing that, the file is read, parsed into a fresh
 * record and, only if every item is good, copied into the object and the cache. The cache entry
 * and the pointer in Substances are set together and must agree for a hit. Each object keeps its
 * own copy, so dropping cached records leaves existing objects intact.
 */
#include "properties/basic/gases/UserIdealGas.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"

namespace qel {

namespace {

// The records read so far, by substance index; Substances[i].CachedRecord points
// at the entry of its gas.
std::array<std::unique_ptr<TIdealGasRecord>, MaxSubstanceIndex + 1> UserGasRecords;

const TIdealGasRecord* CachedRecordOf(int32_t index) {
    if (index < 0 || index > MaxSubstanceIndex) return nullptr;
    const TIdealGasRecord* record = UserGasRecords[index].get();
    // The table may have been rebuilt since: only a pointer we handed out counts.
    return record && Substances[index].CachedRecord == record ? record : nullptr;
}

// Reads the numbers of a .IDG text one line item at a time: blanks and line ends
// before a number are skipped, the rest of its line is dropped.
class TIdgReader {
public:
    explicit TIdgReader(std::string text) : Text(std::move(text)) {}

    void SkipFirstLine() { SkipRestOfLine(); }

    // The next number, which must stand on the current item's line. False when the
    // text ends first or the word there is no number.
    bool Number(Extended& value, bool sameLine) {
        while (Pos < Text.size() && IsBlank(Text[Pos], sameLine)) ++Pos;
        // With sameLine set, a line end stops the search, so a term lacking its exponent fails
        // instead of taking the next line's number.
        if (Pos >= Text.size() || Text[Pos] == '\r' || Text[Pos] == '\n') return false;
        std::size_t end = Pos;
        while (end < Text.size() && !IsBlank(Text[end], false)) ++end;
        std::string word = Text.substr(Pos, end - Pos);
        Pos = end;
        // from_chars accepts a minus sign but no plus sign, so "+1.5" is read as "1.5".
        if (!word.empty() && word[0] == '+') word.erase(0, 1);
        const char* first = word.data();
        const char* last = first + word.size();
        auto [stop, error] = std::from_chars(first, last, value);
        // The whole word must be used up: "12abc" and "1,5" are refused.
        return error == std::errc() && stop == last && CheckFiniteNumber(value);
    }

    void SkipRestOfLine() {
        while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
        // A CR and LF pair counts as one line end; either one alone works too.
        if (Pos < Text.size() && Text[Pos] == '\r') ++Pos;
        if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
    }

private:
    static bool IsBlank(char c, bool sameLine) {
        return c == ' ' || c == '\t' || (!sameLine && (c == '\r' || c == '\n'));
    }
    std::string Text;
    std::size_t Pos = 0;
};

void FailLine(const std::string& fileName, int32_t line) {
    SetMessageParam(1, fileName);
    SetMessageParam(2, std::to_string(line));
    SetError(ErrFileLine);
}

void CopyConstants(const TIdealGasRecord& record, TUserIdealGasFluid& gas) {
    gas.MolWeight = record.MolarMass;
    gas.RefTemperature = record.RefTemperature;
    gas.RefPressure = record.RefPressure;
    gas.RefEnthalpy = record.RefEnthalpy;
    gas.RefEntropy = record.RefEntropy;
    gas.ExtraConstant1 = record.ExtraConstant1;
    gas.ExtraConstant2 = record.ExtraConstant2;
}

}  // namespace

void ForgetUserGasRecords() {
    // The pointers in Substances stay as they are; with the entry here gone, CachedRecordOf no
    // longer accepts them.
    for (auto& record : UserGasRecords) record.reset();
}

void ForgetUserGasRecord(int32_t index) {
    if (index >= 0 && index <= MaxSubstanceIndex) UserGasRecords[index].reset();
}

int32_t ParseIdealGasText(const std::string& text, TIdealGasRecord& record) {
    TIdgReader reader{text};
    reader.SkipFirstLine();
    record = TIdealGasRecord{};
    int32_t line = 1;
    // One line item: its number(s), then the rest of the line dropped.
    auto read = [&](Extended& value) {
        ++line;
        if (!reader.Number(value, false)) return false;
        reader.SkipRestOfLine();
        return true;
    };
    auto readPair = [&](TCpTerm& term) {
        ++line;
        if (!reader.Number(term.Coefficient, false) || !reader.Number(term.Exponent, true)) return false;
        reader.SkipRestOfLine();
        return true;
    };
    // Values the correlation divides by or takes the logarithm of.
    auto positive = [](Extended value) { return value > 0; };

    if (!read(record.MolarMass) || !positive(record.MolarMass)) return line;
    if (!read(record.TemperatureScale) || !positive(record.TemperatureScale)) return line;
    if (!read(record.LowerLimit) || !read(record.UpperLimit)) return line;
    if (record.LowerLimit > record.UpperLimit) return line;
    for (TCpTerm& term : record.Terms)
        if (!readPair(term)) return line;
    if (!read(record.RefTemperature) || !positive(record.RefTemperature)) return line;
    if (!read(record.RefPressure) || !positive(record.RefPressure)) return line;
    if (!read(record.RefEnthalpy) || !read(record.RefEntropy)) return line;
    if (!read(record.ExtraConstant1) || !read(record.ExtraConstant2)) return line;
    if (!read(record.ViscosityLow) || !read(record.ViscosityHigh)) return line;
    for (Extended& c : record.Viscosity)
        if (!read(c)) return line;
    if (!read(record.ConductivityLow) || !read(record.ConductivityHigh)) return line;
    for (std::size_t k = 0; k < 6; ++k)
        if (!read(record.Conductivity[k])) return line;
    // The file has only six conductivity coefficients, k0 to k5; the seventh place is there for
    // the built-in gases that use it.
    record.Conductivity[6] = 0;
    return 0;
}

void ReadIdealGasFile(const std::string& fileName, TUserIdealGasFluid& gas) {
    // RecordId must already hold the gas's substance index, within the table, because the new
    // record is stored under it.
    const int32_t index = gas.RecordId;
    if (const TIdealGasRecord* cached = CachedRecordOf(index)) {
        gas.OwnRecord = *cached;
        CopyConstants(gas.OwnRecord, gas);
        return;
    }
    std::vector<uint8_t> bytes;
    // Cleared so that a failure which sets no errno is reported as ENOENT and not as some older
    // error.
    errno = 0;
    const TFileRead result = ReadFileWithLimit(fileName, bytes);
    if (result == TFileRead::TooLarge) return SetIOError(IoFileTooLarge, fileName);
    if (result != TFileRead::Read) {
        SetMessageParam(1, std::to_string(IOErrorNumber(errno ? errno : ENOENT)));
        SetMessageParam(2, fileName);
        SetError(ErrFileRead);
        return;
    }
    // Parsed into a local record first: a bad line leaves the object's record and the cache
    // untouched.
    TIdealGasRecord record;
    if (const int32_t failed = ParseIdealGasText(std::string(bytes.begin(), bytes.end()), record)) {
        FailLine(fileName, failed);
        return;
    }
    gas.OwnRecord = record;
    CopyConstants(record, gas);
    UserGasRecords[index] = std::make_unique<TIdealGasRecord>(record);
    Substances[index].CachedRecord = UserGasRecords[index].get();
}

std::unique_ptr<TFluidObject> InitIdealGasUserFluid(int32_t index) {
    auto gas = std::make_unique<TUserIdealGasFluid>();
    gas->RecordId = index;
    if (index >= 0 && index <= MaxSubstanceIndex) {
        gas->GasName = Substances[index].Name;
        ReadIdealGasFile(Substances[index].FileName, *gas);
    }
    gas->GasConstant = IdealGasConstant;
    gas->StartCp = 30.0L;
    // A gas whose file failed keeps a molar mass of 0: nothing may divide by it.
    if (ErrorCode > 0) {
        gas->Checking = 1;
        return gas;
    }
    gas->SetReferenceOffsets();
    return gas;
}

void TUserIdealGasFluid::FitRange(Extended& low, Extended& high) const {
    // A file may give 0 K as its lower limit, where the fit's powers and
    // logarithms have no value.
    low = std::max(OwnRecord.LowerLimit, Extended(1));
    // Keeps high from falling below the raised low: limits of 0 and 0.5 K give 1 and 1.
    high = std::max(OwnRecord.UpperLimit, low);
}

Extended TUserIdealGasFluid::IdealGasEnthalpy(Extended temperature) {
    const TIdealGasRecord& r = OwnRecord;
    // A pending error or warning is not overwritten, and outside the range the value is still
    // computed from the same terms.
    if ((temperature < r.LowerLimit || temperature > r.UpperLimit) && ErrorCode == 0 && !Checking &&
        Preferences.ShowWarnings) {
        TNumberFormat format;
        ChooseAxisFormat(format, 4, r.UpperLimit);
        ErrorCode = WarnComposed;
        MessageText = CutCopy(GasName + LoadMessageText(MsgCorrelationRangeNote) + FormatNumberStrict(r.LowerLimit, format) + "<T<" +
                              FormatNumberStrict(r.UpperLimit, format) + " K. " + " " + LoadMessageText(MsgSuppressWarningsNote));
    }
    Extended h = CpSeriesEnthalpy(r.Terms, r.TemperatureScale, temperature);
    // The terms are molar, so a mass basis divides by molar mass; the offset is added afterwards
    // and must already be on the object's own basis.
    if (!MolarBasis) h /= MolWeight;
    return h + EnthalpyOffset;
}

Extended TUserIdealGasFluid::IdealGasEntropy(Extended temperature) {
    // Covers the temperature part only; no pressure enters, and no range warning is given here.
    Extended s = CpSeriesEntropy(OwnRecord.Terms, OwnRecord.TemperatureScale, temperature);
    if (!MolarBasis) s /= MolWeight;
    return s + EntropyOffset;
}

}  // namespace qel
