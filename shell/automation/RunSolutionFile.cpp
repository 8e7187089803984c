#include "shell/automation/RunSolutionFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/text/DisplayNames.h"
#include "core/text/StringPool.h"
#include "platform/FileMarks.h"
#include "platform/FileNames.h"
#include "shell/automation/AutomationCommands.h"

namespace qel {

namespace {

// A file larger than this was never a solution RUN wrote: it is not read to tell.
constexpr std::uintmax_t LargestSolutionFile = 16u << 20;
// Names tried after the first: name_solution.TXT, then 2 to this.
constexpr int LastSolutionNumber = 9;

// One line of FullResultsText, without its line end.
bool IsResultLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    const std::string name = line.substr(0, equals);
    if (name.back() == ' ' || name.find_first_of("{}\"'") != std::string::npos) return false;
    std::string value = line.substr(equals + 1);
    // Units: a blank and the units in brackets at the end.
    if (const std::size_t units = value.rfind(" ["); units != std::string::npos && value.back() == ']')
        value.resize(units);
    if (name.back() == '$') return true;
    if (value.empty() || value.front() == ' ') return false;
    char* end = nullptr;
    std::strtold(value.c_str(), &end);
    return end && *end == '\0';
}

// The mark RUN leaves on the file it wrote: the size and a hash of the bytes, so that
// a file changed since (by the user, or replaced) no longer carries RUN's mark.
const char* const SolutionMark = "run-solution";

std::string MarkOf(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%zu:%016llx", text.size(), static_cast<unsigned long long>(hash));
    return buffer;
}

// The names of the lines of a solution text, in order.
std::vector<std::string> ResultNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        names.push_back(line.substr(0, line.find('=')));
        at = end + 2;
    }
    return names;
}

TSolutionFile WhoseFile(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& solution) {
    const std::string mark = IsRunSolutionText(bytes) ? platform::FileMark(path, SolutionMark) : std::string();
    // Asked only when it matters: the probe makes a scratch file in the folder.
    const auto keepsMarks = [&path] { return platform::FolderKeepsMarks(std::filesystem::path(path).parent_path().string()); };
    return JudgeSolutionFile(bytes, mark, keepsMarks, solution);
}

// Why the file in the place of path is the user's, in words (%%3 of the note) with the
// file in taken; empty when RUN may write there (nothing is there, or a solution RUN
// wrote for this model).
std::string UsersFileThere(const std::string& path, const std::string& solution, std::string& taken) {
    taken = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        const std::vector<std::string> variants = platform::CaseVariants(path);
        if (variants.empty()) return {};
        taken = variants.front();
        return "has the letters of " + path + " in another case";
    }
    // Written through, a link would replace the file it points to.
    if (S_ISLNK(info.st_mode)) return "is a link to another file (RUN never writes through one)";
    std::vector<uint8_t> bytes;
    TSolutionFile whose = TSolutionFile::Users;
    if (S_ISREG(info.st_mode) && ReadFileWithLimit(path, bytes, LargestSolutionFile) == TFileRead::Read)
        whose = WhoseFile(path, bytes, solution);
    if (whose == TSolutionFile::Runs) return {};
    if (whose == TSolutionFile::Unmarked)
        return "is not a solution RUN wrote (it lacks RUN's mark for its bytes: it was changed since, or another program "
               "wrote it)";
    return "is not a solution RUN wrote for this model (it may be the model's own text or a file of yours)";
}

}  // namespace

TSolutionFile JudgeSolutionFile(const std::vector<uint8_t>& bytes, const std::string& mark,
                                const std::function<bool()>& folderKeepsMarks, const std::string& solution) {
    const std::string text(bytes.begin(), bytes.end());
    if (text.empty() || !IsRunSolutionText(bytes)) return TSolutionFile::Users;
    if (!mark.empty()) return mark == MarkOf(text) ? TSolutionFile::Runs : TSolutionFile::Unmarked;
    // Where marks are kept, RUN's file carries one: a sed -i or a printf leaves none.
    if (folderKeepsMarks()) return TSolutionFile::Unmarked;
    return ResultNames(text) == ResultNames(solution) ? TSolutionFile::Runs : TSolutionFile::Users;
}

std::string FullResultsText() {
    std::string text;
    const TModuleRecord* m = MainModule;
    if (!m) return text;
    const int32_t count = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t index = m->UsedList[static_cast<std::size_t>(i)];
        if (index < 1 || static_cast<std::size_t>(index) >= m->Variables.size()) continue;
        const TVariableRecord* v = m->Variables[static_cast<std::size_t>(index)];
        if (!v || std::abs(v->Listed) % 10 == 0) continue;
        std::string name;
        FormatModuleVariableName(v->Name, name);
        std::string value;
        if (v->IsString) {
            value = GetPooledString(static_cast<int32_t>(std::lround(static_cast<double>(v->Value))));
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17Lg", static_cast<long double>(v->Value));
            value = buffer;
        }
        text += name + "=" + value;
        if (!v->Units.empty() && !v->IsString) text += " [" + v->Units + "]";
        text += "\r\n";
    }
    return text;
}

bool IsRunSolutionText(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos || !IsResultLine(text.substr(at, end - at))) return false;
        at = end + 2;
    }
    return true;
}

std::string ChooseSolutionFile(const std::string& document, const std::string& solution, std::string& note) {
    note.clear();
    const std::string first = platform::WriteFileName(SolutionTextFile(document));
    std::string taken;
    const std::string why = UsersFileThere(first, solution, taken);
    if (why.empty()) return first;
    const std::string stem = first.substr(0, first.size() - 4);
    for (int n = 1; n <= LastSolutionNumber; ++n) {
        const std::string candidate = stem + "_solution" + (n == 1 ? std::string() : std::to_string(n)) + ".TXT";
        std::string ignored;
        if (!UsersFileThere(candidate, solution, ignored).empty()) continue;
        SetMessageParam(1, candidate);
        SetMessageParam(2, taken);
        SetMessageParam(3, why);
        note = LoadMessageText(MsgSolutionFileElsewhere);
        return candidate;
    }
    SetMessageParam(1, first);
    note = LoadMessageText(ErrSolutionFileTaken);
    return {};
}

void MarkSolutionFile(const std::string& file, const std::string& solution) {
    platform::SetFileMark(file, SolutionMark, MarkOf(solution));
}

}  // namespace qel
