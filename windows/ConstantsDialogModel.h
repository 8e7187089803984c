// Options > Constants apart from any widget: the named constants shown in the order
// the user sorts them, Paste, Add (with the new constant's conversion between SI and
// English values), Store to Constants.txt and Cancel.
//
// The compiler refers to a constant by its position in NamedConstants, so sorting
// orders only the rows shown: the list keeps its order and compiled equations keep
// reading the constants they were compiled with. An added constant goes at the end.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/units/NamedConstants.h"

namespace qel {

class EquationWindowServices;

// The grid's columns.
enum class ConstantColumn { Name, Description, Value, Units };

// One row as shown: Value and Units those of the current unit system.
struct ConstantRow {
    std::string name, description, value, units;
};

class ConstantsDialogModel {
public:
    // Keeps the list for Cancel.
    ConstantsDialogModel();

    std::vector<ConstantRow> Rows() const;
    // The position in NamedConstants of a row shown.
    std::size_t ConstantOf(std::size_t row) const { return order_[row]; }
    // Sorts the rows by a column (the value numerically, the texts without regard to
    // case); the column sorted last is reversed. NamedConstants is left as it is.
    void Sort(ConstantColumn column);
    // Paste: the row's name (with its "#") replaces the Equations window's selection.
    // The clipboard is left alone.
    void Paste(std::size_t row, EquationWindowServices& editor) const;
    // Add: the constant goes at the end of the list and of the rows; its row.
    std::size_t Add(const TNamedConstant& constant);
    bool Added() const { return added_; }
    // Store: Constants.txt in the program folder rewritten with the rows in the order
    // shown; false (with the file's message) when it cannot be written.
    bool Store() const;
    // Cancel (or Done): the list as it was at the opening.
    void Cancel();

private:
    std::vector<TNamedConstant> opened_;
    std::vector<std::size_t> order_;
    ConstantColumn sortColumn_ = ConstantColumn::Description;
    int direction_ = 0;  // 0: not sorted in the dialog yet; +1 or -1
    bool added_ = false;
};

// What the Add New Constant dialog's edits hold.
struct NewConstantEntries {
    std::string name, description, siValue, siUnits, englishValue, englishUnits;
};

// The edit a check stopped at.
enum class NewConstantField { None, Name, SIValue, EnglishValue };

// Convert is offered while exactly one of the two values is typed.
bool ConvertEnabled(const NewConstantEntries& e);
// Convert: the missing value from the other and the two units (exponential with 6
// decimals), or, with both typed, the question whether to keep values that disagree.
// A value that does not read (message 2), a missing unit (495) or units that do not
// convert stop it with the message shown: false, and field names the edit at fault
// (None when it is the units).
bool ConvertConstantValues(NewConstantEntries& e, NewConstantField& field);
// OK: the name checked (a letter first, "#" last, not in use: 492, 493), then the
// values converted; the constant made from them. field: the edit to return to.
bool MakeNewConstant(NewConstantEntries& e, TNamedConstant& constant, NewConstantField& field);

}  // namespace qel
