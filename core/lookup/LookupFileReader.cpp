#include "core/lookup/LookupFileReader.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableSection.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"

namespace qel {
namespace {

constexpr std::size_t ColumnTextMax = 30;
constexpr int16_t DefaultDigits = 3;
// The lookup readers take every value as an old file's.
constexpr double LookupFileVersion = 1.0;
constexpr std::size_t VersionTagBytes = 16;
// What a lookup table holds: as many columns as a table section can store, and a
// row count that fits the table's counts.
constexpr long long MaxTextColumns = 32767;
constexpr long long MaxTextRows = 2147483647;

// Columns built aside and handed over only when the whole file was read, so that a
// failed reading leaves the record as it was.
struct TColumnList {
    std::vector<std::unique_ptr<TLookupColumn>> Columns;
    TLookupColumn* Release() {
        TLookupColumn* head = nullptr;
        for (auto it = Columns.rbegin(); it != Columns.rend(); ++it) {
            (*it)->Next = head;
            head = it->release();
        }
        Columns.clear();
        return head;
    }
};

void HandOver(TColumnList& list, int32_t rows, TLookupFile& record) {
    FreeLookupColumns(&record);
    record.Rows = rows;
    record.Cols = static_cast<int32_t>(list.Columns.size());
    record.Columns = list.Release();
}

void ReadFailed(int32_t id, const std::string& shownName) {
    SetMessageParam(1, shownName);
    SetError(id);
}

void UnexpectedTextError(int32_t ioCode, const std::string& shownName) {
    SetMessageParam(1, std::to_string(ioCode));
    SetMessageParam(2, shownName);
    SetError(ErrUnexpectedReadError);
}

// Leading and trailing blanks and control characters removed.
std::string TrimControls(const std::string& line) {
    std::size_t first = 0, last = line.size();
    while (first < last && static_cast<uint8_t>(line[first]) <= ' ') ++first;
    while (last > first && static_cast<uint8_t>(line[last - 1]) <= ' ') --last;
    return line.substr(first, last - first);
}

// Trimmed and cut to n characters.
std::string Cut(const std::string& text, std::size_t n) {
    std::string t = TrimControls(text);
    if (t.size() > n) t.resize(n);
    return t;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The next word of text from at: up to a blank, tab or line end, or between double
// quotes. False at the end of the text.
bool NextWord(const std::string& text, std::size_t& at, std::string& word, bool& quoted) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) return false;
    quoted = text[at] == '"';
    if (quoted) {
        const std::size_t close = text.find('"', at + 1);
        const std::size_t end = close == std::string::npos ? text.size() : close;
        word = text.substr(at + 1, end - at - 1);
        at = end + 1;
        return true;
    }
    const std::size_t end = text.find_first_of(" \t\r\n", at);
    word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end;
    return true;
}

// Columns named Column1, Column2 ..., automatic format, every value blank.
void AddDefaultColumns(TColumnList& list, long long cols, long long rows) {
    for (long long c = 1; c <= cols; ++c) {
        auto column = std::make_unique<TLookupColumn>();
        column->Number = static_cast<int32_t>(c);
        column->Name = "Column" + std::to_string(c);
        column->Format = TNumberFormat{FormatAutomatic, DefaultDigits};
        column->Values.assign(static_cast<std::size_t>(rows), BlankValue);
        list.Columns.push_back(std::move(column));
    }
}

// The values of one line of the comma-separated form, split at the list separator;
// quotes (single or double) keep a text whole. A separator at the end gives no value.
std::vector<std::string> CsvFields(const std::string& line, std::vector<bool>& quoted) {
    std::vector<std::string> fields;
    quoted.clear();
    std::string field;
    bool wasQuoted = false;
    char quote = 0;
    bool pending = false;
    for (char ch : line) {
        if (quote) {
            if (ch == quote) quote = 0;
            else field += ch;
        } else if (ch == '"' || ch == '\'') {
            // Blanks before the quote are no part of the text.
            if (!wasQuoted) field.clear();
            quote = ch;
            wasQuoted = true;
            pending = true;
        } else if (ch == ListSeparator) {
            fields.push_back(wasQuoted ? field : TrimControls(field));
            quoted.push_back(wasQuoted);
            field.clear();
            wasQuoted = false;
            pending = false;
        } else {
            field += ch;
            if (static_cast<uint8_t>(ch) > ' ') pending = true;
        }
    }
    if (pending) {
        fields.push_back(wasQuoted ? field : TrimControls(field));
        quoted.push_back(wasQuoted);
    }
    return fields;
}

void ApplyHeader(const std::string& header, TLookupColumn& c) {
    const char letter = header.empty() ? ' ' : header[0];
    c.Format.Kind = letter == 'F' || letter == 'f' ? FormatFixed : (letter == 'E' || letter == 'e') ? FormatExponential : FormatAutomatic;
    if (header.size() > 1 && header[1] >= '0' && header[1] <= '9') c.Format.Digits = static_cast<int16_t>(header[1] - '0');
    const std::string rest = header.size() > 3 ? header.substr(3) : std::string();
    const std::size_t open = rest.find('[');
    if (open == std::string::npos) {
        c.Name = Cut(rest, ColumnTextMax);
        return;
    }
    c.Name = Cut(rest.substr(0, open), ColumnTextMax);
    const std::size_t close = rest.find(']', open);
    c.Units = Cut(rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1), ColumnTextMax);
}

}  // namespace

bool ParseLookupText(const std::string& text, const std::string& shownName, TLookupFile& record) {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) {
        UnexpectedTextError(IoCodeReadPastEnd, shownName);
        return false;
    }
    std::istringstream first(lines[0]);
    long long rows = 0, cols = 0;
    if (!(first >> rows >> cols)) {
        UnexpectedTextError(IoCodeBadNumber, shownName);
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
    if (rows < 0) rows = std::max<long long>(0, static_cast<long long>(lines.size()) - 1 - headerLines);
    // Every value takes at least two characters of the file: counts beyond that
    // cannot be right, and nothing is allocated for them.
    if (rows > static_cast<long long>(text.size()) / cols) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    TColumnList list;
    AddDefaultColumns(list, cols, rows);
    std::size_t line = 1;
    for (long long c = 0; c < headerLines; ++c, ++line) {
        const std::string header = line < lines.size() ? TrimControls(lines[line]) : std::string();
        if (header.empty()) {
            ReadFailed(ErrLookupFileRead, shownName);
            return false;
        }
        ApplyHeader(header, *list.Columns[static_cast<std::size_t>(c)]);
    }
    // The values: |rows| x |cols| numbers separated by blanks, tabs or line ends; a
    // text in double quotes is a string cell.
    std::string rest;
    for (std::size_t i = line; i < lines.size(); ++i) rest += lines[i] + "\n";
    std::size_t at = 0;
    for (long long r = 0; r < rows; ++r) {
        for (long long c = 0; c < cols; ++c) {
            bool quoted = false;
            std::string word;
            if (!NextWord(rest, at, word, quoted)) {
                UnexpectedTextError(IoCodeReadPastEnd, shownName);
                return false;
            }
            TLookupColumn& column = *list.Columns[static_cast<std::size_t>(c)];
            Extended v = 0;
            if (quoted) {
                v = PoolString(word);
                column.IsString = 1;
                column.Format.Kind = FormatString;
            } else if (!TryParseExtended(word, v)) {
                UnexpectedTextError(IoCodeBadNumber, shownName);
                return false;
            }
            column.Values[static_cast<std::size_t>(r)] = v;
        }
    }
    HandOver(list, static_cast<int32_t>(rows), record);
    return true;
}

bool ParseLookupCsv(const std::string& text, const std::string& shownName, TLookupFile& record) {
    // Blank lines (a file's last line end, say) hold no row.
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(text))
        if (!TrimControls(line).empty()) lines.push_back(line);
    if (lines.empty()) {
        UnexpectedTextError(IoCodeReadPastEnd, shownName);
        return false;
    }
    std::vector<bool> quoted;
    const auto cols = static_cast<long long>(CsvFields(lines[0], quoted).size());
    const auto rows = static_cast<long long>(lines.size());
    if (cols == 0) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    TColumnList list;
    AddDefaultColumns(list, cols, rows);
    for (long long r = 0; r < rows; ++r) {
        const std::vector<std::string> fields = CsvFields(lines[static_cast<std::size_t>(r)], quoted);
        // Every row has the first row's values: a short or long row is no table.
        if (static_cast<long long>(fields.size()) != cols) {
            UnexpectedTextError(IoCodeBadNumber, shownName);
            return false;
        }
        for (long long c = 0; c < cols; ++c) {
            TLookupColumn& column = *list.Columns[static_cast<std::size_t>(c)];
            std::string word = fields[static_cast<std::size_t>(c)];
            Extended v = 0;
            if (quoted[static_cast<std::size_t>(c)]) {
                v = PoolString(word);
                column.IsString = 1;
                column.Format.Kind = FormatString;
            } else {
                // With ";" separating values a decimal comma may stand in them.
                if (ListSeparator != ',') std::replace(word.begin(), word.end(), ',', '.');
                if (!TryParseExtended(word, v)) {
                    UnexpectedTextError(IoCodeBadNumber, shownName);
                    return false;
                }
            }
            column.Values[static_cast<std::size_t>(r)] = v;
        }
    }
    HandOver(list, static_cast<int32_t>(rows), record);
    return true;
}

bool ParseLookupBinary(const std::vector<uint8_t>& bytes, const std::string& shownName, TLookupFile& record) {
    ByteReader in(bytes);
    TTableSection section;
    if (!in.Skip(VersionTagBytes) || !ReadTableSection(in, LookupWindowKind, LookupFileVersion, section)) {
        ReadFailed(ErrLookupFileRead, shownName);
        return false;
    }
    TColumnList list;
    int32_t number = 0;
    for (TSectionColumn& s : section.Columns) {
        auto column = std::make_unique<TLookupColumn>();
        column->Number = ++number;
        std::string name, units;
        SplitColumnTitle(s.Name, name, units);
        column->Name = Cut(name, ColumnTextMax);
        column->Units = Cut(units, ColumnTextMax);
        column->Values = std::move(s.Values);
        column->Format = s.Format;
        column->IsString = s.IsString ? 1 : 0;
        list.Columns.push_back(std::move(column));
    }
    HandOver(list, section.Rows, record);
    return true;
}

bool ReadLookupFileContent(const std::string& path, TLookupFile& record) {
    std::vector<uint8_t> bytes;
    const TFileRead read = ReadFileWithLimit(path, bytes);
    if (read != TFileRead::Read) {
        if (read == TFileRead::Missing || read == TFileRead::NotRegular) {
            ReadFailed(ErrLookupFileNotFound, path);
        } else if (read == TFileRead::TooLarge) {
            SetIOError(IoFileTooLarge, path);
        } else {
            SetMessageParam(1, "5");
            SetMessageParam(2, path);
            SetError(ErrFileRead);
        }
        return false;
    }
    switch (LookupFormOf(path)) {
    case LookupFileForm::Binary: return ParseLookupBinary(bytes, path, record);
    case LookupFileForm::Csv: return ParseLookupCsv(std::string(bytes.begin(), bytes.end()), path, record);
    default: return ParseLookupText(std::string(bytes.begin(), bytes.end()), path, record);
    }
}

LookupFileForm LookupFormOf(const std::string& path) {
    const std::string ext = platform::UpperExtension(path).substr(0, 4);
    if (ext.empty() || ext == ".LKT") return LookupFileForm::Binary;
    return ext == ".CSV" ? LookupFileForm::Csv : LookupFileForm::Text;
}

}  // namespace qel
