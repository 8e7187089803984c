// The Format dialog of a table column without its display: what the dialog shows
// for the table kind and the selection, the style and digits chosen with the example
// they give, the colour, the target position, the check of a Lookup title's length,
// and the change applied to the column (or to every selected column) on OK.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableForm.h"
#include "tables/TableGrid.h"

namespace qel {

// The example when the column's first cell is blank.
inline constexpr Extended FormatExampleFallback = 987.654321L;
// Title and units of a Lookup column together stay below this many characters.
inline constexpr std::size_t ColumnTitleLimit = 30;

class TColumnFormatDialogModel {
public:
    // Opening on column of table: the pending edit committed, the undo copy made, and
    // the column's format, colour, title, units and first value taken.
    TColumnFormatDialogModel(TTableForm& table, int32_t column, const TGridRect& selection);

    int32_t Kind() const { return kind_; }
    int32_t Column() const { return column_; }
    // Several columns selected: only the format and the colour apply.
    bool ManyColumns() const { return selection_.Left < selection_.Right; }
    std::string Caption() const;
    bool TitleEnabled() const { return kind_ == LookupTableKind; }
    bool DeleteShown() const { return !ManyColumns() && (kind_ == ParametricTableKind || kind_ == LookupTableKind); }

    // The style and digits.
    TNumberFormat Format() const { return format_; }
    void SetKind(uint8_t kind);
    void SetDigits(int16_t digits);
    // "Auto format", "Fixed decimal", "Exponential" or "String".
    std::string StyleText() const;
    // "Format", or "Format: " and the example in the chosen format.
    std::string FormatGroupCaption() const;
    bool DigitsEnabled() const { return format_.Kind == FormatFixed || format_.Kind == FormatExponential; }
    // A string column of the Parametric or Arrays table stays one.
    bool StyleEnabled() const;
    // A numeric column of the Parametric or Arrays table cannot become a string column.
    bool StringStyleEnabled() const;

    int32_t ColorIndex = 0;
    std::string Title, Units;

    // The position: the spin buttons and the typed number (kept within the columns).
    int32_t Target() const { return target_; }
    void SpinUp();
    void SpinDown();
    void TargetTyped(const std::string& text);

    // OK: true when a Lookup column's title and units reach the limit (message 578 is
    // asked; Yes keeps the dialog open).
    bool TitleTooLong() const;
    // Applies the choices to the table (on OK).
    void Apply();
    // The Delete button: the column goes (the undo copy keeps it).
    void DeleteColumn();
    // The grid's selection after OK.
    TGridRect Selection() const { return selection_; }

private:
    void ApplyToColumn(TTableColumn& c, bool formatOnly);

    TTableForm& table_;
    int32_t kind_;
    int32_t column_;
    TGridRect selection_;
    TNumberFormat format_{};
    Extended example_ = BlankValue;
    int32_t target_;
};

}  // namespace qel
