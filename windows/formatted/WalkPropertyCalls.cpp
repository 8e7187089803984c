// Property calls of the walk: the substance and the state inputs, transport
// properties and critical constants.
#include "windows/formatted/EquationWalk.h"

#include "core/functions/FluidObject.h"
#include "core/functions/Substances.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"

namespace qel::formatwalk {

// Draws property, transport and critical-constant calls as a name over the substance and its
// inputs. The property_ cursor supplies the number and kinds of the inputs, and moves on one
// record after each call drawn, so calls must be met in the order of that list.
// TransportOrConstant takes the selector out from under the inputs, after which PropertyFunction
// can treat a transport call like any other property.
std::string Walk::SubstanceName(const TEntry& top) {
    if (top.PoolString >= 0) return GetPooledString(top.PoolString);
    if (top.IsNumber && top.Value == 0 && property_ && property_->FluidIndex >= 0 &&
        static_cast<std::size_t>(property_->FluidIndex) < Substances.size())
        return Substances[static_cast<std::size_t>(property_->FluidIndex)].Name;
    std::string text;
    for (const TFormatBox& b : top.Boxes) text += b.Text;
    return text;
}

bool Walk::PropertyFunction(int32_t, const std::string& name) {
    TEntry substance;
    if (!Pop(substance)) return false;
    const TFluidObject* object = property_;
    const int32_t inputs = object ? object->NumInputs : 0;
    if (static_cast<int32_t>(stack_.size()) < inputs) return Fail(ErrSyntax);
    // Slot 0 is kept for the substance, which is drawn first although it was on top of the stack;
    // the inputs fill slots 1 to inputs from the back.
    std::vector<TBoxList> args(static_cast<std::size_t>(inputs) + 1);
    for (int32_t i = inputs; i >= 1; --i) {
        TEntry t;
        Pop(t);
        static const char letters[] = "TPhusvxCVKBDwR";
        const int32_t kind = object ? static_cast<int32_t>(object->InputKinds[static_cast<std::size_t>(i - 1)]) : 0;
        // Kinds count from 1, so kind 3 draws "h="; a kind outside 1 to 14 draws "?=".
        const std::string letter = kind >= 1 && kind <= 14 ? std::string(1, letters[kind - 1]) : "?";
        TBoxList named = SingleBox(s_, letter + "=", s_.BaseFontSize, 0);
        ShiftH(t.Boxes, ExtentOf(named).Right - ExtentOf(t.Boxes).Left);
        AlignAxis(t.Boxes, named, s_);
        AppendBoxes(named, t.Boxes);
        WrapGroup(named);
        args[static_cast<std::size_t>(i)] = std::move(named);
    }
    const std::string substanceName = SubstanceName(substance);
    args[0] = SingleBox(s_, substanceName, s_.BaseFontSize, 0);
    // These single letters are set in the symbol font, which shows them as Greek letters.
    const bool greek = name == "r" || name == "w" || name == "b";
    Push(LayoutNamedArguments(s_, name, JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false,
                              greek ? platform::tsSymbol : 1));
    if (property_) property_ = property_->Next;
    return true;
}

bool Walk::TransportOrConstant(int32_t code) {
    static const char* const transport[] = {"Cp", "Visc", "k", "Pr", "Cp/Cv", "SurfaceTension", "b"};
    static const char* const constants[] = {"MolarMass", "T_Crit", "P_Crit", "v_Crit"};
    // The selector stands below the inputs (or the substance).
    const int32_t inputs = code == OpcodeTransport && property_ ? property_->NumInputs : 0;
    // With 2 inputs the stack ends in selector, input, input, substance, so the selector is 4 from
    // the end: index 1 of 5 entries. For a constant it lies right below the substance.
    const std::size_t at = stack_.size() >= static_cast<std::size_t>(inputs) + 2
                               ? stack_.size() - static_cast<std::size_t>(inputs) - 2
                               : 0;
    if (stack_.size() < static_cast<std::size_t>(inputs) + 2) return Fail(ErrSyntax);
    // An entry that is not a number becomes -1, which both range checks below refuse.
    const int32_t selector = stack_[at].IsNumber ? static_cast<int32_t>(stack_[at].Value) : -1;
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(at));
    if (code == OpcodeTransport) {
        if (selector < 1 || selector > 7) return Fail(ErrMissingOperator);
        return PropertyFunction(code, transport[selector - 1]);
    }
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    TEntry a;
    Pop(a);
    Push(LayoutNamedArguments(s_, constants[selector - 1], SingleBox(s_, SubstanceName(a), s_.BaseFontSize, 0),
                              2 * s_.UnitX, true));
    // Constants do not pass through PropertyFunction, so the cursor is moved on here; otherwise
    // the next call would read this one's record.
    if (property_) property_ = property_->Next;
    return true;
}

}  // namespace qel::formatwalk
