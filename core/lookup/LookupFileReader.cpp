#include "core/lookup/LookupFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/MemoryBudget.h"
#include "core/base/WholeFiles.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/text/StringPool.h"
#include "core/text/TextLines.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"

namespace qel {
namespace {

constexpr std::size_t ColumnTextMax = 30;
constexpr std::size_t HeaderLineMax = 255;
constexpr int16_t DefaultDigits = 3;
// The lookup readers take every value as an old file's.
constexpr double LookupFileVersion = 1.0;
constexpr std::size_t VersionTagBytes = 16;
// What a lookup table holds: as many columns as a table section can store, and a
// row count that fits the table's counts.
constexpr long long MaxTextColumns = 32767;
constexpr long long MaxTextRows = 2147483647;
constexpr char Tab = '\t';

void ReadFailed(int32_t id, const std::string& shownName) {
    SetMessageParam(1, shownName);
    SetError(id);
}

// The file ends before its values are all read: in row r (from 1), or, when that is
// not known yet, before they can all be there.
void EndsEarly(const std::string& shownName, long long row, long long rows, long long cols) {
    SetMessageParam(2, row > 0 ? "in row " + std::to_string(row) : std::string("before its values are all there"));
    SetMessageParam(3, std::to_string(rows));
    SetMessageParam(4, std::to_string(cols));
    ReadFailed(ErrLookupFileEndsEarly, shownName);
}

// A cell's text as a message shows it: quoted, and cut where it would fill the box.
std::string CellShown(const std::string& cell) {
    constexpr std::size_t Longest = 40;
    return "\"" + (cell.size() > Longest ? cell.substr(0, Longest) + "..." : cell) + "\"";
}

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
bool IsQuote(char ch) { return ch == '\'' || ch == '"'; }

// Leading and trailing blanks and control characters removed.
std::string TrimControls(const std::string& line) {
    std::size_t first = 0, last = line.size();
    while (first < last && static_cast<uint8_t>(line[first]) <= ' ') ++first;
    while (last > first && static_cast<uint8_t>(line[last - 1]) <= ' ') --last;
    return line.substr(first, last - first);
}

bool IsBlankLine(const std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (static_cast<uint8_t>(text[i]) > ' ') return false;
    return true;
}

// The line that starts at at (without its line end); at moves past the line end.
std::string NextLine(const std::string& text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end < text.size() ? end + 1 : text.size();
    return line;
}

// Lines from at to the end of the text that hold more than blanks.
long long CountFilledLines(const std::string& text, std::size_t at) {
    long long count = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!IsBlankLine(text, at, end)) ++count;
        at = end + 1;
    }
    return count;
}

// Cells of the text forms, one after another: blanks, line ends and the separator
// end a cell that has text and are passed over before one; a tab always ends a cell;
// quotes keep what lies between them in the cell.
class TCellReader {
public:
    TCellReader(const std::string& text, std::size_t at, char separator) : text_(text), at_(at), separator_(separator) {}

    // The next cell's text, quotes included; false when the text ended before it.
    bool Next(std::string& cell) {
        cell.clear();
        char quote = 0;
        while (at_ < text_.size()) {
            const char ch = text_[at_++];
            if (quote) {
                cell += ch;
                if (ch == quote) quote = 0;
            } else if (IsQuote(ch)) {
                quote = ch;
                cell += ch;
            } else if (ch == Tab) {
                lineEnded_ = false;
                return true;
            } else if (ch == ' ' || ch == separator_ || IsLineEnd(ch)) {
                if (cell.empty()) continue;
                lineEnded_ = IsLineEnd(ch);
                if (ch == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
                return true;
            } else {
                cell += ch;
            }
        }
        lineEnded_ = true;
        return !cell.empty();
    }

    // After a row's last cell: the rest of its line is passed over.
    void EndRow() {
        if (lineEnded_) return;
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string::npos ? text_.size() : end + 1;
        lineEnded_ = true;
    }

    std::size_t Remaining() const { return text_.size() - at_; }

private:
    const std::string& text_;
    std::size_t at_;
    char separator_;
    bool lineEnded_ = true;
};

// Columns named Column1, Column2 ... in the format of new Lookup columns, each value
// blank; false (message 75) when memory cannot hold them.
bool AddDefaultColumns(TTableSection& section, long long cols, long long rows) {
    if (!MemoryCanHold(static_cast<std::uintmax_t>(rows) * static_cast<std::uintmax_t>(cols),
                       sizeof(Extended) + sizeof(uint8_t))) {
        SetError(ErrOutOfMemory);
        return false;
    }
    section = TTableSection{};
    section.WindowKind = LookupWindowKind;
    section.Rows = static_cast<int32_t>(rows);
    section.Columns.resize(static_cast<std::size_t>(cols));
    for (long long c = 0; c < cols; ++c) {
        TSectionColumn& column = section.Columns[static_cast<std::size_t>(c)];
        column.Name = "Column" + std::to_string(c + 1);
        column.Format = DefaultColumnFormat;
        column.Values.assign(static_cast<std::size_t>(rows), BlankValue);
        column.Entered.assign(static_cast<std::size_t>(rows), 1);
    }
    return true;
}

// A value as the text of a string cell, for a number met in a string column.
std::string NumberText(Extended v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.18Lg", v);
    return buffer;
}

void MakeStringColumn(TSectionColumn& column, std::size_t rowsRead) {
    if (column.IsString) return;
    column.IsString = true;
    column.Format.Kind = FormatString;
    // Numbers read before keep their text.
    for (std::size_t r = 0; r < rowsRead && r < column.Values.size(); ++r) {
        Extended& v = column.Values[r];
        if (v != BlankValue) v = PoolString(NumberText(v));
    }
}

// Reads rows x columns cells into section from reader; false with 162, 355 or the
// read-past-end error.
bool ReadCells(TCellReader& reader, TTableSection& section, const std::string& shownName) {
    const auto cols = static_cast<long long>(section.Columns.size());
    std::string cell;
    // The last number read, kept: a cell that repeats it (the blank value of a mostly
    // empty table, whose huge exponent takes long to parse) is not parsed again.
    std::string lastNumber;
    Extended lastValue = 0;
    const auto rows = static_cast<std::size_t>(section.Rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t c = 0;
        for (TSectionColumn& column : section.Columns) {
            ++c;
            if (!reader.Next(cell)) {
                EndsEarly(shownName, static_cast<long long>(r) + 1, section.Rows, cols);
                return false;
            }
            Extended& v = column.Values[r];
            if (cell.empty()) {
                v = BlankValue;
            } else if (IsQuote(cell.front())) {
                if (cell.size() < 2 || cell.back() != cell.front()) {
                    SetError(ErrMissingQuoteMark);
                    return false;
                }
                MakeStringColumn(column, r);
                // Two quotes with nothing between them: an empty cell.
                v = cell.size() == 2 ? BlankValue : PoolString(cell.substr(1, cell.size() - 2));
            } else if (column.IsString) {
                v = PoolString(cell);
            } else {
                // A decimal comma reads as the point whatever the program's separator.
                std::replace(cell.begin(), cell.end(), ',', '.');
                if (cell == lastNumber) {
                    v = lastValue;
                    continue;
                }
                bool ok = false;
                v = ParseValueText(cell, ok);
                if (!ok) {
                    SetMessageParam(1, std::to_string(r + 1));
                    SetMessageParam(2, std::to_string(c));
                    SetMessageParam(3, shownName);
                    SetMessageParam(4, CellShown(cell));
                    SetError(ErrLookupCellNotNumber);
                    return false;
                }
                lastNumber = cell;
                lastValue = v;
            }
        }
        reader.EndRow();
    }
    return true;
}

// Counts that the bytes left cannot hold (every cell takes at least one character)
// are refused before anything is allocated for them.
bool CellsFit(long long rows, long long cols, std::size_t remaining, const std::string& shownName) {
    if (rows * cols <= static_cast<long long>(remaining) + 1) return true;
    EndsEarly(shownName, 0, rows, cols);
    return false;
}

// One header line of the text form onto its column.
void ApplyHeader(const std::string& header, TSectionColumn& c) {
    switch (header.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(header[0])))) {
    case 'F': c.Format.Kind = FormatFixed; break;
    case 'E': c.Format.Kind = FormatExponential; break;
    case 'S': c.Format.Kind = FormatString; break;
    default: c.Format.Kind = FormatAutomatic; break;
    }
    c.IsString = c.Format.Kind == FormatString;
    c.Format.Digits = header.size() > 1 && header[1] >= '0' && header[1] <= '9' ? static_cast<int16_t>(header[1] - '0')
                                                                                 : DefaultDigits;
    const std::string rest = header.size() > 3 ? header.substr(3) : std::string();
    const std::size_t units = rest.find(" [");
    if (units == std::string::npos) {
        c.Name = rest;
        return;
    }
    c.Name = TrimControls(rest.substr(0, units)) + "\r" + rest.substr(units + 1);
}

// Trailing blanks and control characters below 14 are no part of a header line.
std::string HeaderText(std::string line) {
    if (line.size() > HeaderLineMax) line.resize(HeaderLineMax);
    const std::size_t first = line.find_first_not_of(' ');
    line.erase(0, first == std::string::npos ? line.size() : first);
    while (!line.empty() && (line.back() == ' ' || static_cast<uint8_t>(line.back()) < 14)) line.pop_back();
    return line;
}

// The separator of a comma-separated file: ";" when its first line holds one (a
// file written where the decimal separator is a comma), else ",".
char CsvSeparator(const std::string& firstLine) { return firstLine.find(';') != std::string::npos ? ';' : ','; }

// Columns of a comma-separated line: one more than its separators outside quotes that
// are followed by more than blanks.
long long CsvColumns(const std::string& line, char separator) {
    long long cols = 1;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (IsQuote(ch)) {
            quote = ch;
        } else if (ch == separator && !IsBlankLine(line, i + 1, line.size())) {
            ++cols;
        }
    }
    return cols;
}

// A title's name and units apart: the units without their brackets.
void SplitTitle(const std::string& title, std::string& name, std::string& units) {
    SplitColumnTitle(title, name, units);
    name = TrimControls(name);
    units = TrimControls(units);
    if (!units.empty() && units.front() == '[') {
        const std::size_t close = units.find(']');
        units = TrimControls(units.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    if (name.size() > ColumnTextMax) name.resize(ColumnTextMax);
    if (units.size() > ColumnTextMax) units.resize(ColumnTextMax);
}

}  // namespace

bool ParseLookupText(const std::string& fileText, const std::string& shownName, TTableSection& section) {
    const std::string text = WithLineFeeds(fileText);
    std::size_t at = 0;
    if (IsBlankLine(text, 0, text.size())) {
        ReadFailed(ErrLookupFileEmpty, shownName);
        return false;
    }
    const std::string countsLine = NextLine(text, at);
    std::istringstream first(countsLine);
    long long rows = 0, cols = 0;
    if (!(first >> rows >> cols)) {
        SetMessageParam(2, CellShown(TrimControls(countsLine)));
        ReadFailed(ErrLookupCountsLine, shownName);
        return false;
    }
    // The counts are checked before anything is computed from them: a table holds
    // 1 to MaxTextColumns columns and at most MaxTextRows rows.
    if (cols == 0 || cols < -MaxTextColumns || cols > MaxTextColumns || rows > MaxTextRows) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    const bool headers = cols < 0;
    cols = headers ? -cols : cols;
    const long long headerLines = headers ? cols : 0;
    // A negative row count: the rows are the lines that follow the header lines.
    if (rows < 0) rows = std::max<long long>(0, CountFilledLines(text, at) - headerLines);
    std::vector<std::string> headerTexts;
    for (long long c = 0; c < headerLines; ++c) {
        headerTexts.push_back(HeaderText(at < text.size() ? NextLine(text, at) : std::string()));
        // A missing header line: the file is not what its first line says.
        if (headerTexts.back().empty()) {
            ReadFailed(ErrLookupFileRead, shownName);
            return false;
        }
    }
    if (!CellsFit(rows, cols, text.size() - at, shownName)) return false;
    TTableSection read;
    if (!AddDefaultColumns(read, cols, rows)) return false;
    for (std::size_t c = 0; c < headerTexts.size(); ++c) ApplyHeader(headerTexts[c], read.Columns[c]);
    TCellReader reader(text, at, ListSeparator);
    if (!ReadCells(reader, read, shownName)) return false;
    section = std::move(read);
    return true;
}

bool ParseLookupCsv(const std::string& fileText, const std::string& shownName, TTableSection& section) {
    const std::string text = WithLineFeeds(fileText);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!IsBlankLine(text, at, end)) break;
        at = end + 1;
    }
    if (at >= text.size()) {
        ReadFailed(ErrLookupFileEmpty, shownName);
        return false;
    }
    const std::size_t start = at;
    const std::string firstLine = NextLine(text, at);
    const char separator = CsvSeparator(firstLine);
    const long long cols = CsvColumns(firstLine, separator);
    const long long rows = CountFilledLines(text, start);
    if (cols > MaxTextColumns || rows > MaxTextRows) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    if (!CellsFit(rows, cols, text.size() - start, shownName)) return false;
    TTableSection read;
    if (!AddDefaultColumns(read, cols, rows)) return false;
    TCellReader reader(text, start, separator);
    if (!ReadCells(reader, read, shownName)) return false;
    section = std::move(read);
    return true;
}

bool ParseLookupBinary(const std::vector<uint8_t>& bytes, const std::string& shownName, TTableSection& section) {
    ByteReader in(bytes);
    TTableSection read;
    // What follows the section (the window's rectangle) is not used.
    if (!in.Skip(VersionTagBytes) || !ReadTableSection(in, LookupWindowKind, LookupFileVersion, read) ||
        read.Columns.empty()) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    section = std::move(read);
    return true;
}

bool ReadLookupFileSection(const std::string& path, TTableSection& section) {
    std::vector<uint8_t> bytes;
    const TFileRead read = ReadFileWithLimit(path, bytes);
    if (read != TFileRead::Read) {
        if (read == TFileRead::Missing || read == TFileRead::NotRegular) {
            ReadFailed(ErrLookupFileNotFound, path);
        } else if (read == TFileRead::TooLarge) {
            SetIOError(IoFileTooLarge, path);
        } else {
            // The system's reason, in words (its text is made before the parameters are set).
            const std::string reason = IOErrorText(IOErrorNumber(errno ? errno : EIO), path);
            SetMessageParam(1, path);
            SetMessageParam(2, reason);
            SetError(ErrLookupFileUnreadable);
        }
        return false;
    }
    switch (LookupFormOf(path)) {
    case LookupFileForm::Binary: return ParseLookupBinary(bytes, path, section);
    case LookupFileForm::Csv: return ParseLookupCsv(std::string(bytes.begin(), bytes.end()), path, section);
    default: return ParseLookupText(std::string(bytes.begin(), bytes.end()), path, section);
    }
}

void TakeLookupColumns(TTableSection& section, TLookupFile& record) {
    FreeLookupColumns(&record);
    TLookupColumn* head = nullptr;
    TLookupColumn** tail = &head;
    int32_t number = 0;
    for (TSectionColumn& s : section.Columns) {
        auto column = std::make_unique<TLookupColumn>();
        column->Number = ++number;
        SplitTitle(s.Name, column->Name, column->Units);
        column->Values = std::move(s.Values);
        column->Format = s.Format;
        column->IsString = s.IsString ? 1 : 0;
        *tail = column.release();
        tail = &(*tail)->Next;
    }
    record.Rows = section.Rows;
    record.Cols = number;
    record.Columns = head;
}

bool ReadLookupFileContent(const std::string& path, TLookupFile& record) {
    TTableSection section;
    if (!ReadLookupFileSection(path, section)) return false;
    TakeLookupColumns(section, record);
    return true;
}

bool ParseLookupText(const std::string& text, const std::string& shownName, TLookupFile& record) {
    TTableSection section;
    if (!ParseLookupText(text, shownName, section)) return false;
    TakeLookupColumns(section, record);
    return true;
}

LookupFileForm LookupFormOf(const std::string& path) {
    const std::string ext = platform::UpperExtension(path).substr(0, 4);
    if (ext.empty() || ext == ".LKT") return LookupFileForm::Binary;
    return ext == ".CSV" ? LookupFileForm::Csv : LookupFileForm::Text;
}

}  // namespace qel
