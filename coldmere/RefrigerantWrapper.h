// TRefrigerantWrapper: the one object through which the exports reach the fluids.
// It holds the catalogue, keeps at most one fluid object as the current fluid,
// selects it by catalogue number or by name, and runs every property request
// inside a guard that turns a missing fluid, an exception or a non-finite result
// into ErrorValue and remembers why.
//
// Each fluid's chosen reference state and the compositions set for it are kept by
// catalogue number and given to the fluid again whenever it is created anew, so a
// model that alternates between fluids keeps each on the scale it chose.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "coldmere/Catalogue.h"
#include "coldmere/CommonTypes.h"
#include "coldmere/fluids/CRefProp.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// Why the last guarded request gave ErrorValue.
enum class TFailure { None, NoFluid, NotComputed, DataNotAvailable, BadComposition, Refused };

// Raised by SetConcentrations for mole fractions that are negative or do not sum
// to 1 within 1e-6; the composition stays as it was.
class TBadComposition : public std::runtime_error {
public:
    TBadComposition() : std::runtime_error("bad composition") {}
};

// The columns a name is looked up in.
enum TCatalogueColumn { ColumnRNumber = 1, ColumnFormula = 2, ColumnChemicalName = 3, ColumnFullName = 4 };

struct TCatalogueEntry {
    std::string RNumber;       // at most 10 characters
    std::string Formula;       // at most 40
    std::string ChemicalName;  // at most 40
    uint8_t Category = 0;
};

class TRefrigerantWrapper {
public:
    static constexpr int32_t CatalogueSize = 63;
    static constexpr std::size_t RNumberLength = 10;
    static constexpr std::size_t TextColumnLength = 40;

    // Makes the fluid of a catalogue number.
    using TFluidFactory = std::function<std::unique_ptr<TRefrigerant>(int32_t number)>;

    // Fills the catalogue from the fluids the factory makes (the built-in classes
    // unless told otherwise) and leaves no current fluid.
    explicit TRefrigerantWrapper(TFluidFactory create = CreateBuiltInFluid);

    // Selection. Writing a number or a name selects; reading answers for the
    // current fluid, or NoIntegerValue / "N/A" without one.
    int32_t InternalNumber() const;
    void SetInternalNumber(int32_t number);
    std::string RNumber() const;
    void SetRNumber(const std::string& name) { SelectByName(name, ColumnRNumber); }
    std::string Formula() const;
    void SetFormula(const std::string& name) { SelectByName(name, ColumnFormula); }
    std::string ChemicalName() const;
    void SetChemicalName(const std::string& name) { SelectByName(name, ColumnChemicalName); }
    std::string FullName() const;
    void SetFullName(const std::string& name) { SelectByName(name, ColumnFullName); }
    bool SelectionFailed() const { return selectionFailed_; }

    // The reference-fluid mode: 63 fluids whose properties come from an outside
    // library (fluids/CRefProp.h). Switching it on needs the folder FluidsDir and the
    // mixture file MixFile in it; without them the switch is refused (RefPropFailed)
    // and the catalogue stays. No exported routine switches it.
    bool RefProp() const { return refProp_; }
    void SetRefProp(bool value);
    bool RefPropFailed() const { return refPropFailed_; }
    const std::string& FluidsDir() const { return refPropSettings_.FluidsDir; }
    void SetFluidsDir(const std::string& folder) { refPropSettings_.FluidsDir = folder; }
    const std::string& MixFile() const { return refPropSettings_.MixFile; }
    void SetMixFile(const std::string& name) { refPropSettings_.MixFile = name; }
    // The outside library's path; DefaultRefPropLibrary unless set.
    const std::string& RefPropLibrary() const { return refPropSettings_.Library; }
    void SetRefPropLibrary(const std::string& path) { refPropSettings_.Library = path; }
    // The mixture that CreateRefrigerant(0) makes in the reference-fluid mode (the
    // fluid numbered 1000): the library's fluid files, named as its set-up text takes
    // them ("R22.fld"), and their mole fractions in the same order. Its names come
    // from the library.
    void SetMixture(const std::vector<std::string>& files, const std::vector<double>& composition) {
        mixtureFiles_ = files;
        mixtureComposition_ = composition;
    }
    const std::vector<std::string>& MixtureFiles() const { return mixtureFiles_; }
    const std::vector<double>& MixtureComposition() const { return mixtureComposition_; }
    // Why the last creation of a reference fluid failed; empty after a success.
    const std::string& CreationError() const { return creationError_; }

    // True when Name is not in the column; Position is then Count + 1.
    bool FindRefrigerant(const std::string& Name, int32_t& Position, TCatalogueColumn Column) const;
    // Frees the current fluid and makes a new one of that catalogue number current (in
    // the reference-fluid mode 0 makes the mixture of SetMixture). A reference fluid
    // that cannot be created raises TRefPropError and leaves no fluid.
    void CreateRefrigerant(int32_t Number);
    void BuildCatalogue();
    int32_t Count() const { return count_; }
    const TCatalogueEntry& Entry(int32_t number) const { return catalogue_[number - 1]; }
    TRefrigerant* Current() const { return current_.get(); }

    // Hands the record to the current fluid and keeps it for that fluid's number.
    void SetReferenceState(const TReferenceState& Rec);

    // Compositions of the current fluid (nothing without one). Those set here are
    // kept for the fluid's number.
    void GetVapourComposition(TComponentVector& out) const;
    void SetVapourComposition(const TComponentVector& in);
    void GetLiquidComposition(TComponentVector& out) const;
    void SetLiquidComposition(const TComponentVector& in);
    void GetConcentrations(TComponentVector& out) const;
    // Refuses (TBadComposition) fractions that are negative or do not sum to 1
    // within 1e-6 (a pure fluid's one fraction is 1); a blend's constants then
    // follow the new ones.
    void SetConcentrations(const TComponentVector& in);
    void ConcentrationsWeight(TComponentVector& out);

    // Constants: ErrorValue, NoIntegerValue or "N/A" without a fluid.
    double Tck() const;
    double TMin() const;
    double TMax() const;
    double Pck() const;
    double PMin();
    double PMax() const;
    double Vck() const;
    double RMol() const;
    int32_t NumComponents() const;
    std::string RefTer() const;
    std::string RefFys() const;

    // Runs a request on the current fluid: ErrorValue without a fluid, after any
    // exception, and for a result that is not finite.
    double Evaluate(const std::function<double(TRefrigerant&)>& request);
    // The same for a request with several outputs: all become ErrorValue without a
    // fluid or after an exception, a non-finite one alone otherwise.
    void EvaluateOutputs(const std::function<void(TRefrigerant&, double* outputs)>& request, double* outputs,
                         int count);
    TFailure LastFailure() const { return lastFailure_; }
    // The reason of a Refused failure.
    const std::string& RefusedText() const { return refusedText_; }

private:
    void SelectByName(const std::string& name, TCatalogueColumn column);
    // CreateRefrigerant, with a failed reference fluid as a failed selection.
    bool Select(int32_t number);
    std::string ColumnText(int32_t number, TCatalogueColumn column) const;
    void CopyOut(TComponentVector TRefrigerant::*member, TComponentVector& out) const;
    void CopyIn(TComponentVector TRefrigerant::*member, std::map<int32_t, TComponentVector>& kept,
                const TComponentVector& in);

    TFluidFactory create_;
    bool selectionFailed_ = true;
    bool refPropFailed_ = false;
    bool refProp_ = false;
    TRefPropSettings refPropSettings_{DefaultRefPropLibrary, "", ""};
    std::string creationError_;
    std::vector<std::string> mixtureFiles_;
    std::vector<double> mixtureComposition_;
    int32_t count_ = 0;
    TCatalogueEntry catalogue_[CatalogueSize];
    std::unique_ptr<TRefrigerant> current_;
    TFailure lastFailure_ = TFailure::None;
    std::string refusedText_;
    // Kept per catalogue number until set again or the library is unloaded.
    std::map<int32_t, TReferenceState> references_;
    std::map<int32_t, TComponentVector> vapourCompositions_;
    std::map<int32_t, TComponentVector> liquidCompositions_;
    std::map<int32_t, TComponentVector> concentrations_;
};

}  // namespace coldmere
