#include "tables/LookupTableFiles.h"

#include <cstdio>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/TableSection.h"
#include "core/model/LookupFiles.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"

namespace qel {
namespace {

// Enough digits for an extended value to read back as the same value.
std::string ExactText(Extended v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", v);
    return buffer;
}

char FormatLetter(uint8_t kind) {
    switch (kind) {
    case FormatFixed: return 'F';
    case FormatExponential: return 'E';
    default: return 'A';
    }
}

void ReportWriteFailure(int code, const std::string& path) {
    SetMessageParam(1, std::to_string(code));
    SetMessageParam(2, path);
    SetError(ErrFileRead);
}

// One cell as the text forms write it: a string in double quotes, a number exactly.
std::string CellText(const TTableColumn& c, Extended v) {
    if (c.Format.Kind == FormatString)
        return "\"" + (v == BlankValue ? std::string() : GetPooledString(static_cast<int32_t>(v))) + "\"";
    return ExactText(v);
}

}  // namespace

std::string LookupTableCsv(const TTableForm& table) {
    const int32_t rows = std::max(TableRows[LookupTableKind], 0);
    std::string text;
    for (int32_t r = 1; r <= rows; ++r) {
        for (const TTableColumn& c : table.Columns) text += CellText(c, c.Values[static_cast<std::size_t>(r)]) + ListSeparator;
        text += "\r\n";
    }
    return text;
}

std::string LookupTableText(const TTableForm& table) {
    const int32_t rows = std::max(TableRows[LookupTableKind], 0);
    const auto cols = static_cast<int32_t>(table.Columns.size());
    std::string text = std::to_string(rows) + " " + std::to_string(-cols) + "\r\n";
    for (const TTableColumn& c : table.Columns) {
        std::string name, units;
        table.HeaderInfo(c.Number, name, units);
        const int digits = std::clamp<int>(c.Format.Digits, 0, 9);
        text += std::string(1, FormatLetter(c.Format.Kind)) + std::to_string(digits) + " " + name;
        if (!units.empty()) text += " [" + units + "]";
        text += "\r\n";
    }
    for (int32_t r = 1; r <= rows; ++r) {
        for (const TTableColumn& c : table.Columns) {
            const Extended v = c.Values[static_cast<std::size_t>(r)];
            if (c.Number > 1) text += '\t';
            text += CellText(c, v);
        }
        text += "\r\n";
    }
    return text;
}

bool SaveLookupTable(const TTableForm& table, const std::string& path) {
    std::vector<uint8_t> bytes;
    const LookupFileForm form = LookupFormOf(path);
    if (form == LookupFileForm::Binary) {
        bytes = EncodeLookupTableFile(table.MakeSection());
    } else {
        const std::string text = form == LookupFileForm::Csv ? LookupTableCsv(table) : LookupTableText(table);
        bytes.assign(text.begin(), text.end());
    }
    const std::string target = platform::ResolveFileName(path);
    if (const int code = WriteFileAtomically(target, bytes)) {
        ReportWriteFailure(code, path);
        return false;
    }
    return true;
}

std::unique_ptr<TTableForm> OpenLookupTable(const std::string& path) {
    const std::string resolved = platform::ResolveFileName(path);
    TLookupFile file;
    if (!ReadLookupFileContent(resolved, file)) return nullptr;
    TTableSection section;
    section.WindowKind = LookupWindowKind;
    section.Rows = file.Rows;
    for (TLookupColumn* c = file.Columns; c; c = c->Next) {
        TSectionColumn s;
        s.Name = c->Units.empty() ? c->Name : c->Name + "\r" + c->Units;
        s.Values = c->Values;
        s.Entered.assign(s.Values.size(), 1);
        s.Format = c->Format;
        s.IsString = c->IsString != 0;
        section.Columns.push_back(std::move(s));
    }
    FreeLookupColumns(&file);
    std::unique_ptr<TTableForm> table = TTableForm::CreateFromSection(section);
    if (!table) return nullptr;
    LookupFileName = path;
    table->LookupFile = UpperCaseAscii(path);
    return table;
}

void SaveLookupTableAfterSolve() {
    if (TTableForm* table = TableFormOf(LookupTableKind)) SaveLookupTable(*table, LookupFileName);
}

}  // namespace qel
