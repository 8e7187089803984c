/*
 * Chooses the used variables to be shown, formats their values and gives each a line and column.
 * LayoutSolution has PlanSection collect the items of the listed modules and then of the main
 * program, takes one column width from the widest item and only then places them. Copying and
 * saving share SolutionTextLine and cover the main program alone. The selection is kept in the
 * variable records, so the Selected flags of a layout show the state at the time it was made.
 * Preferences, modes and solver settings are read from globals during the call.
 */
#include "windows/SolutionContent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"
#include "windows/DisplayCode.h"

namespace qel {

namespace {

// The limit includes the "=" behind the name.
constexpr std::size_t kNameAndEqualMax = 31;
// The limit includes the two brackets.
constexpr std::size_t kUnitsMax = 30;

TVariableRecord* Var(const TModuleRecord& m, int32_t index) { return VariableAt(m, index); }

// The used variables of a module in list order.
template <class Visit>
void ForEachUsed(const TModuleRecord& m, Visit&& visit) {
    // UsedList counts from 1, with entry 0 left alone. An empty list gives a count of -1 and no
    // visit.
    const int32_t count = std::min<int32_t>(m.NumUsed, static_cast<int32_t>(m.UsedList.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t index = m.UsedList[static_cast<std::size_t>(i)];
        if (TVariableRecord* v = Var(m, index)) visit(index, *v);
    }
}

// An element of an array of the main program goes to the Arrays window instead, while
// that table exists to hold it: without one (a solve that made none) the element is
// shown, copied and saved here, never lost from both.
bool LeftToArraysWindow(const TVariableRecord& v, bool mainProgram) {
    // Array elements carry their subscripts in their names ("X[2]").
    const bool element = v.ArrayIndex != ArrayIndexUnknown || v.Name.find('[') != std::string::npos;
    // Elements in modules, and all elements in uncertainty mode, stay in this window.
    return mainProgram && Preferences.UseArraysWindow && element && !UncertaintyMode &&
           TableForms[ArraysTableKind] != nullptr;
}

// The Value of a string variable is the number of its text in the string pool. It is rounded, so
// that 41.9999 would still find entry 42.
std::string StringValue(const TVariableRecord& v) {
    return GetPooledString(static_cast<int32_t>(std::lround(static_cast<double>(v.Value))));
}

// Strings come without quotes and complex parts one by one, unlike in SolutionValueText.
std::string PlainValueText(const TVariableRecord& v) {
    if (v.IsString) return StringValue(v);
    return FormatNumber(v.Value, v.Format);
}

// Units that name a string variable ("...$") show that variable's string.
std::string UnitsText(const TModuleRecord& m, const TVariableRecord& v) {
    // When no string variable of that name is found, the units are shown as written.
    if (!v.Units.empty() && v.Units.back() == '$') {
        // By the module's name table: one look-up for each variable listed.
        const TVariableRecord* s = Var(m, FindVariableIn(const_cast<TModuleRecord*>(&m), v.Units));
        if (s && s->IsString) return StringValue(*s);
    }
    return v.Units;
}

bool IsComplexPair(const TVariableRecord& v) { return Preferences.ComplexMode && v.Partner != 0; }

// Both parts use the format of the real part, and a partner that cannot be found counts as zero.
// Form 1 is polar in degrees, form 2 polar in radians, and other forms are rectangular.
std::string ComplexValueText(const TModuleRecord& m, const TVariableRecord& real) {
    const TVariableRecord* imag = Var(m, real.Partner);
    const Extended re = real.Value, im = imag ? imag->Value : 0;
    const int32_t form = UnpackDisplayCode(ShownDisplayCode(real)).ComplexForm;
    if (form == 1 || form == 2) {
        const Extended magnitude = std::sqrt(re * re + im * im);
        // atan2 keeps the quadrant and also accepts a zero real part. For 3 and 4 the magnitude is
        // 5 and the angle 0.9273 radians, or 53.13 degrees.
        Extended angle = std::atan2(im, re);
        std::string text = FormatNumber(magnitude, real.Format) + PolarAngleChar;
        if (form == 1) return text + FormatNumber(angle * 180 / 3.14159265359L, real.Format) + "\xB0";
        return text + FormatNumber(angle, real.Format);
    }
    const bool automatic = real.Format.Kind == FormatAutomatic;
    std::string text;
    // In automatic format a part below 1E-6 is left out. When both are that small the real part
    // still shows, so the text is not empty.
    if (!(automatic && std::fabs(re) < 1E-6L && std::fabs(im) >= 1E-6L)) text = FormatNumber(re, real.Format);
    if (!(automatic && std::fabs(im) < 1E-6L)) {
        // The sign becomes the operator and the number is written as a magnitude: 3 and -4 give "3
        // - 4" and the imaginary unit.
        text += std::string(" ") + (im < 0 ? "- " : "+ ") + FormatNumber(std::fabs(im), real.Format) + " " + ImaginaryUnitChar;
    }
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    return text;
}

// In uncertainty mode the window shows the calculated variable (row 0) and the
// measured ones (row p, their place in the measured list); -1 for every other.
int32_t UncertaintyRow(int32_t index) {
    // Tested first, so a variable that is also in the measured list counts as the calculated one.
    if (index == UncertaintySettings.CalculatedVar) return 0;
    // The clamp keeps the loop inside the measured list whatever number is set.
    const int32_t count = std::clamp<int32_t>(UncertaintySettings.NumMeasured, 0, MaxMeasuredVariables);
    for (int32_t p = 1; p <= count; ++p)
        if (UncertaintySettings.MeasuredVars[static_cast<std::size_t>(p)] == index) return p;
    return -1;
}

// "±" and the uncertainty in the variable's format (absolute: a relative one is
// multiplied by the value); empty outside uncertainty mode or when none is set.
std::string UncertaintyText(const TVariableRecord& v) {
    // Written as a negated "less than", so that a NaN counts as not set, just like the blank
    // value.
    if (!UncertaintyMode || v.IsString || !(v.Uncertainty < BlankValue)) return {};
    // A relative uncertainty of 0.05 on a value of 200 shows as 10.
    const Extended u = v.UncertaintyRelative == 1 ? v.Uncertainty * v.Value : v.Uncertainty;
    return "\xB1" + FormatNumber(u, v.Format);
}

// Sections are held as plans first, because the column width depends on the items of all of them.
struct TSectionPlan {
    int32_t module = 0;
    std::string header;
    bool headerAdvance = false;  // a further line after the header
    std::vector<TSolutionItem> items;
};

// Sets arraysLeftOut but does not clear it, so one flag gathers the answer over all sections.
TSectionPlan PlanSection(int32_t moduleIndex, bool& arraysLeftOut) {
    TSectionPlan plan;
    plan.module = moduleIndex;
    const TModuleRecord& m = *ModuleList[static_cast<std::size_t>(moduleIndex)];
    const bool main = moduleIndex == 0;
    ForEachUsed(m, [&](int32_t index, TVariableRecord& v) {
        if (!v.Name.empty() && v.Name[0] == '@') return;  // per-call values belong to their module's call
        const int16_t code = ShownDisplayCode(v);
        // The last decimal digit of the code tells whether a variable is hidden. This comes before
        // the array test, so hidden elements alone do not bring up the note about the Arrays
        // window.
        if (code % 10 == dsHidden) return;
        if (UncertaintyMode && UncertaintyRow(index) < 0) return;
        if (LeftToArraysWindow(v, main)) {
            arraysLeftOut = true;
            return;
        }
        TSolutionItem item;
        item.Module = moduleIndex;
        item.Variable = index;
        item.Code = code;
        item.Selected = IsSelectedInSolution(v);
        item.Name = v.Name;
        // The two parts of a pair make one item: the imaginary one is skipped, and the real one
        // loses the last two characters of its name.
        if (IsComplexPair(v)) {
            if (v.ComplexPart == 1) return;  // shown at its real part
            item.Name = v.Name.substr(0, v.Name.size() >= 2 ? v.Name.size() - 2 : v.Name.size());
        } else if (Preferences.ComplexMode && v.IsString && v.Name.size() > 2) {
            item.Name = v.Name.substr(0, v.Name.size() - 2);
        }
        // The " = " and the blank at the end belong to the value, so they count in the measured
        // widths.
        item.Value = " = " + SolutionValueText(m, v) + UncertaintyText(v) + " ";
        if (!v.IsString) {
            const std::string units = UnitsText(m, v);
            if (!units.empty()) item.Units = CutCopy("[" + units + "]", kUnitsMax);
        }
        plan.items.push_back(std::move(item));
    });
    // The main program gets a heading only when there are modules to tell it from.
    if (main) {
        if (ModuleList.size() > 1) {
            plan.header = "Variables in MAIN program";
            plan.headerAdvance = true;
        }
    } else {
        plan.header = "Variables in Module " + m.Name;
        plan.headerAdvance = true;
    }
    return plan;
}

// Modules after the main program whose values the window lists.
bool ModuleListed(const TModuleRecord& m) { return !m.IsLibrary && m.IsUsed; }

}  // namespace

// Only the real part of a pair gives the combined complex text; an imaginary part gives its own
// number.
std::string SolutionValueText(const TModuleRecord& module, const TVariableRecord& v) {
    if (v.IsString) return "'" + StringValue(v) + "'";
    if (IsComplexPair(v) && v.ComplexPart == 0) return ComplexValueText(module, v);
    return FormatNumber(v.Value, v.Format);
}

// Complex mode names the angle unit alone. Otherwise a line reads, for example, "Unit Settings:
// [K]/[bar]/[kg]/[degrees]".
std::string UnitSettingsLine() {
    if (Preferences.ComplexMode)
        return std::string("Complex Number Mode: Angular values in ") + (UnitSettings.Radians ? "[radians]" : "[degrees]");
    const bool english = IsEnglishUnits(UnitSettings);
    std::string t = english ? (UnitSettings.AbsoluteTemperature ? "[R]" : "[F]") : (UnitSettings.AbsoluteTemperature ? "[K]" : "[C]");
    std::string p = english ? (UnitSettings.PressureUnit ? "[atm]" : "[psia]") : (UnitSettings.PressureUnit ? "[bar]" : "[kPa]");
    std::string a = english ? (UnitSettings.MolarBasis ? "[lbmol]" : "[lbm]") : (UnitSettings.MolarBasis ? "[kmol]" : "[kg]");
    std::string angle = UnitSettings.Radians ? "[radians]" : "[degrees]";
    return "Unit Settings: " + t + "/" + p + "/" + a + "/" + angle;
}

// Cut to tenths, not rounded: 12399 ms gives 123 tenths and "12.3" with a point as separator.
// Below one second the whole part stays empty, so 450 ms gives ".4".
std::string CalculationTimeText(uint32_t elapsedMs, char decimalSeparator) {
    std::string tenths = std::to_string(elapsedMs / 100);
    std::string whole = tenths.substr(0, tenths.size() - 1);
    if (whole == "0") whole.clear();
    return "Calculation time = " + whole + decimalSeparator + tenths.back() + " sec";
}

TSolutionLayout LayoutSolution(int32_t widthChars, bool screen, uint32_t elapsedMs, const TTextWidth& widthOf) {
    TSolutionLayout out;
    // Without a main program the layout stays empty.
    if (ModuleList.empty() || !ModuleList[0]) return out;
    const int32_t origin = screen ? 2 : 0;
    int32_t line = -1;
    // Reads line by reference, so each text lands on the line that is current at the call.
    auto text = [&](const std::string& s, int32_t kind) { out.Texts.push_back({line, origin, s, kind}); };
    if (PropertyFunctionsUsed || Preferences.ComplexMode) {
        ++line;
        text(UnitSettingsLine(), tkRedText);
    }
    if (MinMaxMode) {
        const TModuleRecord& main = *ModuleList[0];
        auto name = [&](int32_t index) {
            const TVariableRecord* v = Var(main, index);
            return v ? v->Name : std::string();
        };
        std::string s = (MinMaxSettings.Maximize ? "Maximization of " : "Minimization of ") + name(MinMaxSettings.ObjectiveVar) + "(";
        // At most ten names are listed, whatever NumIndependent says.
        for (int32_t k = 0; k < MinMaxSettings.NumIndependent && k < 10; ++k)
            s += (k ? "," : "") + name(MinMaxSettings.Independent[static_cast<std::size_t>(k)]);
        ++line;
        text(s + ")", tkGreenText);
    }
    bool arraysLeftOut = false;
    std::vector<TSectionPlan> plans;
    // Uncertainty results are the main program's only.
    for (std::size_t m = 1; m < ModuleList.size() && !UncertaintyMode; ++m)
        if (ModuleList[m] && ModuleListed(*ModuleList[m])) plans.push_back(PlanSection(static_cast<int32_t>(m), arraysLeftOut));
    plans.push_back(PlanSection(0, arraysLeftOut));

    // One column width for the whole window, from the widest item.
    auto width = [&](const std::string& s) { return widthOf ? widthOf(s) : static_cast<int32_t>(s.size()); };
    int32_t widest = 0;
    for (const TSectionPlan& p : plans)
        for (const TSolutionItem& item : p.items) widest = std::max(widest, width(item.Name + item.Value + item.Units));
    out.ColumnWidth = widest + 2;
    // With 100 characters and a widest item of 28, the column width is 30, three columns fit, and
    // the pitch becomes 33 to spread them over the window. A window narrower than one item still
    // gets one column.
    out.Columns = std::max(1, widthChars / std::max(1, out.ColumnWidth));
    // One item per line leaves room for the derivative beside it. This must come before the pitch,
    // which divides by the number of columns.
    if (UncertaintyMode) out.Columns = 1;
    const int32_t pitch = std::max(out.ColumnWidth, widthChars / out.Columns);

    for (std::size_t s = 0; s < plans.size(); ++s) {
        TSectionPlan& p = plans[s];
        const bool main = p.module == 0;
        ++line;
        if (!p.header.empty()) {
            text(p.header, tkBoldText);
            if (p.headerAdvance) ++line;
        }
        int32_t column = 0;
        for (TSolutionItem& item : p.items) {
            item.Line = line;
            item.Column = origin + column * pitch;
            item.Width = width(item.Name + item.Value);
            out.Items.push_back(item);
            if (++column == out.Columns) {
                column = 0;
                ++line;
            }
        }
        if (column == 0 && !p.items.empty()) --line;  // the row ended exactly at the last item
        // Together with the step at the start of the next section, this leaves a blank line after
        // a module.
        if (!main) ++line;
    }
    // Beside each measured variable, the partial derivative of the calculated variable
    // by it ("\xB6" is the Symbol font's partial sign).
    if (UncertaintyMode) {
        const TVariableRecord* calculated = Var(*ModuleList[0], UncertaintySettings.CalculatedVar);
        for (const TSolutionItem& item : out.Items) {
            const int32_t row = UncertaintyRow(item.Variable);
            const TVariableRecord* v = Var(*ModuleList[0], item.Variable);
            // Row 0 is the calculated variable itself, which gets no derivative. The items all
            // belong to the main program here, because modules are not planned in uncertainty
            // mode.
            if (row < 1 || !calculated || !v) continue;
            out.Texts.push_back({item.Line, origin + widest + 5,
                                 "\xB6" + calculated->Name + "/\xB6" + v->Name + " = " +
                                     FormatNumber(UncertaintySettings.Partials[static_cast<std::size_t>(row)], v->Format),
                                 tkSymbolText});
        }
    }
    // Calculation time and the arrays note are for the screen; a printed layout ends with the
    // items.
    if (screen) {
        line += 2;
        text(CalculationTimeText(elapsedMs, DecimalSeparator), tkGreenText);
        if (arraysLeftOut) {
            line += 2;
            text("Array variables are in the Arrays window", tkBlueText);
        }
    }
    out.LastLine = line;
    return out;
}

// Looks at CurrentModule alone. Hidden variables and elements left to the Arrays window do not
// count.
bool VarinSolution() {
    if (!CurrentModule) return false;
    const bool main = CurrentModule == MainModule;
    bool any = false;
    ForEachUsed(*CurrentModule, [&](int32_t, TVariableRecord& v) {
        if (ShownDisplayCode(v) % 10 != dsHidden && !LeftToArraysWindow(v, main)) any = true;
    });
    return any;
}

namespace {

enum class TTextLineUse { Copied, Saved };

// "name=value [units]" as copied and saved. A saved line shows the string of a
// variable named by the units and keeps its blank without units (the file's form);
// a copied line ends at its value then, as a pasted cell should.
std::string SolutionTextLine(const TModuleRecord& m, const TVariableRecord& v, TTextLineUse use) {
    std::string name;
    FormatModuleVariableName(v.Name, name);
    // The name is cut on its own, so a long name cannot take space from the value.
    std::string line = CutCopy(name + "=", kNameAndEqualMax) + PlainValueText(v);
    const std::string units = use == TTextLineUse::Saved ? UnitsText(m, v) : v.Units;
    if (!units.empty() || use == TTextLineUse::Saved) line += " ";
    if (!units.empty()) line += CutCopy("[" + units + "]", kUnitsMax);
    // The line end is added after the cut, so it is kept on a long line too.
    return CutCopy(line) + "\r\n";
}

}  // namespace

// Both parts of a complex pair are copied, each on its own line. Without a main program the text
// is empty.
std::string SolutionCopyText() {
    std::string text;
    if (!MainModule) return text;
    ForEachUsed(*MainModule, [&](int32_t, TVariableRecord& v) {
        if (ShownDisplayCode(v) % 10 == dsHidden || LeftToArraysWindow(v, true)) return;
        text += SolutionTextLine(*MainModule, v, TTextLineUse::Copied);
    });
    return text;
}

bool SaveSolution(const std::string& path, bool append) {
    std::string text;
    if (MainModule) {
        // A run by automation or a macro also saves the hidden variables.
        const bool hiddenToo = AutomationRun || MacroExecuting;
        ForEachUsed(*MainModule, [&](int32_t, TVariableRecord& v) {
            if (LeftToArraysWindow(v, true)) return;
            if (ShownDisplayCode(v) % 10 == dsHidden && !hiddenToo) return;
            text += SolutionTextLine(*MainModule, v, TTextLineUse::Saved);
        });
    }
    // Written even when no variable was saved; it parts this block from one appended later.
    text += "\r\n";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const int code = append ? AppendToFileSafely(path, bytes) : WriteFileAtomically(path, bytes);
    // Code 0 means success. Other codes are recorded with the path before false is returned.
    if (code == 0) return true;
    SetIOError(code, path);
    return false;
}

// A module or variable number that does not exist changes nothing.
void ToggleSolutionSelection(int32_t module, int32_t variable) {
    if (module < 0 || static_cast<std::size_t>(module) >= ModuleList.size() || !ModuleList[static_cast<std::size_t>(module)]) return;
    if (TVariableRecord* v = Var(*ModuleList[static_cast<std::size_t>(module)], variable))
        SetSelectedInSolution(*v, !IsSelectedInSolution(*v));
}

void UnselectSolution() {
    for (TModuleRecord* m : ModuleList) {
        if (!m) continue;
        // Goes over all variables, not just the used ones, so a selection on a variable no longer
        // shown is cleared too. Selection is the negative sign of Listed, and the number itself is
        // kept.
        for (int32_t i = 1; i <= m->NumVariables; ++i)
            if (TVariableRecord* v = Var(*m, i); v && v->Listed < 0) v->Listed = static_cast<int16_t>(-v->Listed);
    }
}

// Adds to the present selection; to replace it, UnselectSolution has to run first.
void SelectSolutionItems(const std::vector<TSolutionItem>& items) {
    for (const TSolutionItem& item : items) {
        if (item.Module < 0 || static_cast<std::size_t>(item.Module) >= ModuleList.size()) continue;
        if (TVariableRecord* v = Var(*ModuleList[static_cast<std::size_t>(item.Module)], item.Variable))
            SetSelectedInSolution(*v, true);
    }
}

}  // namespace qel
