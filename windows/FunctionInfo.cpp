/*
 * Turns the function, property, routine, module and external tables into a sorted list, an example
 * call and help requests. Activate and ShowCategory settle the category and call Fill, which
 * rebuilds the items and ends in SetExample; SelectRow and SelectSubstance only move a row and
 * call SetExample again. Each item keeps an index into its source table or list, so items are good
 * only while those stand as they were at the last Fill. SetExample also settles viewShown_ and
 * viewFile_, which ViewRequest reads later. The request methods open nothing: they return a record
 * whose kind stays None when there is no page or file to open.
 */
#include "windows/FunctionInfo.h"

#include <algorithm>
#include <memory>
#include "core/base/ShellServices.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/PropertyOperations.h"
#include "core/functions/Substances.h"
#include "core/help/HelpTopics.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

std::string Units(const char* si, const char* english) { return IsEnglishUnits() ? english : si; }

// Two settings choose one of four texts: the basis picks within each pair, then Units picks the
// pair. Molar basis with English units gives enMolar.
std::string MolarOr(const char* siMass, const char* siMolar, const char* enMass, const char* enMolar) {
    const bool molar = UnitSettings.MolarBasis == 1;
    return Units(molar ? siMolar : siMass, molar ? enMolar : enMass);
}

// The external routines in registration order.
template <class Record>
std::vector<const Record*> ListOf(const Record* first) {
    // A position in this vector is what Item::source holds for external routines, so Fill,
    // ExternalExample and HelpFor must all walk the list in this same order.
    std::vector<const Record*> list;
    for (const Record* r = first; r; r = r->Next) list.push_back(r);
    return list;
}

bool HasLibraryRoutine() {
    // The table is used from 1 to RoutineCount inclusive, and a slot in it may be null.
    for (int32_t i = 1; i <= RoutineCount; ++i)
        if (RoutineTable[i] && RoutineTable[i]->IsLibrary) return true;
    return false;
}

bool IsUsedLibraryModule(const TModuleRecord* module) {
    return module && module->IsLibrary && module->NumVariables > 0;
}

bool HasUsedLibraryModule() {
    return std::any_of(ModuleList.begin(), ModuleList.end(), IsUsedLibraryModule);
}

// The text a routine leaves in its length-prefixed text argument.
std::string PrefixedText(const unsigned char* text) {
    // The first byte is the length and the characters start after it. The cap is the limit the
    // routine was given, so a larger length byte reads no further; a zero length gives an empty
    // string.
    return std::string(reinterpret_cast<const char*>(text) + 1, std::min<std::size_t>(text[0], QelTextMaxLength));
}

}  // namespace

// Reads the unit settings at each call. Number 5 on a molar basis in SI units gives "[m3/kmol]"; a
// number without a case, such as 9, gives "[ ]".
std::string PropFuncUnits(int32_t number) {
    const bool absolute = UnitSettings.AbsoluteTemperature == 1;
    const bool secondPressure = UnitSettings.PressureUnit == 1;
    switch (number) {
        case 1: return Units("[kg/kmol]", "[lbm/lbmol]");
        case 2: case 13: case 14: case 17:
            return absolute ? Units("[K]", "[R]") : Units("[C]", "[F]");
        case 3: case 18:
            return secondPressure ? Units("[bar]", "[atm]") : Units("[kPa]", "[psia]");
        case 4: return MolarOr("[kg/m3]", "[kmol/m3]", "[lbm/ft3]", "[lbmol/ft3]");
        case 5: case 19: return MolarOr("[m3/kg]", "[m3/kmol]", "[ft3/lbm]", "[ft3/lbmol]");
        case 6: case 7: return MolarOr("[kJ/kg]", "[kJ/kmol]", "[Btu/lbm]", "[Btu/lbmol]");
        case 8: case 11: return MolarOr("[kJ/kg-K]", "[kJ/kmol-K]", "[Btu/lbm-R]", "[Btu/lbmol-R]");
        case 10: return Units("[W/m-K]", "[Btu/hr-ft-R]");
        case 12: return Units("[kg/m-s]", "[lbm/ft-hr]");
        case 15: return Units("[kg/kg]", "[lbm/lbm]");
        case 23: return Units("[N/m]", "[lbf/ft]");
        case 24: return Units("[1/K]", "[1/R]");
        default: return "[ ]";
    }
}

bool ExamplePastes(const std::string& example) {
    // The refusal text holds no comma, so the separator change at the end of SetExample cannot
    // spoil this comparison.
    return example.find_first_not_of(' ') != std::string::npos && example != ExampleNotApplicable;
}

void PasteFunctionExample(EquationWindowServices& editor, const std::string& example) {
    // The start is read before the replacement, which may move the selection. With start 10 and an
    // example of 8 characters the caret ends at 18.
    const int32_t start = editor.SelectionStart();
    editor.ReplaceRange(start, editor.SelectionLength(), example);
    editor.SetSelection(start + static_cast<int32_t>(example.size()), 0);
}

FunctionInfo& FunctionInfoState() {
    static FunctionInfo state;
    return state;
}

// Leaves the lists empty as well; they are filled again by Activate, or by ShowCategory with a
// category other than math.
void FunctionInfo::Reset() { *this = FunctionInfo(); }

// Both places that change category_ after construction pass through here, so it stays within 1 to
// 4 and can index rows_ directly; element 0 of rows_ is unused.
bool FunctionInfo::CategoryEnabled(int32_t category) const {
    switch (category) {
        case fcMath: case fcThermo: return true;
        case fcUserLibrary: return HasLibraryRoutine() || HasUsedLibraryModule();
        case fcExternal: return ExternalFunctions != nullptr || ExternalProcedures != nullptr;
        default: return false;
    }
}

void FunctionInfo::Activate() {
    // A category emptied since the last showing (a new model) falls back to math.
    if (!CategoryEnabled(category_)) category_ = fcMath;
    // Refills even when the category is unchanged, because the tables behind the stored indexes
    // may have changed since the last showing.
    Fill();
}

void FunctionInfo::ShowCategory(int32_t category) {
    // Choosing the current category again does nothing, so this is no way to refresh the list;
    // Activate is.
    if (category == category_ || !CategoryEnabled(category)) return;
    category_ = category;
    Fill();
}

void FunctionInfo::Fill() {
    items_.clear();
    switch (category_) {
        case fcMath:
            for (int32_t i = 1; i <= BuiltinFunctionCount; ++i)
                if (BuiltinFunctions[i]) items_.push_back({BuiltinFunctions[i]->Name, i});
            break;
        // The units become part of the stored name here, so a changed unit setting shows only
        // after the next Fill.
        case fcThermo:
            for (int32_t i = 1; i <= PropertyFunctionCount; ++i)
                if (PropertyFunctions[i]) items_.push_back({PropertyFunctions[i]->Name + " " + PropFuncUnits(i), i});
            break;
        case fcUserLibrary:
            for (int32_t i = 1; i <= RoutineCount; ++i)
                if (RoutineTable[i] && RoutineTable[i]->IsLibrary) items_.push_back({RoutineTable[i]->Name, i});
            // Modules are indexed from 0 and routines from 1. The flag set to true on module items
            // tells LibraryExample and HelpFor which table the number belongs to.
            for (std::size_t m = 0; m < ModuleList.size(); ++m)
                if (IsUsedLibraryModule(ModuleList[m]))
                    items_.push_back({ModuleList[m]->Name, static_cast<int32_t>(m), true});
            break;
        // Functions and procedures are numbered separately, each from 0, so the same source value
        // can occur twice; the flag marks the procedures.
        case fcExternal: {
            const auto functions = ListOf(ExternalFunctions);
            for (std::size_t i = 0; i < functions.size(); ++i)
                items_.push_back({functions[i]->UpperName, static_cast<int32_t>(i)});
            const auto procedures = ListOf(ExternalProcedures);
            for (std::size_t i = 0; i < procedures.size(); ++i)
                items_.push_back({procedures[i]->UpperName, static_cast<int32_t>(i), true});
            break;
        }
        default: break;
    }
    // Sorting moves whole items, so each name keeps its source index. Being stable, it leaves
    // names that differ only in case in the order they were added, such as a function before a
    // procedure.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return UpperCaseAscii(a.name) < UpperCaseAscii(b.name);
    });
    // Built after the sort so that row n means the same entry in names_ and items_.
    names_.clear();
    for (const Item& item : items_) names_.push_back(item.name);
    // A remembered row is a position, not a name. It survives if it still fits the new list and
    // otherwise becomes -1, nothing chosen.
    if (rows_[category_] >= static_cast<int32_t>(items_.size())) rows_[category_] = -1;
    if (substanceRow_ >= SubstanceCount) substanceRow_ = -1;
    SetExample();
}

int32_t FunctionInfo::SelectedRow() const { return rows_[category_]; }

void FunctionInfo::SelectRow(int32_t row) {
    // -1 is accepted and clears the choice; any other row outside the list is ignored and the old
    // choice stays.
    if (row < -1 || row >= static_cast<int32_t>(items_.size())) return;
    rows_[category_] = row;
    SetExample();
}

std::vector<std::string> FunctionInfo::SubstanceNames() const {
    std::vector<std::string> names;
    for (int32_t position = 1; position <= SubstanceCount; ++position) {
        const int32_t index = SubstanceAtAlphaPosition(position);
        if (index > 0) names.push_back(Substances[index].Name);
    }
    return names;
}

void FunctionInfo::SelectSubstance(int32_t row) {
    if (row < -1 || row >= SubstanceCount) return;
    substanceRow_ = row;
    SetExample();
}

// The pointer leads into items_, so it must not be kept across a Fill.
const FunctionInfo::Item* FunctionInfo::SelectedItem() const {
    const int32_t row = rows_[category_];
    return row >= 0 && row < static_cast<int32_t>(items_.size()) ? &items_[row] : nullptr;
}

namespace {

// The substance's own model says that it has no such property, whatever the state:
// Air and the other ideal gases but a few have no critical point, moist air no molar
// mass or Prandtl number of its own, NO2 no viscosity data.
bool ModelRefuses(const TBuiltinFunction& record, int32_t substance) {
    const TErrorStateAside made;
    const std::unique_ptr<TFluidObject> object = MakeFluidObject(substance);
    // If the object cannot be made, the model has not been heard, so this counts as no refusal and
    // the example is still offered.
    if (!object || made.Code() > 0) return false;
    // A second aside, so that the code read below belongs to the property call alone and not to
    // making the object.
    const TErrorStateAside asked;
    bool called = false;
    // The inputs are left at their defaults, so the call may fail for reasons of state. Only the
    // four codes tested below count as a refusal; any other error is ignored.
    CallPropertyOperation(*object, record.Opcode, record.SubOpcode, TPropertyInputs{}, called);
    const int32_t code = asked.Code();
    return called && (code == ErrNoCriticalProperties || code == ErrMoistAirMolarMass ||
                      code == ErrNotForPsychrometrics || code == ErrPropertyNotAvailable);
}

}  // namespace

std::string FunctionInfo::PropertyExample(int32_t function, int32_t substance) const {
    const TBuiltinFunction& record = *PropertyFunctions[function];
    const std::string& name = record.Name;
    const std::string& substanceName = Substances[substance].Name;
    // The template's leading number selects the argument pattern. atoi gives 0 when there is none,
    // and the example is then just the name and the substance, with the closing bracket.
    const int32_t indicator = std::atoi(record.Template.c_str());
    std::string tail = ")";
    if (indicator >= 1) {
        const int32_t kind = std::abs(Substances[substance].Kind);
        // A kind outside 1 to 3 would reach into the messages of a neighbouring indicator.
        if (kind < 1 || kind > 3) return ExampleNotApplicable;
        // Each indicator owns three consecutive messages, one for each kind. Indicator 2 with kind
        // 3 gives the first message number plus 5. A message of "-" marks a pair without an
        // example.
        tail = LoadMessageText(MsgPropertyExampleFirst - 1 + 3 * (indicator - 1) + kind);
        if (tail == "-") return ExampleNotApplicable;
    }
    // Asked last, since it builds a fluid object and calls it, while the checks above only read
    // tables.
    if (ModelRefuses(record, substance)) return ExampleNotApplicable;
    return name + "(" + substanceName + tail;
}

// Besides returning the text it sets viewShown_ and viewFile_, which SetExample has just cleared.
std::string FunctionInfo::LibraryExample(const Item& item) {
    viewShown_ = true;
    if (item.second) {
        const TModuleRecord& module = *ModuleList[static_cast<std::size_t>(item.source)];
        viewFile_ = module.LibraryFile;
        // CALL replaces the first six characters and adds no blank of its own: "MODULE Mix(a:b)"
        // becomes "CALL Mix(a:b)". A header of six characters or fewer leaves the bare word.
        return "CALL" + (module.Header.size() > 6 ? module.Header.substr(6) : std::string());
    }
    const TRoutineRecord& routine = *RoutineTable[item.source];
    viewFile_ = routine.LibraryFile ? *routine.LibraryFile : std::string();
    if (viewFile_.empty()) {
        viewShown_ = false;
        return "not available";
    }
    std::string heading = routine.HeaderText;
    // The search runs on an upper-case copy, but the cut is made in the original, which keeps its
    // spelling. "Function f(x)" is cut at 9, leaving "f(x)"; the min keeps substr from throwing
    // when nothing follows the word.
    const std::size_t word = UpperCaseAscii(heading).find("FUNCTION");
    if (word != std::string::npos) heading = heading.substr(std::min(heading.size(), word + 9));
    if (routine.NumOutputs > 0) {
        // The offset counts from 0 in the heading, and one that is negative or past the end
        // changes nothing.
        if (routine.ColonOffset >= 0 && routine.ColonOffset < static_cast<int32_t>(heading.size()))
            heading[static_cast<std::size_t>(routine.ColonOffset)] = ':';
        heading = "CALL " + heading;
    }
    return heading;
}

namespace {

// The help text is the library's own: a library whose routines were registered from
// its kept names loads now. One that cannot be loaded has no example, and its error
// is not the model's.
template <class Record>
bool LoadedForHelp(const Record& routine) {
    const TErrorStateAside aside;
    // ListOf hands out const pointers, hence the cast; the reference still names the record in the
    // shared list, not a copy.
    return BindExternalRoutine(const_cast<Record&>(routine));
}

}  // namespace

std::string FunctionInfo::ExternalExample(const Item& item) const {
    // Zeroed so that a routine that writes nothing leaves length 0, which ends as "no example
    // available".
    unsigned char text[QelTextBufferSize] = {};
    if (item.second) {
        const auto procedures = ListOf(ExternalProcedures);
        const TExternalProcedure& routine = *procedures[static_cast<std::size_t>(item.source)];
        // The FORTRAN form has no help mode: asking it would run it.
        if (routine.IsFortran || !LoadedForHelp(routine) || !routine.EntryPoint) return "no example available";
        // The arguments after the mode are null, so a routine has to look at the mode before it
        // touches them.
        routine.EntryPoint(text, QelTextMaxLength, QelModeHelp, nullptr, nullptr);
    } else {
        const auto functions = ListOf(ExternalFunctions);
        const TExternalFunction& routine = *functions[static_cast<std::size_t>(item.source)];
        // The entry point is tested after the load, which is what may supply it.
        if (!LoadedForHelp(routine) || !routine.EntryPoint) return "no example available";
        routine.EntryPoint(text, QelTextMaxLength, QelModeHelp, nullptr);
    }
    const std::string example = PrefixedText(text);
    return example.empty() ? "no example available" : example;
}

void FunctionInfo::SetExample() {
    // Cleared first because the branches below set only what applies to them; without this, View
    // could still offer the previous item's file.
    viewShown_ = false;
    viewFile_.clear();
    example_.clear();
    const Item* item = SelectedItem();
    if (!item) {
        if (category_ == fcUserLibrary) example_ = "There are no QEL library files.";
        else if (category_ == fcExternal) example_ = "There are no external library routines";
    } else if (category_ == fcMath) {
        example_ = BuiltinFunctions[item->source]->Template;
    } else if (category_ == fcThermo) {
        // Rows count from 0 and alphabetical positions from 1. Without a chosen substance the
        // result is 0 and the example stays empty.
        const int32_t substance = substanceRow_ >= 0 ? SubstanceAtAlphaPosition(substanceRow_ + 1) : 0;
        if (substance > 0) example_ = PropertyExample(item->source, substance);
    } else if (category_ == fcUserLibrary) {
        example_ = LibraryExample(*item);
    } else {
        example_ = ExternalExample(*item);
    }
    // Done once here for all categories, so the example builders can write plain commas: with ';'
    // as separator "f(a,b)" becomes "f(a;b)".
    if (ListSeparator != ',') std::replace(example_.begin(), example_.end(), ',', ListSeparator);
}

FunctionHelpRequest FunctionInfo::HelpFor() const {
    FunctionHelpRequest request;
    const Item* item = SelectedItem();
    if (category_ == fcMath || category_ == fcThermo) {
        request.kind = FunctionHelpRequest::ProgramHelp;
        // The general page is the default; it gives way only when the chosen function has a help
        // page of its own.
        request.page = HelpTopicPage(HelpTopic::FunctionInfo);
        if (item) {
            const TBuiltinFunction* record =
                category_ == fcMath ? BuiltinFunctions[item->source] : PropertyFunctions[item->source];
            if (record && !record->HelpPage.empty()) {
                request.page = record->HelpPage;
                request.subject = record->Name;
            }
        }
        return request;
    }
    if (!item) return request;
    request.kind = FunctionHelpRequest::HelpWindow;
    request.joinHelpLines = 1;
    if (category_ == fcExternal) {
        // The routine's help file beside its library; the library itself is no text.
        if (item->second) request.fileName = ListOf(ExternalProcedures)[static_cast<std::size_t>(item->source)]->HelpFile;
        else request.fileName = ListOf(ExternalFunctions)[static_cast<std::size_t>(item->source)]->HelpFile;
        request.subject = item->name;
        return request;
    }
    std::string library;
    std::string help;
    if (item->second) {
        const TModuleRecord& module = *ModuleList[static_cast<std::size_t>(item->source)];
        library = module.LibraryFile;
        help = module.HelpFile;
    } else {
        const TRoutineRecord& routine = *RoutineTable[item->source];
        library = routine.LibraryFile ? *routine.LibraryFile : std::string();
        help = routine.HelpFile ? *routine.HelpFile : std::string();
    }
    // Returns a new blank request, because the kind and the line joining were already set above.
    if (library.empty()) return FunctionHelpRequest{};
    request.subject = UpperCaseAscii(item->name);
    // A help name of one or two characters ("$") means: no help file, the library's
    // text is listed. Help inside a library text is its routine's "{$" block.
    if (help.size() > 2) {
        request.fileName = help;
        // The ending is compared in upper case, so "pump.lib" asks for the help block and
        // "pump.txt" does not.
        request.findHelpBlock = UpperCaseAscii(help).ends_with(".LIB") ? 1 : 0;
    } else {
        request.fileName = library;
        request.showListing = 1;
        request.joinHelpLines = 0;
    }
    return request;
}

FunctionHelpRequest FunctionInfo::ViewRequest() const {
    FunctionHelpRequest request;
    if (!viewShown_ || viewFile_.empty()) return request;
    request.kind = FunctionHelpRequest::HelpWindow;
    request.fileName = viewFile_;
    request.subject = viewFile_;
    request.showListing = 1;
    return request;
}

FunctionHelpRequest FunctionInfo::FluidInfoRequest(std::string& description) const {
    const int32_t substance = substanceRow_ >= 0 ? SubstanceAtAlphaPosition(substanceRow_ + 1) : 0;
    return FluidInfoFor(substance, description);
}

FunctionHelpRequest FluidInfoFor(int32_t substance, std::string& description) {
    FunctionHelpRequest request;
    // Emptied before any return, so the caller never sees an earlier fluid's text.
    description.clear();
    if (substance <= 0 || substance > SubstanceCount || substance > MaxSubstanceIndex) return request;
    const TSubstanceEntry& entry = Substances[static_cast<std::size_t>(substance)];
    if (!entry.HelpPage.empty()) {
        request.kind = FunctionHelpRequest::ProgramHelp;
        request.page = entry.HelpPage;
        request.subject = entry.Name;
    } else if (entry.HelpId < 0 && static_cast<std::size_t>(-entry.HelpId) <= FluidInfoFiles.size()) {
        // Negative ids count from -1: an id of -3 reads element 2. The request's kind stays None
        // here and the caller gets the description instead.
        description = FluidInfoFiles[static_cast<std::size_t>(-entry.HelpId) - 1];
    }
    return request;
}

}  // namespace qel
