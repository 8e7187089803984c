// Inserting and deleting runs of the Parametric table, rows of the Lookup table and
// columns of the Lookup table, at the top (left), at the bottom (right) or after a
// given row (column), as the Insert/Delete dialogs ask. Counts are whole numbers of
// at least 1; a change that would remove everything asks whether the table is to go.
// The plot curves drawn from the Lookup table follow its columns, and equations that
// address its columns by number compile anew.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableForm.h"

namespace qel {

// Where the change starts: at the top (left), at the bottom (right), after a number.
enum TReshapePosition : uint8_t { ReshapeAtTop = 0, ReshapeAtBottom = 1, ReshapeAfter = 2 };

struct TReshapeRequest {
    bool Insert = true;
    TReshapePosition Position = ReshapeAtTop;
    std::string AfterText;   // the row or column after which, for ReshapeAfter
    std::string CountText;   // how many
};

enum class TReshapeOutcome {
    Changed,        // done: the dialog closes
    CountRefused,   // the count entry is refused: the dialog stays open
    AfterRefused,   // the "after" entry is refused: the dialog stays open
    TableDeleted,   // everything went, as confirmed: the dialog closes
    TableKept,      // the question was answered Cancel: the dialog closes
    Failed          // memory could not hold the table (message 75 shown): the dialog closes
};

struct TReshapeResult {
    TReshapeOutcome Outcome = TReshapeOutcome::Changed;
    int32_t AfterNumber = 0;  // the "after" number read, kept for the next opening
};

// Runs of the Parametric table (kind 1) or rows of the Lookup table (kind 2).
TReshapeResult InsertDeleteRows(int32_t tableKind, const TReshapeRequest& request);
// Columns of the Lookup table (message 417 beyond 500 columns).
TReshapeResult InsertDeleteLookupColumns(const TReshapeRequest& request);

// count > 0: count new Lookup columns ("New " + number, automatic format with 3
// digits) after column after; count < 0: the -count columns after it go. 0 on
// success, 1 when refused (message 417 or 75 shown, the table unchanged).
int32_t ChangeLookupColumns(TTableForm& table, int32_t after, int32_t count);

// The texts of the runs dialog for the Parametric (1) or Lookup (2) table.
struct TInsertRowsTexts {
    std::string Caption, InsertButton, DeleteButton, AfterButton, CountLabel;
};
TInsertRowsTexts InsertRowsTextsOf(int32_t tableKind);

}  // namespace qel
