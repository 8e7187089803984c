// The Variable Information dialog's rules apart from its widgets: the rows (the used
// variables of CurrentModule), the text of each cell, the edits of guess, bounds,
// display format and units, the renames, and OK, which writes the edits back to the
// variable records and the new names into the Equations window. Edits stay on copies
// until OK, so Cancel has nothing to undo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "windows/VariableRenames.h"

namespace qel {

enum TVarInfoColumn : int32_t {
    vcName = 0,
    vcGuess = 1,
    vcLower = 2,
    vcUpper = 3,
    vcKind = 4,
    vcDigits = 5,
    vcStyle = 6,
    vcUnits = 7,
    VarInfoColumnCount = 8
};

// 1 (as Min/Max's Bounds opens the dialog): the main program only; 0 (Options >
// Variable Info): every module, chosen in the dialog's module box.
extern uint8_t VarInfoMainOnly;

// Bounds always show as exponential with 4 decimals, so that a range of any size
// reads alike.
inline constexpr TNumberFormat BoundFormat{0, 4};

// One OK over the modules of the dialog: whether a question was answered All (no
// more are asked), and the renames made so far, which move the text after them.
struct TRenameRun {
    bool all = false;
    RenameShifts shifts;
};

class VariableInfo {
public:
    // The used variables of CurrentModule in used-list order; names beginning with
    // "@" (the compiler's own) are left out.
    VariableInfo();

    // The rows shown: every variable, or with the array elements hidden one row for
    // each array (its first element met, named as the array with "[]").
    int32_t RowCount() const { return static_cast<int32_t>(shown_.size()); }
    // The variable's index in CurrentModule.
    int32_t VariableOf(int32_t row) const { return At(row).index; }
    // The edited copy of a row's record.
    const TVariableRecord& Row(int32_t row) const { return At(row).edit; }

    // "Show Array Elements": offered when the module has an array; checked at first.
    bool HasArrays() const;
    bool ShowingArrayElements() const { return showElements_; }
    // Showing the elements again first passes each array row's changes on to its
    // elements.
    void ShowArrayElements(bool show);
    // The row of a variable name (any case); -1 when it is not listed.
    int32_t FindRow(const std::string& name) const;

    std::string CellText(int32_t row, int32_t column) const;
    // Shown grey: the guess of a string variable, the digits of the automatic and
    // string kinds or of a hidden variable, the string kind letter.
    bool CellGreyed(int32_t row, int32_t column) const;
    // Shown italic: the bounds of a main-program variable that is fixed by its
    // equations (its guess column shows its value).
    bool CellItalic(int32_t row, int32_t column) const;
    // Guess, bounds and units take typed text; the format columns are set by their
    // menus; names are not edited here.
    bool CellEditable(int32_t row, int32_t column) const;

    // A Guess, Lower or Upper cell typed: a number, "INF" or "-INF" (blanks ignored,
    // any case), or the name of a listed variable, whose current value it then takes
    // and whose name it shows. An unknown name makes the cell the pending bad cell;
    // a text that is no number changes nothing. With toRowsBelow a number also goes
    // to the same column of every row below.
    void SetValueText(int32_t row, int32_t column, const std::string& text, bool toRowsBelow = false);
    // At most 30 characters.
    void SetUnits(int32_t row, const std::string& text);
    // A new name for the row's variable, at most 30 characters; it takes effect at
    // OK. Not for an array element: the elements share their array's name. On the
    // row of a collapsed array it is a new name for the array ("Y" or "Y[]"), which
    // every element takes at OK.
    void SetName(int32_t row, const std::string& text);
    // A new array name is typed: showing the elements would hide it.
    bool ArrayRenamePending() const;
    // Kind 0 exponential, 1 fixed, 3 automatic; a hidden variable becomes normal.
    // Not for string variables.
    void SetKind(int32_t row, uint8_t kind, bool toRowsBelow = false);
    // Digits 0 to 9.
    void SetDigits(int32_t row, int32_t digits, bool toRowsBelow = false);
    // The display style 0 hidden, 1 normal, 2 underlined, 3 bold, 4 boxed; the other
    // digits of the display code stay.
    void SetStyle(int32_t row, int32_t style);

    // The .VAR file buttons. Open: the file's entries for the used variables of the
    // module go into the rows (OK writes them, Cancel forgets them); false when it
    // could not be read. Save: the rows as they are now, merged into the file; 0 or
    // the I/O result.
    bool OpenVarFile(const std::string& path);
    int32_t SaveVarFile(const std::string& path, const std::string& documentName);

    // Update: while a solution is shown, for the main program or a MODULE called once.
    bool UpdateAvailable() const;
    // The guesses become the values of the last solution (kept until OK, as every
    // edit is).
    void Update();

    // The cell that holds a name no listed variable has (pending until it is typed
    // again or cleared), or the lower bound that OK found above its upper bound;
    // column -1 when none.
    int32_t BadRow() const { return badRow_; }
    int32_t BadColumn() const { return badColumn_; }
    bool BadCellPending() const { return pending_; }
    // Leaving the bad cell without fixing it forgets it (the text stays unapplied).
    void ClearBadCell() { badRow_ = -1, badColumn_ = -1, pending_ = false; }

    // OK: refused (false, BadRow/BadColumn set) while a cell is pending or a lower
    // bound lies above its upper bound. Every typed name is checked before any
    // variable is renamed: an illegal name (message 472) or one that another variable
    // has or takes (473; for an array, any of its elements' new names) refuses OK
    // with nothing renamed. Each rename is then asked about (Yes, No, All); a rename
    // answered No keeps the old name. Then the edits go
    // to the records (units typed by the user are no longer replaced by a property's
    // units), each renamed variable takes its new name, in the Equations window too
    // (the module's text only, not in comments nor inside longer names), and the
    // VARINFO macro lines are recorded; when anything changed, DocumentSaved is
    // cleared and VariableInfoChanged raised.
    bool Accept();
    // Accept in two steps, for several modules: every check of each first (false
    // as Accept refuses), then the questions and the writing.
    bool Validate();
    // run: the questions and renames of this OK so far, over every module.
    void Write(TRenameRun& run);
    // The module whose used variables are the rows (CurrentModule when made).
    TModuleRecord* Module() const { return module_; }

    // The recorded line of a variable whose guess, bounds, display format or units
    // differ from before: "VARINFO  T   GUESS=300  UNITS='K'"; empty when nothing does.
    static std::string VarInfoMacroLine(const TVariableRecord& before, const TVariableRecord& after);

private:
    struct TRow {
        int32_t index = 0;
        TVariableRecord edit;
        TVariableRecord original;
        bool firstOfArray = false;  // the row that stands for its array when collapsed
        std::string arrayName{};    // typed on the collapsed row: the array's new name
    };
    // A variable, or every element of an array, to be renamed at this OK.
    struct TRename {
        std::vector<std::size_t> rows;   // positions in rows_
        std::vector<std::string> names;  // the new name of each
        std::string from, to;            // as the question gives them ("X[]" for an array)
        std::string find, replacement;   // in the text ("X[" for an array)
        bool array = false;
        bool accepted = false;
    };
    // The typed names: true when every one may be taken (else the message shown and
    // the bad cell set, on the row as shown); then each is asked about.
    bool CheckNames();
    // The array rename typed on row k, when its new names are legal and free.
    bool CheckArrayName(std::size_t k, std::vector<std::string>& taken);
    bool RefuseName(std::size_t k, int32_t message, const std::string& first, const std::string& second);
    void AskRenames(TRenameRun& run);
    // Renames in the records, the name hash and the Equations text; the module's
    // text is found where the renames made before moved it.
    void Rename(const TRename& rename, RenameShifts& shifts);
    TVariableRecord& Edit(int32_t row) { return At(row).edit; }
    const TRow& At(int32_t row) const { return rows_[shown_[static_cast<std::size_t>(row)]]; }
    TRow& At(int32_t row) { return rows_[shown_[static_cast<std::size_t>(row)]]; }
    void BuildShown();
    // Swaps the rows' edited fields with their records' (twice puts both back).
    void SwapEditsWithRecords();
    // The changes of each array's row go to its other elements: guess, bounds,
    // format, display code, and units (to elements without units, or to all while
    // the elements are hidden).
    void FixAllArrayElmts();
    bool ShowsValue(int32_t row) const;
    std::string SourceName(int16_t source) const;

    TModuleRecord* module_ = nullptr;
    std::vector<TRow> rows_;
    std::vector<std::size_t> shown_;  // the rows shown, as positions in rows_
    bool showElements_ = true;
    // Once a guess or bound is typed the guess column shows guesses, also for
    // variables the equations fix.
    bool showGuesses_ = false;
    int32_t badRow_ = -1;
    int32_t badColumn_ = -1;
    bool pending_ = false;
    std::vector<TRename> renames_;
};

}  // namespace qel
