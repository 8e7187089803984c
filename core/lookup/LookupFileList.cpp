/*
 * Turns table and column names into numbers and keeps the lookup files read so far in the linked
 * list LookupFiles. FindLookupFile tries the reserved table names, then the loaded files, then the
 * disk, and appends a newly read file at the end, so that adding it shifts no other position.
 * ReloadIfChanged refreshes a loaded file in place, and TLookupDateCheckRound limits how often it
 * looks at the disk. The column lookups take the file found here, or a null one for the table
 * windows.
 */
#include "core/lookup/LookupFileList.h"

#include <filesystem>
#include <unordered_map>
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/StringVariables.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/TableWindows.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"

namespace qel {

THook<std::vector<std::string>()> LookupSearchFolders{"LookupSearchFolders"};

namespace {

constexpr std::size_t FileNameMax = 255;

// Date-check rounds open now (nested ones count), and the number of the outermost.
int32_t openRounds = 0;
// Not reset when a round closes, so a file's DateCheckRound from an earlier round does not match
// the current one.
uint64_t currentRound = 0;

std::string TrimCopy(std::string text) {
    TrimText(text, static_cast<int32_t>(FileNameMax));
    return text;
}

bool HasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::string WithoutFolder(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The result is normalised as text, so "a/../t.LKT" and "t.LKT" give the same path; when no
// absolute path can be formed, the name comes back as given.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// The file on disk a name stands for; empty when none is found.
std::string LocateFile(const std::string& name) {
    const std::string here = platform::ResolveFileName(name);
    if (platform::FileExists(here)) return here;
    if (HasFolder(name) || !LookupSearchFolders) return {};
    for (const std::string& folder : LookupSearchFolders()) {
        if (folder.empty()) continue;
        const std::string candidate = platform::ResolveFileName(platform::JoinPath(folder, name));
        if (platform::FileExists(candidate)) return candidate;
    }
    return {};
}

bool ReadInto(TLookupFile& file, const std::string& path, int32_t position) {
    // Nothing below runs after a failed reading, so the old FileDate stays and a later date check
    // tries the file again.
    if (!ReadLookupFileContent(path, file)) return false;
    file.Position = position;
    file.FileName = FullPath(path).substr(0, FileNameMax);
    file.Selected = 0;
    file.Loaded = 1;
    file.Kept = LoadingFile;
    file.ZeroWords = {};
    file.FileDate = platform::GetFileDateTime(path);
    return true;
}

}  // namespace

TLookupFile* LookupFileAt(int32_t position) {
    int32_t at = 1;
    for (TLookupFile* f = LookupFiles; f; f = f->Next, ++at) {
        if (at == position) return f;
    }
    return nullptr;
}

TLookupDateCheckRound::TLookupDateCheckRound() {
    if (openRounds++ == 0) ++currentRound;
}

TLookupDateCheckRound::~TLookupDateCheckRound() { --openRounds; }

void ReloadIfChanged(TLookupFile* file) {
    if (!file) return;
    if (openRounds > 0) {
        if (file->DateCheckRound == currentRound) return;
        // Marked before the date is read, so a reload that fails is not tried again in the same
        // round.
        file->DateCheckRound = currentRound;
    }
    const double date = platform::GetFileDateTime(file->FileName);
    // A date of 0 is not taken as a change: the content already read stays in use.
    if (date == 0 || date == file->FileDate) return;
    ReadInto(*file, file->FileName, file->Position);
}

int32_t FindLookupFile(const std::string& given, TLookupFile*& file) {
    file = nullptr;
    std::string name = TrimCopy(given);
    const std::string upperGiven = UpperCaseAscii(name);
    if (upperGiven == "PARAMETRIC") return ParametricTableNumber;
    if (upperGiven == "INTEGRAL") return IntegralTableNumber;
    if (!name.empty() && name.back() == '$') {
        int32_t index = 0;
        // The variable's text replaces the name, so a variable holding "parametric" also gives -1;
        // that text is not expanded a second time, even if it ends in "$".
        GetStringVariableText(name, index, name);
        if (ErrorCode > 0) return 0;
        const std::string upperText = UpperCaseAscii(TrimCopy(name));
        if (upperText == "PARAMETRIC") return ParametricTableNumber;
        if (upperText == "INTEGRAL") return IntegralTableNumber;
    }
    // The folder is cut off first so that a dot in it is not taken for an extension:
    // "runs.v2\steam" becomes "runs.v2\steam.LKT".
    if (platform::UpperExtension(WithoutFolder(name)).empty()) name += ".LKT";
    const std::string upper = UpperCaseAscii(name);
    // The same file named with "\" or a relative folder is the loaded one too; its full
    // path is only worked out (a look at the disk) when a loaded file's names differ.
    std::string upperPath;
    bool pathKnown = false;
    auto samePath = [&](const std::string& stored) {
        if (!pathKnown) upperPath = UpperCaseAscii(FullPath(platform::ResolveFileName(name)));
        pathKnown = true;
        return stored == upperPath;
    };

    int32_t position = 0;
    TLookupFile* last = nullptr;
    for (TLookupFile* f = LookupFiles; f; f = f->Next) {
        ++position;
        last = f;
        const std::string stored = UpperCaseAscii(f->FileName);
        // A bare name matches a loaded file whatever folder it came from, and this comes before
        // any search of the disk. The tests run from cheap to dear, samePath last.
        if (UpperCaseAscii(WithoutFolder(f->FileName)) != upper && stored != upper && !samePath(stored)) continue;
        if (f->Loaded == 0) ReadInto(*f, f->FileName, position);
        else ReloadIfChanged(f);
        // A failed reload gives 0 here although the file's earlier content is still in the list.
        if (ErrorCode > 0) return 0;
        file = f;
        return position;
    }

    const std::string path = LocateFile(name);
    if (path.empty()) {
        SetMessageParam(1, name);
        SetError(ErrLookupFileNotFound);
        return 0;
    }
    auto* record = new TLookupFile;
    // The record joins the list after a successful reading, so a failed one leaves the list
    // unchanged. position counts the files passed: with two loaded, the new one becomes 3.
    if (!ReadInto(*record, path, position + 1)) {
        FreeLookupFile(record);
        return 0;
    }
    if (last) last->Next = record;
    else LookupFiles = record;
    file = record;
    return position + 1;
}

TLookupColumn* LookupColumnAt(TLookupFile* file, int32_t number) {
    if (!file || number < 1) return nullptr;
    const std::vector<TLookupColumn*>& columns = LookupColumnIndex(*file).ByNumber;
    // Column numbers start at 1 and the index at 0, so column 1 is ByNumber[0].
    return static_cast<std::size_t>(number) <= columns.size() ? columns[static_cast<std::size_t>(number) - 1] : nullptr;
}

int32_t FindLookupColumn(const std::string& name, TLookupFile* file, int32_t table) {
    if (file) {
        const TLookupColumnIndex& index = LookupColumnIndex(*file);
        if (const auto found = index.ByName.find(std::string_view(name)); found != index.ByName.end())
            return found->second;
    } else {
        const int32_t kind = table == ParametricTableNumber ? ParametricTableKind : LookupTableKind;
        TTableWindow* window = TableWindowOf(kind);
        if (!window) {
            SetError(kind == ParametricTableKind ? ErrNoParametricTable : ErrNoLookupTableWindow);
            return 0;
        }
        if (const int32_t c = FindTableColumnByName(*window, name)) return c;
    }
    SetMessageParam(1, name);
    SetError(ErrColumnNameNotFound);
    return 0;
}

Extended LookupColumnNumber(int32_t poolIndex, TLookupFile* file, int32_t table) {
    // A column given by number is the same in every table: its text is read at the
    // first call, and the calls after take the number the compile keeps.
    std::unordered_map<int32_t, TNumberedColumn>& numbered = CurrentCompile().NumberedColumns;
    const bool pooled = poolIndex >= 1 && static_cast<std::size_t>(poolIndex) <= StringPool.size();
    if (pooled) {
        const auto found = numbered.find(poolIndex);
        // The text is compared as well as the index, so a number kept for an earlier text at this
        // pool position is not used.
        if (found != numbered.end() && found->second.Text == StringPool[static_cast<std::size_t>(poolIndex) - 1])
            return found->second.Number;
    }
    // A name is looked up at every call, as it stands in the pool (no copy) unless it
    // is longer than a pooled text is read.
    std::string copy;
    const std::string* pooledText = pooled ? &StringPool[static_cast<std::size_t>(poolIndex) - 1] : nullptr;
    if (!pooledText || pooledText->size() > ShortStringMax) {
        copy = GetPooledString(poolIndex);
        pooledText = &copy;
    }
    const std::string& text = *pooledText;
    if (!text.empty() && text[0] == '#') {
        Extended value = 0;
        if (TryParseExtended(TrimCopy(text.substr(1)), value)) {
            // Kept under the pool index after a successful parse: "#3" is stored as 3 and the next
            // call returns it at the test above. The number is not checked against the table's
            // columns.
            if (pooled) numbered[poolIndex] = {StringPool[static_cast<std::size_t>(poolIndex) - 1], value};
            return value;
        }
        SetMessageParam(1, text);
        SetError(ErrEvaluationFailed);
        return BlankValue;
    }
    return FindLookupColumn(text, file, table);
}

}  // namespace qel
