// The Default Variable Information dialog's rules apart from its widgets: the 26
// first-letter defaults in a grid, their edits (made on VarDefaults itself, which
// Cancel puts back), OK passing each changed default on to the used variables of its
// letter, the DEFVARINFO macro lines, Store as a default variable information file
// and Load of one through the checks of the start-up reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/settings/Settings.h"

namespace qel {

enum TDefaultInfoColumn : int32_t {
    dcLetter = 0,
    dcGuess = 1,
    dcLower = 2,
    dcUpper = 3,
    dcKind = 4,
    dcDigits = 5,
    dcUnits = 6,
    DefaultInfoColumnCount = 7
};
inline constexpr int32_t DefaultInfoRowCount = 26;
// A default of this kind hides its new variables in the Solution window.
inline constexpr uint8_t DefaultKindHidden = 2;

// "DEFVARINFO T  GUESS=300   DISPLAY=F2" and so on: the parts of a letter's default
// that differ between before and after; empty when nothing does.
std::string DefVarInfoMacroLine(char letter, const TVarDefaults& before, const TVarDefaults& after);

// Store's file dialog proposes DefaultVarInfoFile and asks before replacing a file;
// Load's titles itself "Load Default Variable Information". The dialogs' answer, or
// nothing when the user cancelled.
std::optional<std::string> ChooseDviFile(bool save);

class DefaultVariableInfo {
public:
    // Keeps VarDefaults as they are for Cancel and for telling what changed.
    DefaultVariableInfo();

    std::string CellText(int32_t row, int32_t column) const;
    // The digits of the automatic kind mean nothing.
    bool CellGreyed(int32_t row, int32_t column) const;
    // Guess, bounds and units take typed text; letter and format are not typed.
    static bool CellEditable(int32_t column) {
        return column == dcGuess || column == dcLower || column == dcUpper || column == dcUnits;
    }
    // No digit menu for the automatic kind.
    bool DigitMenuAvailable(int32_t row) const;
    const TVarDefaults& Row(int32_t row) const { return VarDefaults[static_cast<std::size_t>(row)]; }

    // A number, "INF" or "-INF"; a text that does not read makes the cell the
    // pending bad cell and leaves the default as it was.
    void SetValueText(int32_t row, int32_t column, const std::string& text);
    // At most 30 characters.
    void SetUnits(int32_t row, const std::string& text);
    // Kind 0 exponential, 1 fixed, 2 hidden, 3 automatic.
    void SetKind(int32_t row, uint8_t kind);
    void SetDigits(int32_t row, int32_t digits);

    int32_t BadRow() const { return badRow_; }
    int32_t BadColumn() const { return badColumn_; }
    bool BadCellPending() const { return badColumn_ >= 0; }
    void ClearBadCell() { badRow_ = -1, badColumn_ = -1; }

    // OK: refused while a cell is pending. Each used variable of CurrentModule whose
    // name begins with a letter takes those parts of its letter's default that
    // changed, whatever it held; the DEFVARINFO lines are recorded; the document
    // counts as changed.
    bool Ok();
    // OK, then the defaults are written to path (which becomes DefaultVarInfoFile).
    // False when a cell is pending or the file could not be written (the message
    // shown): the dialog stays open. QEL.DFT is not touched.
    bool Store(const std::string& path);
    // Replaces the defaults shown by those of a default variable information file;
    // a file that is not one is refused with a message and changes nothing. The
    // variables take the loaded defaults only at OK.
    bool Load(const std::string& path);
    // The defaults as they were when the dialog opened.
    void Cancel();

private:
    TVarDefaults& Edit(int32_t row) { return VarDefaults[static_cast<std::size_t>(row)]; }
    void Apply();

    TVarDefaultsTable snapshot_;
    int32_t badRow_ = -1;
    int32_t badColumn_ = -1;
};

}  // namespace qel
