#include "solver/ExportFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/KeptFiles.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/Directives.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

// Values are written in exponential form with this many decimals.
constexpr TNumberFormat kExportFormat{FormatExponential, 8};
// The value of a variable that the equations do not use.
constexpr Extended kUnusedValue = -999;
// The header's digit count is one character, which the lookup reader expects.
constexpr int16_t kMaxHeaderDigits = 9;
// A header line holds at most this many characters (longer ones are cut).
constexpr std::size_t kHeaderLineMax = 30;

std::string Trimmed(std::string s) {
    TrimText(s, static_cast<int32_t>(s.size()));
    return s;
}

// Each element of an item, empty items left out: the elements of an array range, or
// the item itself.
void ForEachElement(const std::vector<std::string>& items, const std::function<void(const std::string&)>& write) {
    for (const std::string& item : items) {
        if (item.empty()) continue;
        if (item.find("..") != std::string::npos) ExpandArrayRange(item, write);
        else write(item);
    }
}

// The main program's variable of a name; ErrExportVariable when there is none.
TVariableRecord* ExportVariable(const std::string& name) {
    const int32_t index = FindVariableIn(MainModule, name);
    TVariableRecord* v = index > 0 ? VariableAt(MainModule, index) : nullptr;
    if (!v) {
        SetMessageParam(1, name);
        SetError(ErrExportVariable);
    }
    return v;
}

char FormatLetter(uint8_t kind) {
    if (kind == FormatExponential) return 'E';
    if (kind == FormatFixed) return 'F';
    return 'A';
}

// "E8 NAME [units]": the variable's display format, the name as the directive writes
// it and its units, cut to the 30 characters a lookup file's header line holds.
std::string HeaderLine(const std::string& name, const TVariableRecord& v) {
    const int16_t digits = std::clamp<int16_t>(v.Format.Digits, 0, kMaxHeaderDigits);
    std::string line = std::string(1, FormatLetter(v.Format.Kind)) + std::to_string(digits) + " " + name;
    if (!v.Units.empty()) line += " [" + v.Units + "]";
    return CutCopy(line, kHeaderLineMax);
}

// The file the item names: a quoted name, a string variable's value (an item ending in
// "$"), or the item itself; empty when no string variable of that name holds one.
std::string ExportFileName(const std::string& item) {
    if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') return item.substr(1, item.size() - 2);
    if (item.empty() || item.front() == '\'' || item.back() != '$') return item;
    const int32_t index = FindVariableIn(MainModule, item);
    const TVariableRecord* v = index > 0 ? VariableAt(MainModule, index) : nullptr;
    const Extended pooled = v ? RoundToWhole(v->Value) : 0;
    if (!v || !(pooled >= 1 && pooled <= static_cast<Extended>(StringPool.size()))) return {};
    return Trimmed(GetPooledString(static_cast<int32_t>(pooled)));
}

// A file that cannot be written is an error that names it: the results the user asked
// for are not there.
void ReportWriteFailure(int32_t code, const std::string& name) {
    const std::string text = IOErrorText(code, name);
    MessageText = CutCopy(text + "  " + name);
    ErrorCode = ErrComposedText;
}

// One directive; false when the export must end here.
bool WriteExportDirective(const std::string& directive, int32_t run) {
    std::string text = Trimmed(directive);
    bool append = false;
    if (text.size() >= 2 && text[0] == '/' && (text[1] == 'A' || text[1] == 'a')) {
        append = true;
        text = Trimmed(text.substr(2));
    }
    const std::size_t fileEnd = FindItemEnd(text);
    const std::string fileItem = Trimmed(text.substr(0, fileEnd));
    const std::vector<std::string> items =
        SplitListItems(fileEnd < text.size() ? Trimmed(text.substr(fileEnd + 1)) : std::string());

    const std::string name = ExportFileName(fileItem);
    if (name.empty()) {
        SetMessageParam(1, fileItem);
        SetError(ErrExportFileName);
        return false;
    }
    const std::string extension = platform::UpperExtension(name);
    if (extension != ".CSV" && extension != ".TXT") {
        SetError(ErrExportExtension);
        return false;
    }
    const bool textFile = extension == ".TXT";
    // The file of exactly that name: never one whose name differs in letter case.
    const std::string path = platform::WriteFileName(name);
    // The model's own text, a file it includes, a running macro or its log stay as they are.
    if (!RaiseIfFault(KeptFileFault(path, name))) return false;
    // The runs of a table after the first add to the file that the first run began.
    const bool addToEnd = (append || (run > 0 && run > FirstRun)) && platform::FileExists(path);

    std::string content;
    if (textFile && !addToEnd) {
        std::vector<std::string> headers;
        ForEachElement(items, [&](const std::string& element) {
            if (const TVariableRecord* v = ExportVariable(element)) headers.push_back(HeaderLine(element, *v));
        });
        if (!headers.empty()) {
            content += "-1 " + std::to_string(-static_cast<int64_t>(headers.size())) + "\r\n";
            for (const std::string& h : headers) content += h + "\r\n";
        }
    }
    // Tabs in a .TXT file, which the lookup reader takes; a .CSV file keeps the list
    // separator that spreadsheets of this locale expect.
    const char separator = textFile ? '\t' : ListSeparator;
    bool first = true;
    ForEachElement(items, [&](const std::string& element) {
        const TVariableRecord* v = ExportVariable(element);
        if (!v) return;
        if (!first) content += separator;
        first = false;
        content += FormatNumberStrict(v->SolvePos != 0 ? v->Value : kUnusedValue, kExportFormat);
    });
    content += "\r\n";

    const std::vector<uint8_t> bytes(content.begin(), content.end());
    // The file is read back as a lookup file: a line that would take it past the
    // reader's limit is refused, not written to a file nothing can open.
    const int32_t code = addToEnd ? AppendToFileSafely(path, bytes, MaxFileReadBytes) : WriteFileAtomically(path, bytes);
    if (code != 0) {
        ReportWriteFailure(code, name);
        return false;
    }
    return true;
}

}  // namespace

std::size_t FindItemEnd(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (depth <= 0 && (c == ListSeparator || c == ' ')) return i;
    }
    return text.size();
}

std::vector<std::string> SplitListItems(std::string text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t end = FindItemEnd(text);
        items.push_back(Trimmed(text.substr(0, end)));
        text = end < text.size() ? text.substr(end + 1) : std::string();
    }
    return items;
}

bool ExportPending() { return !ExportDirectives.empty(); }

void WriteExportFiles(int32_t run) {
    if (!MainModule) return;
    for (const std::string& directive : ExportDirectives)
        if (!WriteExportDirective(directive, run)) return;
}

}  // namespace qel
