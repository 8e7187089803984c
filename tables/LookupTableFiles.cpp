#include "tables/LookupTableFiles.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include "core/base/KeptFiles.h"
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/base/MemoryBudget.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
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
    if (!RaiseIfFault(TextOverWorkFault(platform::WriteFileName(path), path))) return false;
    std::vector<uint8_t> bytes;
    const LookupFileForm form = LookupFormOf(path);
    if (form == LookupFileForm::Binary) {
        // A count the section cannot hold would be stored as another number.
        if (!RaiseIfFault(StoredSectionFault(table))) return false;
        bytes = LookupTableBinary(table);
    } else {
        const std::string text = form == LookupFileForm::Csv ? LookupTableCsv(table) : LookupTableText(table);
        bytes.assign(text.begin(), text.end());
    }
    if (const int code = WriteFileAtomically(platform::WriteFileName(path), bytes)) {
        SetFileWriteError(path, code);
        return false;
    }
    return true;
}

namespace {

// "1 row", "2 rows".
std::string Counted(std::size_t n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

void RefuseAppend(const std::string& path, const std::string& reason) {
    SetMessageParam(1, path);
    SetMessageParam(2, reason);
    SetError(ErrLookupAppendRefused);
}

// Where the line that starts at at ends, and where the next one starts.
std::size_t LineEnd(const std::string& text, std::size_t at) { return std::min(text.find_first_of("\r\n", at), text.size()); }
std::size_t NextLineStart(const std::string& text, std::size_t at) {
    std::size_t end = LineEnd(text, at);
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    return end;
}

// Lines from at on that hold more than blanks.
int64_t FilledLines(const std::string& text, std::size_t at) {
    int64_t count = 0;
    for (; at < text.size(); at = NextLineStart(text, at)) {
        const std::size_t end = LineEnd(text, at);
        for (std::size_t i = at; i < end; ++i)
            if (static_cast<uint8_t>(text[i]) > ' ') {
                ++count;
                break;
            }
    }
    return count;
}

// The text file's first line with its row count (the first word) replaced by rows;
// the rest of the line stays as it was.
std::string RaisedRowCount(const std::string& firstLine, long long rows) {
    const std::size_t start = std::min(firstLine.find_first_not_of(" \t"), firstLine.size());
    const std::size_t end = std::min(firstLine.find_first_of(" \t", start), firstLine.size());
    return firstLine.substr(0, start) + std::to_string(rows) + firstLine.substr(end);
}

}  // namespace

bool AppendLookupTable(const TTableForm& table, const std::string& path) {
    const LookupFileForm form = LookupFormOf(path);
    if (form == LookupFileForm::Binary) {
        SetMessageParam(1, path);
        SetError(ErrLookupBinaryAppend);
        return false;
    }
    // Rows are added to the file of exactly that name, never to one of other letter case.
    const std::string resolved = platform::WriteFileName(path);
    if (!platform::FileExists(resolved)) return SaveLookupTable(table, path);
    if (!RaiseIfFault(TextOverWorkFault(resolved, path))) return false;
    std::vector<uint8_t> bytes;
    TTableSection read;
    // A file that cannot be read is reported as the reader reports it.
    if (ReadFileWithLimit(resolved, bytes) != TFileRead::Read) {
        ReadLookupFileSection(resolved, read);
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    // The file as the reader takes it: its columns and its rows.
    if (!(form == LookupFileForm::Csv ? ParseLookupCsv(text, path, read) : ParseLookupText(text, path, read))) return false;
    const std::size_t cols = table.Columns.size();
    if (read.Columns.size() != cols) {
        RefuseAppend(path, "it has " + Counted(read.Columns.size(), "column") + " and the table " + std::to_string(cols));
        return false;
    }
    // Numbers added to a column of text (or text to one of numbers) would read back as
    // another column than either.
    for (std::size_t c = 0; c < cols; ++c) {
        const bool fileText = read.Columns[c].IsString, tableText = IsStringColumn(table.Columns[c]);
        if (fileText == tableText) continue;
        RefuseAppend(path, "its column " + std::to_string(c + 1) + " holds " + (fileText ? "text" : "numbers") +
                               " and the table's " + (tableText ? "text" : "numbers"));
        return false;
    }
    const std::string firstLine = text.substr(0, LineEnd(text, 0));
    // Values with a decimal comma are separated by ";": a .CSV file keeps its own.
    if (const char separator = firstLine.find(';') != std::string::npos ? ';' : ',';
        form == LookupFileForm::Csv && separator != ListSeparator) {
        RefuseAppend(path, std::string("its values are separated by \"") + separator + "\" and this system's by \"" +
                               ListSeparator + "\"");
        return false;
    }
    // A text file's rows follow its counts' line and, when the column count is
    // negative, a header line per column.
    long long fileRows = 0, fileCols = 0;
    std::size_t rowsStart = 0;
    if (form == LookupFileForm::Text) {
        std::istringstream(firstLine) >> fileRows >> fileCols;
        rowsStart = NextLineStart(text, 0);
        for (long long c = 0; c < -fileCols; ++c) rowsStart = NextLineStart(text, rowsStart);
    }
    // New rows can follow the file's only where each of its rows is a line of its own.
    if (const int64_t lines = FilledLines(text, rowsStart); lines != read.Rows) {
        RefuseAppend(path, "it holds " + Counted(static_cast<std::size_t>(lines), "line") + " of values for " +
                               Counted(static_cast<std::size_t>(std::max(read.Rows, 0)), "row"));
        return false;
    }
    // A row count of 0 or more grows by the rows added; a negative one has them counted.
    if (form == LookupFileForm::Text && fileRows >= 0)
        text = RaisedRowCount(firstLine, fileRows + RowCount()) + text.substr(firstLine.size());
    const std::string rows = ValueLines(table, form == LookupFileForm::Csv ? ListSeparator : '\t');
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    text += rows;
    if (const int code = WriteFileAtomically(resolved, std::vector<uint8_t>(text.begin(), text.end()))) {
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
