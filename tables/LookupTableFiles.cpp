#include "tables/LookupTableFiles.h"

#include <algorithm>
#include <cstdio>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/base/MemoryBudget.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/LookupFiles.h"
#include "core/model/ModelStore.h"
#include "core/model/TableSection.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"
#include "tables/TableFileLimits.h"

namespace qel {

namespace {

constexpr std::size_t VersionTagChars = 15;
// The letter of the format kind written with N.
constexpr uint8_t FormatKindN = 2;
constexpr int32_t MaxHeaderDigits = 9;

// Values go into a text or CSV file as 8-digit exponential numbers, a blank cell as
// the blank value itself; the decimal separator is the locale's.
constexpr TNumberFormat FileValueFormat{FormatExponential, 8};

char FormatLetter(uint8_t kind) {
    switch (kind) {
    case FormatExponential: return 'E';
    case FormatFixed: return 'F';
    case FormatKindN: return 'N';
    case FormatString: return 'S';
    default: return 'A';
    }
}

bool IsStringColumn(const TTableColumn& c) { return c.Format.Kind == FormatString; }

// A string cell between single quotes; an empty one as two quotes.
std::string StringCell(Extended v) {
    const Extended index = v == BlankValue ? 0 : v;
    std::string text;
    if (index >= 1 && index <= static_cast<Extended>(StringPool.size()))
        text = StringPool[static_cast<std::size_t>(index + 0.5L) - 1];
    return "'" + text + "'";
}

int32_t RowCount() { return std::max(TableRows[LookupTableKind], 0); }

// The rows of values: each value followed by the separator, then CR LF.
std::string ValueLines(const TTableForm& table, char separator) {
    std::string text;
    // Formatted once: the exact digits of the blank value take long to compute, and
    // a large table is mostly blank.
    const std::string blank = FormatNumberStrict(BlankValue, FileValueFormat);
    for (int32_t r = 1; r <= RowCount(); ++r) {
        for (const TTableColumn& c : table.Columns) {
            const Extended v = static_cast<std::size_t>(r) < c.Values.size() ? c.Values[static_cast<std::size_t>(r)] : BlankValue;
            if (IsStringColumn(c)) {
                text += StringCell(v);
            } else {
                text += v == BlankValue ? blank : FormatNumberStrict(v, FileValueFormat);
            }
            text += separator;
        }
        text += "\r\n";
    }
    return text;
}

// One header line: the format letter and its digit, a blank, the name and, when the
// title holds units, a blank and the units in brackets.
std::string HeaderLine(const TTableColumn& c) {
    std::string name, units;
    SplitColumnTitle(c.Name, name, units);
    // One digit is all a reader takes: more would read as the title's first character.
    const int digits = std::clamp<int>(c.Format.Digits, 0, MaxHeaderDigits);
    std::string line = std::string(1, FormatLetter(c.Format.Kind)) + std::to_string(digits) + " " + name;
    if (!units.empty()) line += units.front() == '[' ? " " + units : " [" + units + "]";
    return line + "\r\n";
}

}  // namespace

void SetFileWriteError(const std::string& path, int code) {
    MessageText = FileWriteErrorText(path, code);
    ErrorCode = ErrComposedText;
}

std::string LookupTableCsv(const TTableForm& table) {
    // Where the decimal separator is a comma the values are separated by ";".
    return ValueLines(table, ListSeparator);
}

std::string LookupTableText(const TTableForm& table) {
    const auto cols = static_cast<int32_t>(table.Columns.size());
    std::string text = std::to_string(RowCount()) + " " + std::to_string(-cols) + "\r\n";
    for (const TTableColumn& c : table.Columns) text += HeaderLine(c);
    return text + ValueLines(table, '\t');
}

std::vector<uint8_t> LookupTableBinary(const TTableForm& table) {
    ByteWriter out;
    out.ShortString("W" + VersionString, VersionTagChars);
    WriteTableSection(out, table.MakeSection());
    // The window's client rectangle moved by its own size: left, top, right, bottom.
    int32_t width = 0, height = 0;
    if (table.View) table.View->ClientSize(width, height);
    for (const int32_t v : {width, height, 2 * width, 2 * height}) out.I16(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    return out.Data();
}

bool SaveLookupTable(const TTableForm& table, const std::string& path) {
    std::vector<uint8_t> bytes;
    const LookupFileForm form = LookupFormOf(path);
    if (form == LookupFileForm::Binary) {
        // A count the section cannot hold would be stored as another number.
        if (!CheckTableFitsStoredSection(table)) return false;
        bytes = LookupTableBinary(table);
    } else {
        const std::string text = form == LookupFileForm::Csv ? LookupTableCsv(table) : LookupTableText(table);
        bytes.assign(text.begin(), text.end());
    }
    if (const int code = WriteFileAtomically(platform::ResolveFileName(path), bytes)) {
        SetFileWriteError(path, code);
        return false;
    }
    return true;
}

std::unique_ptr<TTableForm> OpenLookupTable(const std::string& path) {
    TTableSection section;
    if (!ReadLookupFileSection(platform::ResolveFileName(path), section)) return nullptr;
    std::unique_ptr<TTableForm> table = TTableForm::CreateFromSection(section);
    if (!table) return nullptr;
    LookupFileName = path;
    table->LookupFile = UpperCaseAscii(path);
    table->Caption = LookupCaptionPrefix + (LookupFormOf(path) == LookupFileForm::Binary ? table->LookupFile : path);
    return table;
}

namespace {

bool SaveOpenLookupTable(bool showFailure) {
    TTableForm* table = TableFormOf(LookupTableKind);
    if (!table || LookupFileName.empty()) return false;
    if (!SaveLookupTable(*table, LookupFileName)) {
        if (showFailure) ShowMessageDialog(ErrorBoxText(ErrorCode), mkError, true);
        return false;
    }
    // The lookup calls read the new contents at the next compile.
    if (CurrentModule) {
        for (TEquationRecord* e = CurrentModule->FirstEquation; e; e = e->Next)
            if (CodeUsesLookupFiles(e->Tokens)) e->Text.clear();
    }
    table->Caption = LookupCaptionPrefix + LookupFileName;
    table->Repaint();
    return true;
}

}  // namespace

bool SaveLookupTableFile() { return SaveOpenLookupTable(true); }

void SaveLookupTableAfterSolve() { SaveOpenLookupTable(false); }

}  // namespace qel
