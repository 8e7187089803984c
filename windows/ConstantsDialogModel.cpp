/*
 * Shows and sorts the named constants through a list of positions, order_, and never reorders
 * NamedConstants itself. Rows, Paste and Store go through order_, while Add changes the global
 * list at once and Cancel puts back the copy taken by the constructor. A new constant is first
 * checked and converted by MakeNewConstant, which calls ConvertConstantValues, and is then handed
 * to Add.
 */
#include "windows/ConstantsDialogModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include "core/base/WholeFiles.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextTrim.h"
#include "core/units/UnitConversion.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "windows/FunctionInfo.h"
#include "windows/NamedConstantsStore.h"

namespace qel {

namespace {

// Index into the two-element Value, ValueText and Units arrays: 0 is SI, 1 is English, the order
// in which MakeNewConstant fills them.
std::size_t System() { return IsEnglishUnits() ? 1 : 0; }

// The key a row sorts by in a column of text.
std::string TextKey(const TNamedConstant& c, ConstantColumn column) {
    switch (column) {
        case ConstantColumn::Name: return UpperCaseText(c.Name);
        case ConstantColumn::Description: return UpperCaseText(c.Description);
        // Serves Units; Sort compares the Value column as numbers and does not come here for it.
        default: return UpperCaseText(c.Units[System()]);
    }
}

// The factor between two units; its error shown as a warning.
bool ConversionFactor(const std::string& from, const std::string& to, Extended& factor) {
    std::string box;
    {
        // The box text is composed while the conversion's message is still current.
        const TErrorStateAside aside;
        std::string text;
        factor = GetConversionFactor(from, to, text);
        if (aside.Code() == 0) return true;
        box = ErrorBoxText(aside.Code());
    }
    // The dialog opens after the block has ended and aside is gone; box carries the text out of
    // it.
    ShowMessageDialog(box, mkWarning, true);
    return false;
}

// MakeNewConstant reads the number back from this text, so a converted value keeps only the
// precision of six decimals.
std::string ExponentialText(Extended value) { return FormatNumberStrict(value, TNumberFormat{FormatExponential, 6}); }

}  // namespace

ConstantsDialogModel::ConstantsDialogModel() : opened_(NamedConstants), order_(NamedConstants.size()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
}

std::vector<ConstantRow> ConstantsDialogModel::Rows() const {
    std::vector<ConstantRow> rows;
    for (std::size_t k : order_) {
        const TNamedConstant& c = NamedConstants[k];
        std::string name = c.Name;
        // Only the displayed copy gets the "#": a constant stored as "g" shows as "g#", one stored
        // as "g#" is unchanged.
        if (name.empty() || name.back() != '#') name += '#';
        rows.push_back({name, c.Description, c.ValueText[System()], c.Units[System()]});
    }
    return rows;
}

void ConstantsDialogModel::Sort(ConstantColumn column) {
    // The first sort is ascending even on Description, the initial sortColumn_, because direction_
    // is still 0. Clicking Description, Description, Name gives +1, -1, +1.
    direction_ = direction_ != 0 && column == sortColumn_ ? -direction_ : 1;
    sortColumn_ = column;
    const int direction = direction_;
    const std::size_t u = System();
    // Stable, so rows with equal keys keep their previous order: sorting by Name and then by Units
    // leaves the names ordered within each unit. Descending order swaps the operands instead of
    // negating the result, which keeps the comparison a strict ordering when keys are equal.
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const TNamedConstant& x = NamedConstants[a];
        const TNamedConstant& y = NamedConstants[b];
        if (column == ConstantColumn::Value) return direction > 0 ? x.Value[u] < y.Value[u] : y.Value[u] < x.Value[u];
        return direction > 0 ? TextKey(x, column) < TextKey(y, column) : TextKey(y, column) < TextKey(x, column);
    });
}

void ConstantsDialogModel::Paste(std::size_t row, EquationWindowServices& editor) const {
    if (row >= order_.size()) return;
    PasteFunctionExample(editor, NamedConstants[order_[row]].Name);
}

std::size_t ConstantsDialogModel::Add(const TNamedConstant& constant) {
    NamedConstants.push_back(constant);
    // Must follow the push_back, since the new position is the grown size minus one. The row goes
    // last whatever the current sort, and the result is that row.
    order_.push_back(NamedConstants.size() - 1);
    added_ = true;
    return order_.size() - 1;
}

bool ConstantsDialogModel::Store() const {
    std::vector<TNamedConstant> shown;
    for (std::size_t k : order_) shown.push_back(NamedConstants[k]);
    const std::string text = ConstantsFileText(shown);
    const std::string path =
        platform::WriteFileName(platform::JoinPath(platform::Location().ProgramFolder(), "Constants.txt"));
    const int code = WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
    if (code != 0) ShowIOErrorMessage(code, path);
    return code == 0;
}

// Overwrites the whole global list, so constants appended by Add since the opening disappear as
// well.
void ConstantsDialogModel::Cancel() { NamedConstants = opened_; }

bool ConvertEnabled(const NewConstantEntries& e) {
    // Comparing the two emptiness tests is an exclusive or: "5" and "" enable the button, two
    // values or none do not.
    return TrimmedText(e.siValue).empty() != TrimmedText(e.englishValue).empty();
}

bool ConvertConstantValues(NewConstantEntries& e, NewConstantField& field) {
    field = NewConstantField::None;
    const std::string siText = TrimmedText(e.siValue), enText = TrimmedText(e.englishValue);
    // A value that is not there is blank; one that is there must read.
    auto read = [](const std::string& text, Extended& value) {
        // An absent value passes as readable because ok starts true and is left alone.
        bool ok = true;
        value = text.empty() ? BlankValue : ParseValueText(text, ok);
        return ok;
    };
    Extended si = 0, en = 0;
    if (!read(siText, si)) field = NewConstantField::SIValue;
    else if (!read(enText, en)) field = NewConstantField::EnglishValue;
    // Without either value there is nothing a constant could stand for.
    else if (siText.empty() && enText.empty()) field = NewConstantField::SIValue;
    if (field != NewConstantField::None) {
        ShowMessageDialog(LoadMessageText(ErrBadConstant), mkWarning, true);
        return false;
    }
    const std::string siUnits = TrimmedText(e.siUnits), enUnits = TrimmedText(e.englishUnits);
    // Two empty units pass this test; only one without the other is refused. field stays None
    // here.
    if (siUnits.empty() != enUnits.empty()) {
        // Set before the text is loaded, so that the parameter is in place for it.
        SetMessageParam(1, siUnits.empty() ? "SI" : "English");
        ShowMessageDialog(LoadMessageText(ErrEnterConstantUnits), mkWarning, true);
        return false;
    }
    Extended factor = 1;
    if (enText.empty()) {
        if (!ConversionFactor(siUnits, enUnits, factor)) return false;
        // The factor runs from the unit of the typed value to that of the missing one, hence the
        // swapped arguments in the next branch. An SI value of 2 with a factor of 3.28 gives 6.56.
        e.englishValue = ExponentialText(si * factor);
    } else if (siText.empty()) {
        if (!ConversionFactor(enUnits, siUnits, factor)) return false;
        e.siValue = ExponentialText(en * factor);
    } else {
        if (!ConversionFactor(enUnits, siUnits, factor)) return false;
        // Values may differ by 0.1 % of the SI value. With si = 100, a converted 100.05 passes and
        // 100.2 raises the question; with si = 0 any difference does. Every answer but 6 stops the
        // conversion.
        if (std::fabs(si - en * factor) > std::fabs(si * 0.001L) &&
            ShowMessageDialog(LoadMessageText(MsgConstantValuesInconsistent), mkQuestion, false) != 6) {
            return false;
        }
    }
    // Trimmed only on success, so a refused entry stays as typed. MakeNewConstant relies on this,
    // as it cuts these texts without trimming them again.
    e.siValue = TrimmedText(e.siValue);
    e.englishValue = TrimmedText(e.englishValue);
    return true;
}

bool MakeNewConstant(NewConstantEntries& e, TNamedConstant& constant, NewConstantField& field) {
    // For a name of blanks only, find_first_not_of gives npos; taking the minimum with the size
    // makes substr return an empty string instead of throwing.
    std::string name = e.name.substr(std::min(e.name.size(), e.name.find_first_not_of(' ')));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Set in advance so that each early return below points at the name. An empty name is refused
    // without a message.
    field = NewConstantField::Name;
    if (name.empty()) return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // The limit of 30 includes the closing "#", leaving 29 characters before it.
    if (name.back() != '#' || CharacterSets().NameLetters.find(first) == std::string::npos || name.size() > 30) {
        ShowMessageDialog(LoadMessageText(ErrConstantName), mkWarning, true);
        return false;
    }
    if (FindNamedConstant(name) >= 0) {
        ShowMessageDialog(LoadMessageText(ErrConstantNameInUse), mkWarning, true);
        return false;
    }
    if (!ConvertConstantValues(e, field)) return false;
    bool ok = true;
    // Cleared only once every check has passed, so a refusal leaves the caller's constant
    // untouched.
    constant = TNamedConstant{};
    constant.Name = name;
    constant.Description = CutCopy(TrimmedText(e.description), 255);
    constant.ValueText = {CutCopy(e.siValue, 30), CutCopy(e.englishValue, 30)};
    // Parsed from the texts already cut to 30 characters, so number and stored text agree.
    constant.Value = {ParseValueText(constant.ValueText[0], ok), ParseValueText(constant.ValueText[1], ok)};
    constant.Units = {CutCopy(TrimmedText(e.siUnits), 30), CutCopy(TrimmedText(e.englishUnits), 30)};
    field = NewConstantField::None;
    return true;
}

}  // namespace qel
