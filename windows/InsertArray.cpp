/*
 * Holds one array of the current module as a grid of text cells and writes it into the equations
 * as assignments between two marker lines. The constructor gathers the array names and LoadArray
 * fills the cells from the module's variables; SetCell and Paste then change them. rows_ and
 * columns_ limit what these methods and ReplaceBlock reach, while cells_ keeps its full size
 * throughout. WriteToEquations lets ReplaceBlock build the new text and passes the editor only the
 * part that differs. Neither of them checks the name, so CheckName has to come first.
 */
#include "windows/InsertArray.h"

#include <algorithm>
#include "core/base/Types.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"

namespace qel {

// Outlives the InsertArray objects: WriteToEquations sets it and InitialNameIndex of a later
// object looks it up.
std::string LastArrayName;

namespace {

constexpr int32_t StartRows = 10;
// An equation line longer than this does not compile; a wide window must not make one.
constexpr int32_t LongestLine = 250;

std::string TrimmedCell(std::string text) {
    TrimText(text, static_cast<int32_t>(text.size()));
    return text;
}

// ReplaceBlock finds a block by comparing whole lines with these markers, case included, so a
// changed wording would no longer match blocks already in the equations.
std::string StartMarker(const std::string& name) { return "{Array " + name + "}"; }
std::string EndMarker(const std::string& name) { return "{Array " + name + " end}"; }

// The result is one longer than the number of line ends and so never empty, which lets
// ReplaceBlock use lines.back() freely.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));  // after the last line end: empty
    return lines;
}

// "i" or "i,j" inside the brackets of name: false when it is no such index.
bool ReadIndices(const std::string& inside, int32_t& row, int32_t& column) {
    // "3" gives row 3 and column 1, "3,2" gives row 3 and column 2, and "1,2,3" is refused.
    // Without a comma the first substr takes the whole text.
    const std::size_t comma = inside.find(',');
    bool ok = false;
    ParseIntegerText(inside.substr(0, comma), row, ok);
    if (!ok) return false;
    column = 1;
    if (comma == std::string::npos) return true;
    if (inside.find(',', comma + 1) != std::string::npos) return false;
    ParseIntegerText(inside.substr(comma + 1), column, ok);
    return ok;
}

}  // namespace

InsertArray::InsertArray() : cells_(MaxArrayGridSize, std::vector<std::string>(MaxArrayGridSize)) {
    rows_ = StartRows;
    if (TModuleRecord* m = CurrentModule) {
        // UsedList is read from index 1, so its last valid index is size - 1; the smaller of that
        // and NumUsed ends the loop.
        const int32_t n = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
        for (int32_t i = 1; i <= n; ++i) {
            const TVariableRecord* v = VariableAt(m, m->UsedList[static_cast<std::size_t>(i)]);
            if (!v || v->Name.empty() || v->Name[0] == '@') continue;
            const std::size_t bracket = v->Name.find('[');
            if (bracket == std::string::npos || bracket == 0) continue;
            const std::string name = v->Name.substr(0, bracket);
            const std::string upper = UpperCaseAscii(name);
            // Names are compared without regard to case, and the spelling met first is the one
            // listed.
            if (std::none_of(names_.begin(), names_.end(), [&](const std::string& s) { return UpperCaseAscii(s) == upper; }))
                names_.push_back(name);
        }
    }
    std::sort(names_.begin(), names_.end(),
              [](const std::string& a, const std::string& b) { return UpperCaseAscii(a) < UpperCaseAscii(b); });
    // Added after the sort so that it stays last; InitialNameIndex leaves out the last entry for
    // that reason.
    names_.push_back(EnterArrayNameEntry);
}

int32_t InsertArray::InitialNameIndex() const {
    const std::string last = UpperCaseAscii(LastArrayName);
    for (std::size_t i = 0; i + 1 < names_.size(); ++i)
        if (!last.empty() && UpperCaseAscii(names_[i]) == last) return static_cast<int32_t>(i);
    return 0;
}

// Shrinking hides cells without clearing them, so their text returns when the grid grows again.
void InsertArray::SetRows(int32_t rows) { rows_ = std::clamp(rows, 1, MaxArrayGridSize); }

void InsertArray::SetColumns(int32_t columns) { columns_ = std::clamp(columns, 1, MaxArrayGridSize); }

std::string InsertArray::Cell(int32_t row, int32_t column) const {
    if (row < 1 || column < 1 || row > rows_ || column > columns_) return {};
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void InsertArray::SetCell(int32_t row, int32_t column, const std::string& text) {
    if (row < 1 || column < 1 || row > rows_ || column > columns_) return;
    cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = text;
}

void InsertArray::LoadArray(const std::string& name) {
    for (auto& row : cells_) std::fill(row.begin(), row.end(), std::string());
    // Set before anything is looked up, so a new name or a missing module gives an empty grid of
    // ten rows and one column.
    rows_ = StartRows;
    columns_ = 1;
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const std::string wanted = UpperCaseAscii(name);
    int32_t maxRow = 0, maxColumn = 0;
    const int32_t n = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= n; ++i) {
        const TVariableRecord* v = VariableAt(m, m->UsedList[static_cast<std::size_t>(i)]);
        if (!v) continue;
        const std::size_t open = v->Name.find('[');
        const std::size_t close = v->Name.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        if (UpperCaseAscii(v->Name.substr(0, open)) != wanted) continue;
        int32_t row = 0, column = 1;
        if (!ReadIndices(v->Name.substr(open + 1, close - open - 1), row, column)) continue;
        // Elements beyond the grid's limits count neither for its size nor for its values.
        if (row < 1 || column < 1 || row > MaxArrayGridSize || column > MaxArrayGridSize) continue;
        maxRow = std::max(maxRow, row);
        maxColumn = std::max(maxColumn, column);
        // Other elements still enlarge the grid through maxRow and maxColumn, but their cells stay
        // empty.
        if (v->SolvePos == -1)
            cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = FormatNumber(v->Value, v->Format);
    }
    if (maxRow > 0) {
        rows_ = maxRow;
        columns_ = maxColumn;
    }
}

std::string InsertArray::RowHeading(int32_t row) { return "  Row " + std::to_string(row); }

std::string InsertArray::ColumnHeading(const std::string& name, int32_t column) const {
    // A name starting with '-' is not an array name (CheckName refuses it too), so the heading is
    // neutral. Otherwise column 2 of X reads "X[i,2]", or "X[i]" when there is a single column.
    if (!name.empty() && name[0] == '-') return "Column " + std::to_string(column);
    if (columns_ == 1) return name + "[i]";
    return name + "[i," + std::to_string(column) + "]";
}

// Both corners are included. No line end follows the last row, and cells outside the grid come out
// empty with their tabs kept.
std::string InsertArray::CopyText(int32_t r1, int32_t c1, int32_t r2, int32_t c2) const {
    std::string text;
    for (int32_t r = r1; r <= r2; ++r) {
        if (r > r1) text += "\r\n";
        for (int32_t c = c1; c <= c2; ++c) {
            if (c > c1) text += '\t';
            text += Cell(r, c);
        }
    }
    return text;
}

// With a 2 by 2 grid, "1 TAB 2 LF 3" pasted at row 1, column 1 fills [1,1], [1,2] and [2,1]. Cells
// are stored as they are read, so a false result leaves those before the bad one changed.
bool InsertArray::Paste(const std::string& text, int32_t row, int32_t column) {
    row = std::max(row, 1);
    const int32_t firstColumn = std::max(column, 1);
    int32_t c = firstColumn;
    std::string cell;
    // One cell ends at TAB, LF or the end of the text.
    auto put = [&]() {
        // The position is tested before the number, so text that falls outside the grid is not
        // checked and cannot fail the paste.
        if (row > rows_) return true;
        if (c > columns_) return true;  // the rest of this row is skipped
        Extended value = 0;
        const std::string trimmed = TrimmedCell(cell);
        // An empty cell passes without a number and clears the cell it lands on.
        if (!trimmed.empty() && !TryParseExtended(trimmed, value)) return false;
        SetCell(row, c, trimmed);
        return true;
    };
    // Runs one step past the text and acts as if a line end stood there, so the last cell is
    // stored like the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char ch = i < text.size() ? text[i] : '\n';
        if (ch == '\r') continue;
        if (ch != '\t' && ch != '\n') {
            cell += ch;
            continue;
        }
        // A last line end adds no empty row.
        if (!(i == text.size() && cell.empty() && c == firstColumn)) {
            if (!put()) return false;
        }
        cell.clear();
        if (ch == '\t') {
            ++c;
        } else {
            ++row;
            c = firstColumn;
            if (row > rows_) break;
        }
    }
    return true;
}

// Returns 0 for a usable name and otherwise the number of the message to show.
int32_t InsertArray::CheckName(const std::string& name) {
    if (name.empty() || name[0] == '-') return name.empty() ? ErrArrayNameInvalid : MsgEnterArrayName;
    if (name.find_first_of("[] ") != std::string::npos) return ErrArrayNameInvalid;
    const TErrorStateAside aside;
    std::string checked = name;
    CheckVariableName(checked);
    // CheckVariableName works on a copy; a name it alters is refused just like one it reports an
    // error for.
    return aside.Code() != 0 || checked != name ? ErrArrayNameInvalid : 0;
}

std::string InsertArray::ReplaceBlock(const std::string& text, const std::string& name, int32_t maxLineChars) const {
    std::vector<std::string> lines = SplitLines(text);
    std::size_t insertAt = std::string::npos;
    const auto first = std::find(lines.begin(), lines.end(), StartMarker(name));
    if (first != lines.end()) {
        // Both markers must be present, the end after the start. Otherwise nothing is removed and
        // the block goes to the end of the text.
        const auto last = std::find(first, lines.end(), EndMarker(name));
        if (last != lines.end()) {
            // Taken before the erase, which invalidates the iterators.
            insertAt = static_cast<std::size_t>(first - lines.begin());
            lines.erase(first, last + 1);
        }
    }

    std::vector<std::string> block;
    // The lower bound turns a width of zero or less into one assignment per line.
    const int32_t limit = std::clamp(maxLineChars, 1, LongestLine);
    std::string line;
    for (int32_t r = 1; r <= rows_; ++r) {
        for (int32_t c = 1; c <= columns_; ++c) {
            const std::string value = TrimmedCell(Cell(r, c));
            // Empty cells write nothing. If all are empty there is no block, and an earlier one is
            // simply removed.
            if (value.empty()) continue;
            std::string assignment = name + "[" + std::to_string(r);
            // A single column writes "X[3]=5", several write "X[3,2]=5".
            if (columns_ > 1) assignment += "," + std::to_string(c);
            assignment += "]=" + value;
            if (!line.empty() && static_cast<int32_t>(line.size()) > limit) {
                block.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += std::string(1, CharacterSets().RangeSeparator) + "  ";
            line += assignment;
        }
    }
    if (!line.empty()) {
        block.insert(block.begin(), StartMarker(name));
        block.push_back(line);
        block.push_back(EndMarker(name));
    }

    if (insertAt == std::string::npos) {
        // At the end: after the last line, which gets its line end first.
        if (!block.empty()) {
            // A text ending in a line end has an empty last line; the block takes its place, and
            // the empty line added after it ends the text with a line end again.
            if (lines.back().empty()) lines.pop_back();
            lines.insert(lines.end(), block.begin(), block.end());
            lines.push_back({});
        }
    } else {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), block.begin(), block.end());
    }
    std::string result;
    // Joins exactly as SplitLines cut, so lines outside the block come back unchanged.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result += "\r\n";
        result += lines[i];
    }
    return result;
}

void InsertArray::WriteToEquations(EquationWindowServices& editor, const std::string& name, int32_t maxLineChars) const {
    // Remembered even when the text turns out the same and nothing is written.
    LastArrayName = name;
    const std::string old = editor.Text();
    const std::string updated = ReplaceBlock(old, name, maxLineChars);
    if (updated == old) return;
    // Only the changed middle is replaced, so the rest keeps its styles and undo is one step.
    std::size_t head = 0;
    while (head < old.size() && head < updated.size() && old[head] == updated[head]) ++head;
    std::size_t tail = 0;
    // The tail may use only what the head left over. Going from "aa" to "aaa" the head is 2 and
    // the tail 0; counting the tail freely would give a negative length.
    while (tail < old.size() - head && tail < updated.size() - head &&
           old[old.size() - 1 - tail] == updated[updated.size() - 1 - tail])
        ++tail;
    editor.ReplaceRange(static_cast<int32_t>(head), static_cast<int32_t>(old.size() - head - tail),
                        updated.substr(head, updated.size() - head - tail));
}

}  // namespace qel
