#include "tables/ArraysTable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"
#include "tables/TableWindowShow.h"

namespace qel {
namespace {

constexpr std::size_t NameMax = 30;
// Sort key of an array that the previous table did not show: such arrays follow the
// others, ordered by name.
constexpr int32_t NewArrayKey = 9999;

struct TArraysColumnEntry {
    std::string Name;
    std::string Units;
    int32_t SortKey = 0;
    int32_t ColorIndex = 0;
    TNumberFormat Format{};
};

// The first index of an element: the one the variable keeps once it is known, else
// the integer before the first "," or "]" of its name.
int32_t FirstArrayIndex(const TVariableRecord& v) {
    if (v.ArrayIndex != ArrayIndexUnknown) return v.ArrayIndex;
    const std::size_t open = v.Name.find('[');
    const std::size_t end = v.Name.find_first_of(",]", open + 1);
    int32_t index = 0;
    bool ok = false;
    ParseIntegerText(v.Name.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1), index, ok);
    return ok ? std::clamp(index, -32765, 32767) : 0;
}

// A column's name without its units, up to and including its "]".
std::string ColumnKey(const std::string& title) {
    const std::string name = title.substr(0, title.find('\r'));
    const std::size_t close = name.find(']');
    return UpperCaseAscii(close == std::string::npos ? name : name.substr(0, close + 1));
}

// The previous table's columns by their key: the position (1-based) of the first
// column of each.
std::unordered_map<std::string, int32_t> OldColumnPositions(const TTableForm& old) {
    std::unordered_map<std::string, int32_t> positions;
    for (std::size_t i = 0; i < old.Columns.size(); ++i)
        positions.emplace(ColumnKey(old.Columns[i].Name), static_cast<int32_t>(i) + 1);
    return positions;
}

}  // namespace

std::string ArraysColumnName(const std::string& name) {
    const std::size_t open = name.find('[');
    if (open == std::string::npos) return {};
    const std::size_t end = name.find_first_of(",]", open + 1);
    if (end == std::string::npos) return {};
    return CutCopy(name.substr(0, open + 1) + "i" + name.substr(end), NameMax);
}

void MakeArraysTable(uint8_t show) {
    TModuleRecord* m = MainModule;
    if (!m) return;
    // Whatever the table becomes (or when it goes), the plots drawn from it look again.
    struct TChangedAtEnd {
        ~TChangedAtEnd() { RaiseModelEvent(ModelEvent::TableCellsChanged, ArraysTableKind); }
    } changedAtEnd;
    const TTableForm* old = TableFormOf(ArraysTableKind);
    int32_t lowest = 32766, highest = -32766;
    std::vector<TArraysColumnEntry> entries;
    // Each array's entry by its upper-case column name, and the previous table's
    // columns by theirs: one look-up an element, whatever the number of arrays.
    std::unordered_map<std::string, std::size_t> entryOf;
    const std::unordered_map<std::string, int32_t> oldPositions =
        old ? OldColumnPositions(*old) : std::unordered_map<std::string, int32_t>{};
    struct TElement {
        const TVariableRecord* variable;
        int32_t index;
        std::size_t entry;
    };
    std::vector<TElement> elements;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const TVariableRecord* v = VariableAt(*m, m->UsedList[static_cast<std::size_t>(i)]);
        // Names beginning with "@" are the program's own.
        if (!v || v->Name.empty() || v->Name[0] == '@' || v->Listed <= 0) continue;
        const std::string column = ArraysColumnName(v->Name);
        if (column.empty()) continue;
        const int32_t index = FirstArrayIndex(*v);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
        const auto [found, added] = entryOf.try_emplace(UpperCaseAscii(column), entries.size());
        if (added) {
            TArraysColumnEntry e;
            e.Name = column;
            e.Units = v->Units;
            e.SortKey = static_cast<int32_t>(entries.size()) + 1;
            e.Format = v->Format;
            if (old) {
                const auto before = oldPositions.find(ColumnKey(column));
                e.SortKey = before != oldPositions.end() ? before->second : NewArrayKey;
                if (before != oldPositions.end()) {
                    const TTableColumn& c = old->Columns[static_cast<std::size_t>(before->second) - 1];
                    e.Format = c.Format;
                    e.ColorIndex = c.ColorIndex;
                }
            }
            if (column.find("$[") != std::string::npos) e.Format.Kind = FormatString;
            entries.push_back(std::move(e));
        } else if (TArraysColumnEntry& entry = entries[found->second]; entry.Units.empty()) {
            // The column shows the units of the array, whichever element carries them.
            entry.Units = v->Units;
        }
        elements.push_back({v, index, found->second});
    }

    FreeTableForm(ArraysTableKind);
    if (entries.empty()) return;
    // The user's order first; arrays that came since follow by name.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TArraysColumnEntry &x = entries[a], &y = entries[b];
        if (x.SortKey > 9900 && y.SortKey > 9900) return x.Name < y.Name;
        return x.SortKey < y.SortKey;
    });
    std::vector<int32_t> columnOf(entries.size());
    for (std::size_t d = 0; d < order.size(); ++d) columnOf[order[d]] = static_cast<int32_t>(d) + 1;

    TableRows[ArraysTableKind] = highest - lowest + 1;
    TableCols[ArraysTableKind] = static_cast<int32_t>(entries.size());
    TTableForm* table = KeepTableForm(TTableForm::Create(ArraysTableKind));
    if (!table) return;
    table->ArraysFirstRow = lowest;
    for (std::size_t d = 0; d < order.size(); ++d) {
        const TArraysColumnEntry& e = entries[order[d]];
        TTableColumn& c = table->Columns[d];
        c.Name = e.Units.empty() ? e.Name : CutCopy(e.Name + "\r[" + e.Units + "]", NameMax);
        c.VarIndex = c.Number = static_cast<int32_t>(d) + 1;
        c.ColorIndex = e.ColorIndex;
        c.Format = e.Format;
        c.IsString = e.Format.Kind == FormatString ? 1 : 0;
    }
    for (const TElement& element : elements)
        table->SetmyCell(ArraysTableKind, element.index - lowest + 1, columnOf[element.entry],
                         element.variable->Value, 0);
    // Every solve makes the table again: the document does not count as changed.
    table->Repaint();
    // The window comes up by itself only with the preference; otherwise it waits,
    // hidden, for the Windows menu.
    if (show && Preferences.UseArraysWindow) ShowTableWindow(ArraysTableKind);
}

}  // namespace qel
