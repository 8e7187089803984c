// The files that hold the user's work while the program runs: the model's own file,
// the files its $INCLUDEs read, the macro that is running and that macro's log. No
// export, table, lookup file, solution or printout is written over one of them, by
// whatever name it is reached (a link, another path to the same file); the user is
// told instead. A document save may still write the model's own file.
#pragma once
#include <optional>
#include <string>
#include "core/errors/Fault.h"

namespace qel {

enum class TKeptFileKind { Model, Included, Macro, MacroLog };

// Keeps a file for its lifetime (the macro that runs, its log).
class TKeptFile {
public:
    TKeptFile(const std::string& path, TKeptFileKind kind);
    ~TKeptFile();
    TKeptFile(const TKeptFile&) = delete;
    TKeptFile& operator=(const TKeptFile&) = delete;

private:
    std::size_t id_;
};

// The model's own file (empty: untitled), as the document or the command line names it.
void SetKeptModelFile(const std::string& path);
// A file a $INCLUDE of the model read; kept until the next compile forgets them.
void KeepIncludedFile(const std::string& path);
void ForgetIncludedFiles();

// The kind of kept file that path reaches; none for any other file (or none there).
std::optional<TKeptFileKind> KeptFileAt(const std::string& path);

// For a writer about to write path (named name by the user): the fault that says which
// file it is when path reaches a kept file; a document save (documentSave) may write
// the model's own file.
std::optional<TFault> KeptFileFault(const std::string& path, const std::string& name, bool documentSave = false);
// For a writer of text (a solution, a table, a lookup file): the same, and a fault too
// for an existing document, library or macro of the program (.QEL, .XPT, .LIB, .VUV),
// which text written over it would destroy.
std::optional<TFault> TextOverWorkFault(const std::string& path, const std::string& name);

}  // namespace qel
