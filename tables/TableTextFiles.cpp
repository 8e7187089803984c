/*
 * Writes a table to text and fills an existing table from text. Writing builds the complete text
 * in memory before SaveTable touches the file. Reading walks a cursor that the caller owns, row by
 * row and column by column, so the table's shape decides how much is taken. The titles that
 * TableFileText writes are not skipped by ReadTable: the cursor has to stand at the first data
 * row. String cells hold a pool index as their value and are turned into quoted text and back.
 */
#include "tables/TableTextFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "core/base/LocaleSettings.h"
#include "core/base/WholeFiles.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"

namespace qel {

namespace {

int32_t DataRows(const TTableForm& table) { return std::max(TableRows[static_cast<std::size_t>(table.Kind())], 0); }

// The blank value of files written before empty cells had their own value.
bool OldBlank(Extended v) { return v >= 9.98E98L && v <= 1E99L; }

bool AtLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Goes past the next LF, or to the end of the text when there is none.
void SkipLine(TTableTextCursor& c) {
    const std::size_t end = c.Text.find('\n', c.Position);
    c.Position = end == std::string::npos ? c.Text.size() : end + 1;
}

// One cell of the free form.
std::string ReadFreeCell(TTableTextCursor& c) {
    std::string cell;
    bool quoting = false;
    while (c.Position < c.Text.size()) {
        const char ch = c.Text[c.Position];
        if (quoting) {
            // A quote left open ends at its line's end (and is then refused).
            if (AtLineEnd(ch)) break;
            ++c.Position;
            cell += ch;
            // The cell goes on after the closing quote, so 'a'b arrives as one cell and ReadTable
            // refuses it because it does not end in a quote.
            if (ch == '\'') quoting = false;
            continue;
        }
        // A TAB is used up with the cell it ends, even an empty one: in 1, TAB, TAB, 3 the second
        // call returns an empty cell.
        if (ch == '\t') {
            ++c.Position;
            break;
        }
        // These end a cell that has begun and stay unread, so that SkipLine still finds the line
        // end. Before a cell they are passed over, so two list separators in a row make no empty
        // cell.
        if (ch == ' ' || AtLineEnd(ch) || ch == ListSeparator) {
            if (!cell.empty()) break;
            ++c.Position;
            continue;
        }
        ++c.Position;
        cell += ch;
        if (ch == '\'') quoting = true;
    }
    return cell;
}

}  // namespace

char TableFileSeparator(const std::string& fileName) {
    return UpperCaseText(fileName).find(".CSV") != std::string::npos ? ListSeparator : '\t';
}

std::string TableFileNumber(Extended value) {
    if (std::isinf(value) || value >= InfiniteValue) return "INF";
    if (value <= -InfiniteValue) return "-INF";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5LE", static_cast<long double>(value));
    const std::string text = buffer;
    const std::size_t e = text.find('E');
    // A value printed without an exponent, such as one that is not a number, is returned as
    // printed.
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    // Read from behind the sign, so it is not negative: 1500 prints as 1.50000E+03, the exponent 3
    // is padded to 0003, and the result is " 1.50000E+0003" with a point as decimal separator.
    const long exponent = std::strtol(text.c_str() + e + 2, nullptr, 10);
    if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
    for (char& ch : mantissa)
        if (ch == '.') ch = DecimalSeparator;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04ld", exponent);
    return mantissa + "E" + sign + digits;
}

std::string TableFileText(TTableForm& table, char separator) {
    std::string text;
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
        if (i > 0) text += separator;
        std::string title = table.Columns[i].Name;
        if (const std::size_t cr = title.find('\r'); cr != std::string::npos) title.erase(cr, 1);
        text += title;
    }
    text += "\r\n";
    const int32_t rows = DataRows(table);
    for (int32_t r = 1; r <= rows; ++r) {
        for (std::size_t i = 0; i < table.Columns.size(); ++i) {
            if (i > 0) text += separator;
            const TTableColumn& c = table.Columns[i];
            // A column shorter than the table counts as blank from there on, which keeps the
            // separators of the line in step.
            const Extended v = static_cast<std::size_t>(r) < c.Values.size() ? c.Values[static_cast<std::size_t>(r)] : BlankValue;
            // A string cell is its text: a pool index would mean nothing once the program has ended.
            if (table.StrVarType(c.Number) && v != BlankValue) text += "'" + GetPooledString(static_cast<int32_t>(v)) + "'";
            else text += TableFileNumber(v);
        }
        text += "\r\n";
    }
    return text;
}

int32_t SaveTable(TTableForm& table, const std::string& path, bool append) {
    const std::string text = TableFileText(table, TableFileSeparator(path));
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    // An appended table brings its title line along, as the text is the same in both cases.
    return append ? AppendToFileSafely(path, bytes) : WriteFileAtomically(path, bytes);
}

std::optional<TFault> ReadTable(TTableForm& table, TTableTextCursor& cursor, bool stored, const std::string& fileName) {
    std::optional<TFault> fault;
    const int32_t rows = DataRows(table);
    for (int32_t r = 1; r <= rows && !fault; ++r) {
        for (TTableColumn& c : table.Columns) {
            if (static_cast<std::size_t>(r) >= c.Values.size()) continue;
            if (stored) {
                if (cursor.Position >= cursor.Text.size()) {
                    fault = TFault(ErrLookupFileRead);
                    break;
                }
                // Without a further line end the search gives npos, which the minimum turns into
                // the end of the text.
                const std::size_t end = std::min(cursor.Text.find_first_of("\r\n", cursor.Position), cursor.Text.size());
                const std::string line = cursor.Text.substr(cursor.Position, end - cursor.Position);
                SkipLine(cursor);
                char* rest = nullptr;
                const long flag = std::strtol(line.c_str(), &rest, 10);
                Extended value = 0;
                std::string number = rest;
                // A line such as "1 2.5" splits into the flag 1 and the number 2.5; whatever
                // follows the next blank is ignored. A line with no number leaves an empty text,
                // which is refused.
                number.erase(0, number.find_first_not_of(' '));
                number = number.substr(0, number.find(' '));
                // When rest has not moved, the line did not begin with a flag.
                if (rest == line.c_str() || !TryParseExtended(number, value)) {
                    fault = TFault(ErrLookupFileRead);
                    break;
                }
                c.Values[static_cast<std::size_t>(r)] = OldBlank(value) ? BlankValue : value;
                c.Entered[static_cast<std::size_t>(r)] = flag != 0 ? 1 : 0;
                continue;
            }
            const std::string cell = ReadFreeCell(cursor);
            Extended value = BlankValue;
            if (!cell.empty() && cell.front() == '\'') {
                // A single quote mark is both first and last character, so the length has to be
                // tested as well.
                if (cell.size() < 2 || cell.back() != '\'') {
                    fault = TFault(ErrMissingQuoteMark);
                    break;
                }
                c.Format.Kind = FormatString;
                c.IsString = 1;
                value = PoolString(cell);
            } else if (!cell.empty()) {
                bool ok = false;
                value = ParseValueText(cell, ok);
                if (!ok) {
                    fault = TFault(ErrFileRead, {"in row " + std::to_string(r), fileName});
                    break;
                }
            }
            // An empty cell overwrites the old value with a blank. The entered flag is left as it
            // was in this form.
            c.Values[static_cast<std::size_t>(r)] = value;
        }
        // Drops cells beyond the table's last column, so that the next row starts on its own line.
        if (!stored && !fault) SkipLine(cursor);
    }
    // Done after a fault too, since the cells before it have already changed.
    table.Repaint();
    return fault;
}

}  // namespace qel
