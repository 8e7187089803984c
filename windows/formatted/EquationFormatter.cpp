/*
 * Builds the box list of one compiled equation from its postfix code, and the texts of names and
 * numbers as the formatted view shows them. Run first settles what a label means, which may
 * already yield a whole Repeat, Else or EndIf line; otherwise Tokens walks the code over a stack
 * of box lists, and the single list left at the end is the result. The block depth and the awaited
 * end of an Else branch live in the pass state and carry over from one equation to the next, so a
 * routine's statements must be formatted in their order. A failure sets ErrorCode and gives an
 * empty list.
 */
#include "windows/formatted/EquationFormatter.h"

#include <cmath>
#include "core/model/EquationRecords.h"
#include "core/lookup/LookupFileList.h"
#include "core/text/DisplayNames.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/units/NamedConstants.h"
#include "windows/formatted/EquationWalk.h"

namespace qel {

namespace formatwalk {

// Operands push one entry and operators combine those on top. p_ already stands past the token
// when its case runs, so each case reads only the words that follow. Fail sets ErrorCode, which
// ends the loop; that is why results of Operator and Function go unchecked.
void Walk::Tokens(std::size_t end) {
    while (p_ < end && ErrorCode == 0 && !done_) {
        const int32_t t = e_.Tokens[p_++];
        switch (t) {
            case tkConstant: PushConstant(); break;
            case tkVariable: {
                // OperandLength wants the position of the variable token itself, hence p_ - 1. A
                // length of 4 is token and index plus the twin's token and index; the twin's two
                // words are skipped below, or it would be drawn as a second operand.
                const bool twin = OperandLength(p_ - 1) == 4;
                const int32_t index = ReadWord();
                PushName(ShownName(index, twin), index);
                if (twin) p_ += 2;
                break;
            }
            case tkLocalVariable: {
                const int32_t index = ReadWord();
                PushName(LocalName(index), index);
                break;
            }
            case tkImaginaryPart: {
                // Written with its part (z_i): a twin has been passed over with its name.
                const int32_t index = ReadWord();
                PushName(VariableName(index), index);
                break;
            }
            case tkStringConstant: {
                // The code holds no index for a text: string_ counts the string constants met so
                // far, so it must advance even when the record has no entry, which draws as ''.
                const int32_t pool = string_ < e_.StringConstants.size() ? e_.StringConstants[string_] : -1;
                ++string_;
                TEntry entry;
                entry.PoolString = pool;
                entry.Boxes = SingleBox(s_, QuotedText(pool >= 0 ? GetPooledString(pool) : ""), s_.BaseFontSize, 0);
                stack_.push_back(std::move(entry));
                break;
            }
            case tkTableRun: Push(SingleBox(s_, "TableRun#", s_.BaseFontSize, 0)); break;
            case tkImaginaryUnit: Push(SingleBox(s_, "i", s_.BaseFontSize, 0)); break;
            case tkNamedConstant: {
                const int32_t index = ReadWord();
                if (index < 0 || static_cast<std::size_t>(index) >= NamedConstants.size()) {
                    Fail(ErrMissingOperator);
                    break;
                }
                const TNamedConstant& nc = NamedConstants[static_cast<std::size_t>(index)];
                const int32_t system = IsEnglishUnits() ? 1 : 0;
                Push(LayoutCall2(s_, "", SingleBox(s_, nc.ValueText[system], s_.BaseFontSize, 0),
                                 SingleBox(s_, RaisedUnits(nc.Units[system]), s_.BaseFontSize, platform::tsItalic),
                                 false));
                break;
            }
            case tkDegrees:
            case tkRadians:
                // The suffix joins the last box of the operand on top instead of pushing an entry.
                // The box's font is selected before measuring, and Width and Rect.Right grow by
                // the same amount so that what is laid out beside it leaves room.
                if (!stack_.empty() && !stack_.back().Boxes.empty()) {
                    TFormatBox& box = stack_.back().Boxes.back();
                    const std::string extra = t == tkDegrees ? std::string(1, static_cast<char>(176)) : "rad";
                    box.Text += extra;
                    SelectBoxFont(s_, box.Size, box.Style);
                    box.Width += s_.Surface->TextWidth(extra);
                    box.Rect.Right += s_.Surface->TextWidth(extra);
                }
                break;
            case tkLabel: {
                const int32_t number = ReadWord();
                // A jump above 30000 belongs to a block and is not drawn as a GoTo. Up to 32000
                // its target is kept as PendingElse, so a jump to 30002 makes Run treat the
                // statement labelled 30002 as the end of the Else branch.
                if (number > LastLabelNumber) {
                    if (number <= RepeatLabel) pass_.PendingElse = number;
                    stack_.clear();
                    return;
                }
                TBoxList go = SingleBox(s_, "GoTo", s_.BaseFontSize, 0);
                TBoxList n = SingleBox(s_, std::to_string(number), s_.BaseFontSize, platform::tsUnderline);
                ShiftH(n, ExtentOf(go).Right + 6 * s_.UnitX);
                AppendBoxes(go, n);
                WrapGroup(go);
                Push(std::move(go));
                break;
            }
            case tkCallOutputs:
            case tkCallOutputsEnd:
            case tkArgSeparator: break;
            default:
                if (t >= tkPlus && t <= tkPower && t != tkArgSeparator) {
                    Operator(t);
                } else if (t > tkColon) {
                    Function(t);
                }
                break;
        }
    }
}

TBoxList Walk::Run() {
    const int32_t label = e_.Label;
    if (label == HiddenStatement) return {};
    if (label > 0) {
        // The indent is taken before the depth grows, so Repeat stands level with the statements
        // around its block.
        if (label >= RepeatLabel) {
            TBoxList box = SingleBox(s_, "Repeat", s_.BaseFontSize, 0);
            box[0].Indent = pass_.BlockDepth * s_.IndentStep;
            box[0].IsBlockLine = 1;
            ++pass_.BlockDepth;
            return box;
        }
        if (label > LastLabelNumber) {
            // Reaching the awaited label ends the Else branch, and PendingElse is cleared even if
            // no block is open. At depth 2 the EndIf line is indented by one step, since the depth
            // drops first.
            const bool closesPending = label == pass_.PendingElse;
            if (closesPending) pass_.PendingElse = 0;
            if ((label % 2 == 0 || closesPending) && pass_.BlockDepth > 0) {
                --pass_.BlockDepth;
                TBoxList box = SingleBox(s_, "EndIf", s_.BaseFontSize, 0);
                box[0].Indent = pass_.BlockDepth * s_.IndentStep;
                box[0].IsBlockLine = 1;
                return box;
            }
            // Another label while a jump is still pending starts the Else branch. The depth stays,
            // as the block is still open, and the word stands half a step left of its body: depth
            // 1 with a step of 20 gives 10.
            if (pass_.PendingElse > 0) {
                TBoxList box = SingleBox(s_, "Else", s_.BaseFontSize, 0);
                box[0].Indent = std::max(pass_.BlockDepth * s_.IndentStep - s_.IndentStep / 2, 0);
                box[0].IsBlockLine = 1;
                return box;
            }
            // No line of its own here: the block closes and the record's own code is still walked
            // below, one level further out.
            if (pass_.BlockDepth > 0) --pass_.BlockDepth;
        } else {
            Push(SingleBox(s_, std::to_string(label) + ":", s_.BaseFontSize, platform::tsUnderline));
        }
    }
    s_.InRoutine = routine_ > 0;
    property_ = e_.PropertyObjects;
    if (!e_.Tokens.empty() && e_.Tokens[0] == tkCallOutputs) ++p_;
    if (e_.ModuleCall < 0) {
        // The CALL of a MODULE from the main program: its last link shows it.
        TBoxList call = ModuleInstanceCall();
        if (ErrorCode != 0 || call.empty()) return {};
        Push(std::move(call));
    } else {
        Tokens(e_.Tokens.size());
    }
    if (ErrorCode != 0) return {};
    // Not an error: a block's jump, for example, clears the stack and shows nothing.
    if (stack_.empty()) return {};
    if (stack_.size() == 2 && label > 0 && label <= LastLabelNumber) {
        // A labelled statement: the label stands in front of the statement.
        TBoxList head = std::move(stack_[0].Boxes);
        TBoxList rest = std::move(stack_[1].Boxes);
        // Subtracting the statement's own left edge puts it 6 units after the label wherever it
        // was laid out: label right 30, statement left 5 and UnitX 1 shift it by 31, to 36.
        ShiftH(rest, ExtentOf(head).Right + 6 * s_.UnitX - ExtentOf(rest).Left);
        AlignAxis(rest, head, s_);
        AppendBoxes(head, rest);
        WrapGroup(head);
        stack_.clear();
        Push(std::move(head));
    }
    // An operand that no operator took up means the code is inconsistent, so nothing is drawn.
    if (stack_.size() > 1) {
        stack_.clear();
        SetError(ErrMissingOperator);
        return {};
    }
    TBoxList result = std::move(stack_.back().Boxes);
    if (routine_ > 0 && !result.empty()) {
        // A block line goes one level out from the current depth: at depth 2 it gets one step,
        // other statements two. The max keeps it at the margin when no block is open.
        const bool blockLine = std::any_of(result.begin(), result.end(),
                                           [](const TFormatBox& b) { return b.IsBlockLine != 0; });
        result.front().Indent = std::max(blockLine ? pass_.BlockDepth - 1 : pass_.BlockDepth, 0) * s_.IndentStep;
    }
    return result;
}

}  // namespace formatwalk

TFormatBox MakeNameBox(TLayoutState& s, const std::string& source, int32_t latinStyle) {
    std::string name = source;
    // X[1] becomes X_1, so an array element is shown with a subscript like any name containing an
    // underscore.
    if (s.ShowSubscripts && !name.empty() && name.back() == ']') {
        const std::size_t open = name.find('[');
        if (open != std::string::npos) {
            name[open] = '_';
            name.pop_back();
        }
    }
    bool greek = false, subGreek = false;
    const std::size_t bar = name.find('_');
    std::string display = name;
    MakeGreekDisplayName(display, 30, greek);
    if (bar != std::string::npos && display.find("_@") == std::string::npos) {
        std::string sub = name.substr(bar + 1);
        // Only the part up to the next underscore is tried as a Greek name: x_alpha_2 splits into
        // alpha and _2, and the tail is put back unchanged.
        const std::size_t second = sub.find('_');
        std::string subHead = sub.substr(0, second);
        std::string subTail = second == std::string::npos ? std::string() : sub.substr(second);
        MakeGreekDisplayName(subHead, 30, subGreek);
        if (subGreek) {
            const std::size_t at = display.find('_');
            if (at != std::string::npos) display = display.substr(0, at + 1) + subHead + subTail;
        }
    }
    TFormatBox box = MakeTextBox(s, display, s.BaseFontSize, greek ? platform::tsSymbol : latinStyle);
    box.SubGreek = subGreek ? 1 : 0;
    return box;
}

std::string FormatNumberText(Extended value) {
    std::string text;
    // Beyond a million the mantissa keeps five decimals, so 1234567 becomes 1.23457E6. Zeros
    // before the E are removed one by one: 1.20000E+07 becomes 1.2E+07 here and 1.2E7 below.
    if (std::fabs(value) > 1000000) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.5LE", value);
        text = buffer;
        std::size_t at;
        while ((at = text.find("0E")) != std::string::npos) text.erase(at, 1);
    } else {
        TNumberFormat format;
        format.Kind = FormatAutomatic;
        bool found = false;
        // Takes the fewest digits, from 2 to 9, whose text reads back as exactly the same value.
        // One that never does, such as 1/3, is written with four digits. FormatDigits is global
        // and is left at 4 afterwards, whatever it was before.
        for (int32_t digits = 2; digits <= 9 && !found; ++digits) {
            FormatDigits = digits;
            format.Digits = static_cast<int16_t>(digits);
            text = FormatNumber(value, format);
            bool ok = false;
            found = ParseValueText(text, ok) == value && ok;
        }
        if (!found) {
            FormatDigits = 4;
            format.Digits = 4;
            text = FormatNumber(value, format);
        }
        FormatDigits = 4;
    }
    std::size_t at;
    while ((at = text.find("E-0")) != std::string::npos) text.erase(at + 2, 1);
    // A zero exponent at the end must go before the next loop, which would turn 1.5E+0 into 1.5E+
    // and leave a bare E. After that, 1.E+07 becomes 1.E+7, then 1E+7, then 1E7.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "E+0") == 0) text.erase(text.size() - 3);
    while ((at = text.find("E+0")) != std::string::npos) text.erase(at + 2, 1);
    while ((at = text.find(".E")) != std::string::npos) text.erase(at, 1);
    while ((at = text.find("E+")) != std::string::npos) text.erase(at + 1, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "E0") == 0) text.erase(text.size() - 2);
    return text;
}

// Each call gets a fresh walk, with an empty stack and its cursors at zero; only s and pass carry
// anything on. ErrorCode should be 0 on entry, since a nonzero one stops the walk at once and the
// equation comes back empty.
TBoxList FormatEquation(TLayoutState& s, TFormatPassState& pass, const TEquationRecord& equation, int32_t routine,
                        const TModuleRecord* module) {
    formatwalk::Walk walk(s, pass, equation, routine, module);
    return walk.Run();
}

}  // namespace qel
