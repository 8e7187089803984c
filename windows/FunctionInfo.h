// The Function Information dialog without its display: the functions equations can
// call in four categories, the example call of the chosen one, and what its help
// buttons show. It remembers the category, each category's row and the substance
// from one showing to the next.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

enum TFunctionCategory : int32_t {
    fcMath = 1,
    fcThermo = 2,
    fcUserLibrary = 3,
    fcExternal = 4,
};

// What a help button asks for: a page of the program's help ("#section" may follow),
// or the help window with a file (a help file, or a listing of a library file).
struct FunctionHelpRequest {
    enum Kind { None, ProgramHelp, HelpWindow } kind = None;
    std::string page;
    std::string fileName;
    std::string subject;
    uint8_t findHelpBlock = 0;
    uint8_t joinHelpLines = 0;
    uint8_t showListing = 0;
};

// A substance's Fluid Info: a built-in's section of the program's help, or for a user
// fluid the description its file names (description, shown as text); nothing for
// DEFER, an index out of the table or a user fluid without one.
FunctionHelpRequest FluidInfoFor(int32_t substance, std::string& description);

// The text after a property function's name in the list, by its number 1..24 and
// the unit settings.
std::string PropFuncUnits(int32_t number);

class FunctionInfo {
public:
    // Showing: the categories that can be chosen, and the remembered one filled.
    void Activate();
    bool CategoryEnabled(int32_t category) const;
    int32_t Category() const { return category_; }
    // Chooses a category; the list and the example follow.
    void ShowCategory(int32_t category);

    // The functions of the category, in alphabetical order.
    const std::vector<std::string>& Names() const { return names_; }
    int32_t SelectedRow() const;
    void SelectRow(int32_t row);
    // The substances in alphabetical order (thermophysical properties only).
    std::vector<std::string> SubstanceNames() const;
    int32_t SelectedSubstanceRow() const { return substanceRow_; }
    void SelectSubstance(int32_t row);

    bool SubstancesShown() const { return category_ == fcThermo; }
    bool FluidInfoShown() const { return category_ == fcThermo; }
    bool ViewShown() const { return viewShown_; }
    const std::string& Example() const { return example_; }

    // Function Info, View and Fluid Info.
    FunctionHelpRequest HelpFor() const;
    FunctionHelpRequest ViewRequest() const;
    // The selected substance's help (FluidInfoFor).
    FunctionHelpRequest FluidInfoRequest(std::string& description) const;

    // Puts the state back to a fresh program's (math functions, nothing chosen).
    void Reset();

private:
    struct Item {
        std::string name;
        int32_t source = 0;   // index in the category's own table or list
        bool second = false;  // a library module (3) or an external procedure (4)
    };
    void Fill();
    void SetExample();
    std::string PropertyExample(int32_t function, int32_t substance) const;
    std::string LibraryExample(const Item& item);
    std::string ExternalExample(const Item& item) const;
    const Item* SelectedItem() const;

    int32_t category_ = fcMath;
    std::vector<Item> items_;
    std::vector<std::string> names_;
    int32_t rows_[5] = {-1, -1, -1, -1, -1};
    int32_t substanceRow_ = -1;
    std::string example_;
    bool viewShown_ = false;
    std::string viewFile_;
};

// What the example shows for a property the substance's model has not.
inline constexpr const char* ExampleNotApplicable = "not applicable";

// Whether Paste may put the example (as the user may have edited it) into the
// equations: not when it is empty or says that the function does not apply.
bool ExamplePastes(const std::string& example);

// Paste: the example replaces the Equations window's selection (or goes in at the
// caret) and the caret follows it; the clipboard is not touched.
class EquationWindowServices;
void PasteFunctionExample(EquationWindowServices& editor, const std::string& example);

// The dialog's state, kept for the whole run.
FunctionInfo& FunctionInfoState();

}  // namespace qel
