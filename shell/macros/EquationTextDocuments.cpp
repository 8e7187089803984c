/*
 * Carries out the document commands on plain text files: a file's bytes are given uniform line
 * ends and put into the editor, and the editor's text is written back to a file. Open and Merge
 * both go through ReadText and change nothing until it has succeeded, so a refused file leaves the
 * text and the document's name as they were. Commands that replace the text also clear the shared
 * SolutionAvailable and EquationsCompiled flags, as results of the former text no longer apply.
 */
#include "shell/macros/EquationTextDocuments.h"

#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

// The Equations window holds at most this many characters.
constexpr std::size_t kMaxEquationText = 131072;

// Sets the text and the code of an error together; callers return false right after it.
void Composed(const std::string& text) {
    MessageText = text;
    ErrorCode = ErrComposedText;
}

}  // namespace

bool EquationTextDocuments::ReadText(const std::string& path, std::string& text) {
    const std::string resolved = platform::ResolveFileName(path);
    if (platform::UpperExtension(resolved) == ".QEL") {
        Composed("The document " + path + " cannot be read by this program yet; open an equation text file.");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!platform::FileExists(resolved) || !ReadWholeFile(resolved, bytes)) {
        SetMessageParam(1, path);
        SetError(ErrFileNotFound);
        return false;
    }
    if (bytes.size() > kMaxEquationText) {
        Composed("The file " + path + " is larger than the Equations window holds.");
        return false;
    }
    text.clear();
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is because the CR is already the last
    // character of text.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        // Lines end in CR LF in the Equations text, whatever the file used.
        if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
        text += c;
    }
    return true;
}

bool EquationTextDocuments::Open(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) return false;
    ClearCompiledCode();
    editor_.SetText(text);
    documentFile_ = platform::ResolveFileName(path);
    SolutionAvailable = 0;
    EquationsCompiled = 0;
    DocumentSaved = 1;
    return true;
}

bool EquationTextDocuments::Save(const std::string& path) {
    const std::string text = editor_.Text();
    const std::string resolved = platform::ResolveFileName(path);
    if (platform::UpperExtension(resolved) == ".QEL") {
        Composed("Documents (" + path + ") cannot be written by this program yet; save to an equation text file.");
        return false;
    }
    // A nonzero code means the write failed; the name and the saved flag change only after a
    // success.
    if (const int code = WriteFileAtomically(resolved, std::vector<uint8_t>(text.begin(), text.end()))) {
        Composed("The file " + path + " cannot be written (I/O error " + std::to_string(code) + ").");
        return false;
    }
    documentFile_ = resolved;
    DocumentSaved = 1;
    return true;
}

bool EquationTextDocuments::Merge(const std::string& path, int32_t position) {
    std::string text;
    if (!ReadText(path, text)) return false;
    std::string all = editor_.Text();
    // With the text "abcd", position 2 gives "ab", the file's text, then "cd"; position 4 appends,
    // and one outside 0 to 4 inserts at the start.
    if (position < 0 || static_cast<std::size_t>(position) > all.size()) position = 0;
    all.insert(static_cast<std::size_t>(position), text);
    // Tested on the copy, so a merge that is too large leaves the editor untouched.
    if (all.size() > kMaxEquationText) {
        Composed("The Equations window cannot hold the text of " + path + " as well.");
        return false;
    }
    editor_.SetText(all);
    EquationsCompiled = 0;
    SolutionAvailable = 0;
    DocumentSaved = 0;
    return true;
}

bool EquationTextDocuments::New() {
    ClearCompiledCode();
    editor_.SetText("");
    documentFile_.clear();
    SolutionAvailable = 0;
    EquationsCompiled = 0;
    DocumentSaved = 1;
    return true;
}

}  // namespace qel
