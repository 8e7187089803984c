// What macro commands need of the program around them. The headless program and the
// desktop each give one; the document commands go through MacroDocuments, which the
// document code fills, so the interpreter itself reads and writes no document.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ShellServices.h"
#include "shell/CalculateCommands.h"
#include "tables/TableForm.h"

namespace qel {

// The document commands: each returns false with ErrorCode set when it failed.
class MacroDocuments {
public:
    virtual ~MacroDocuments() = default;
    // Opens the document as the current one (the file exists).
    virtual bool Open(const std::string& path) = 0;
    virtual bool Save(const std::string& path) = 0;
    // Merges the document into the Equations text at a character position.
    virtual bool Merge(const std::string& path, int32_t position) = 0;
    // File New: an empty untitled document.
    virtual bool New() = 0;
    // Loads a library file (the file exists); the Equations text stays as it is.
    virtual bool LoadLibrary(const std::string& path) = 0;
    // The current document's path; empty while it is untitled.
    virtual std::string DocumentFile() = 0;
    // What the last command that succeeded had to say all the same (a warning it
    // would have shown): each text goes to the macro log as a problem.
    virtual std::vector<std::string> TakeProblems() { return {}; }
    // What the last command did beyond its own work (the changed document kept in its
    // auto-save before NEW or OPEN): each text goes to the macro log as a plain line.
    virtual std::vector<std::string> TakeNotes() { return {}; }
};

class MacroHost {
public:
    explicit MacroHost(EquationWindowServices& editor) : editor_(editor) {}
    virtual ~MacroHost() = default;
    MacroHost(const MacroHost&) = delete;
    MacroHost& operator=(const MacroHost&) = delete;

    EquationWindowServices& Editor() { return editor_; }
    // nullptr while the program has no document code: the document commands then fail.
    virtual MacroDocuments* Documents() { return documents_; }
    void SetDocuments(MacroDocuments* documents) { documents_ = documents; }
    // The result windows the Solve command closes and shows (none without a display).
    virtual CalculateWindows& Windows() { return noWindows_; }
    // Keeps a table a command made (NEWTABLE, NEWLOOK, OPENLOOK) open with the
    // program's other tables, until a newer table of its kind replaces it.
    virtual void AdoptTable(std::unique_ptr<TTableForm> table);
    // SHOW: brings a window up; without a display there is nothing to show.
    virtual void Show(const std::string& /*what*/) {}

private:
    EquationWindowServices& editor_;
    MacroDocuments* documents_ = nullptr;
    CalculateWindows noWindows_;
};

}  // namespace qel
