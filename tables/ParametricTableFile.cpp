/*
 * Turns a Parametric table into the bytes of a stored-table file and back. The encoder and decoder
 * work only on bytes in memory; StoreTable and RetrieveParametricTable add the file access, the
 * messages and the question to the user. Decoding checks the columns against the main program's
 * variables, so the model must be there first. The window's place travels apart from the table,
 * because PlaceTableWindow can apply it only once the table has a view.
 */
#include "tables/ParametricTableFile.h"

#include <algorithm>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"
#include "tables/LookupTableFiles.h"
#include "tables/TableFileLimits.h"

namespace qel {

std::string ParametricTableFile;

namespace {

constexpr std::size_t VersionChars = 15;
constexpr std::size_t DocumentNameChars = 255;
constexpr std::size_t TrailingZeroWords = 10;

// Both kinds of slash count: "C:\work\pump.txt" gives "pump.txt", a bare name comes back whole,
// and a path ending in a slash gives an empty name.
std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const TVariableRecord* MainVariable(int32_t index) {
    return MainModule && index >= 1 ? VariableAt(MainModule, index) : nullptr;
}

TFault Damaged() { return TFault(ErrLookupFileRead); }

}  // namespace

// The fields carry no tags, so their order and lengths must match what DecodeParametricTableFile
// reads.
std::vector<uint8_t> EncodeParametricTableFile(const TTableForm& table, const std::string& documentFile,
                                               const TTableWindowRect& rect) {
    ByteWriter out;
    out.ShortString(VersionString, VersionChars);
    out.ShortString(UpperCaseAscii(FileNamePart(documentFile)), DocumentNameChars);
    for (const int32_t v : {rect.Top, rect.Left, rect.Width, rect.Height}) out.I32(v);
    WriteTableSection(out, table.MakeSection());
    out.Zeros(TrailingZeroWords * sizeof(int32_t));
    return out.Data();
}

std::optional<TFault> DecodeParametricTableFile(const std::vector<uint8_t>& bytes, TStoredTable& stored) {
    ByteReader in(bytes);
    TStoredTable read;
    read.Version = in.ShortString(VersionChars);
    if (in.Failed()) return Damaged();
    // Trimming works on a copy, so Version keeps the text as it was read.
    std::string number = read.Version;
    TrimText(number, static_cast<int32_t>(VersionChars));
    Extended version = 0;
    int32_t errorPos = 0;
    ParseExtended(number, version, errorPos);
    if (errorPos != 0) return TFault(ErrUnexpectedIO, {std::to_string(errorPos)});
    read.VersionNumber = static_cast<double>(version);
    read.DocumentName = in.ShortString(DocumentNameChars);
    read.Rect.Top = in.I32();
    read.Rect.Left = in.I32();
    read.Rect.Width = in.I32();
    read.Rect.Height = in.I32();
    // One check covers the document name and all four window numbers.
    if (in.Failed()) return Damaged();
    // Tells the section reader which columns hold strings. An unknown variable counts as numeric
    // here and is refused by the loop further down.
    const auto isString = [](int32_t var) {
        const TVariableRecord* v = MainVariable(var);
        return v && v->IsString;
    };
    if (!ReadTableSection(in, ParametricWindowKind, read.VersionNumber, read.Section, isString)) return Damaged();
    // A table of no run or no column, or a column of no variable the model has, is no
    // table of this model.
    if (read.Section.Rows < 1 || read.Section.Columns.empty()) return Damaged();
    for (const int16_t var : read.Section.ParametricVars)
        if (!MainVariable(var)) return Damaged();
    // The only assignment to stored: any fault above returns with the caller's data untouched.
    stored = std::move(read);
    return std::nullopt;
}

bool StoreTable(const TTableForm& table, const std::string& path, const std::string& documentFile) {
    // Checked before the file is touched, so a table that cannot be stored leaves an existing file
    // as it is.
    if (!RaiseIfFault(StoredSectionFault(table))) return false;
    const TTableWindowRect rect = TableWindowRect(table);
    // Any code other than 0 is a failure; the message names the path as the caller gave it, not
    // the converted one.
    if (const int code = WriteFileAtomically(platform::WriteFileName(path), EncodeParametricTableFile(table, documentFile, rect))) {
        SetFileWriteError(path, code);
        return false;
    }
    return true;
}

std::unique_ptr<TTableForm> RetrieveParametricTable(const std::string& path, const std::string& documentFile,
                                                    TTableWindowRect& rect) {
    std::vector<uint8_t> bytes;
    const std::string resolved = platform::ResolveFileName(path);
    if (const TFileRead read = ReadFileWithLimit(resolved, bytes); read != TFileRead::Read) {
        // A path that is not a regular file is reported like a missing one; other failures become
        // I/O errors.
        if (read == TFileRead::Missing || read == TFileRead::NotRegular) {
            SetMessageParam(1, path);
            SetError(ErrFileNotFound);
        } else {
            SetIOError(read == TFileRead::TooLarge ? IoFileTooLarge : 5, path);
        }
        return nullptr;
    }
    TStoredTable stored;
    if (!RaiseIfFault(DecodeParametricTableFile(bytes, stored))) return nullptr;
    // The question comes up only when the names differ, ignoring case and folder, so a document
    // moved elsewhere opens its table unasked. Any answer but 6 (Yes) gives up.
    if (UpperCaseAscii(stored.DocumentName) != UpperCaseAscii(FileNamePart(documentFile)) &&
        ShowMessageDialog(LoadMessageText(MsgTableFromOtherDocument), mkWarningYesNo, true) != 6) {
        // With nullptr, an ErrorCode of 0 tells the caller that the user declined and nothing
        // failed.
        ErrorCode = 0;
        return nullptr;
    }
    // The table is created last, after the checks and the question, so the returns above leave the
    // open one in place.
    std::unique_ptr<TTableForm> table = TTableForm::CreateFromSection(stored.Section);
    if (!table) return nullptr;
    // Set only on success; on every earlier return the caller's rect keeps its old value.
    rect = stored.Rect;
    return table;
}

TTableWindowRect TableWindowRect(const TTableForm& table) {
    return table.View ? table.View->WindowRect() : TTableWindowRect{};
}

void PlaceTableWindow(TTableForm& table, const TTableWindowRect& rect) {
    if (table.View) table.View->PlaceWindow(rect);
}

}  // namespace qel
