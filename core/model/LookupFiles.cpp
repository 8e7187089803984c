/*
 * Frees lookup file records with their columns, and builds for each file an index that finds
 * columns by number, or by name without regard to ASCII case. The index holds pointers into the
 * column list, so FreeLookupColumns drops both together.
 */
#include "core/model/LookupFiles.h"

#include "core/text/TextCase.h"

namespace qel {

TLookupFile* LookupFiles = nullptr;
std::string LookupFileName;

void FreeLookupColumns(TLookupFile* file) {
    if (!file) return;
    TLookupColumn* column = file->Columns;
    while (column) {
        TLookupColumn* next = column->Next;
        delete column;
        column = next;
    }
    file->Columns = nullptr;
    file->ColumnIndex = {};
}

std::size_t TAsciiCapitalsHash::operator()(std::string_view text) const {
    // FNV-1a over the capitals.
    std::size_t h = 14695981039346656037ull;
    // Hashing capitals gives names that differ only in ASCII case the same hash, which the map
    // needs because TAsciiCapitalsEqual calls them equal.
    for (const char c : text) h = (h ^ static_cast<unsigned char>(AsciiUpper(c))) * 1099511628211ull;
    return h;
}

bool TAsciiCapitalsEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

const TLookupColumnIndex& LookupColumnIndex(TLookupFile& file) {
    TLookupColumnIndex& index = file.ColumnIndex;
    // Staleness is judged by the list head alone, so code that changes the list behind an
    // unchanged head must clear ColumnIndex itself.
    if (index.Head == file.Columns && (file.Columns || index.ByNumber.empty())) return index;
    index = {};
    index.Head = file.Columns;
    for (TLookupColumn* c = file.Columns; c; c = c->Next) {
        if (c->Number >= 1) {
            const auto at = static_cast<std::size_t>(c->Number);
            // If column 3 comes first, the table grows to three entries with 1 and 2 null. The
            // first column with a number wins, as try_emplace lets the first of a name win.
            if (index.ByNumber.size() < at) index.ByNumber.resize(at, nullptr);
            if (!index.ByNumber[at - 1]) index.ByNumber[at - 1] = c;
        }
        index.ByName.try_emplace(c->Name, c->Number);
    }
    return index;
}

void FreeLookupFile(TLookupFile* file) {
    if (!file) return;
    FreeLookupColumns(file);
    delete file;
}

}  // namespace qel
