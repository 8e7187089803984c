/*
 * Turns catalogue numbers and names into one live fluid object and answers property requests from
 * it. A selection, by number or by name, ends in CreateRefrigerant, which frees the old fluid,
 * makes the new one and gives it back the compositions and reference state kept under its number.
 * The setters write both to the live fluid and to those kept maps, so a later creation can repeat
 * them. Requests passed through Evaluate or EvaluateOutputs have their exceptions turned into
 * ErrorValue, while the other getters call the fluid directly. Switching the reference-fluid mode
 * rebuilds the catalogue and drops the current fluid.
 */
#include "coldmere/RefrigerantWrapper.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include "coldmere/NameCompare.h"
#include "coldmere/fluids/RefPropFluids.h"

namespace coldmere {

namespace {

// Text shorter than the limit comes back whole, since substr stops at the end: with length 10,
// "ABCDEFGHIJKL" gives "ABCDEFGHIJ" and "ABC" stays "ABC".
std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

}  // namespace

// refProp_ is still false here, so the catalogue is built through create_, which must therefore be
// set before the body runs.
TRefrigerantWrapper::TRefrigerantWrapper(TFluidFactory create) : create_(std::move(create)) { BuildCatalogue(); }

int32_t TRefrigerantWrapper::InternalNumber() const {
    return current_ ? current_->InternalNumber() : NoIntegerValue;
}

void TRefrigerantWrapper::SetInternalNumber(int32_t number) {
    if (number <= 0 || number > count_ || (current_ && number == current_->InternalNumber())) {
        selectionFailed_ = true;
        return;
    }
    selectionFailed_ = !Select(number);
}

// Only TRefPropError becomes a false result; other exceptions pass to the caller. After a failure
// there is no current fluid, because CreateRefrigerant frees the old one first.
bool TRefrigerantWrapper::Select(int32_t number) {
    try {
        CreateRefrigerant(number);
        return true;
    } catch (const TRefPropError&) {
        return false;
    }
}

std::string TRefrigerantWrapper::RNumber() const { return current_ ? current_->RNumber() : NotAvailableText; }
std::string TRefrigerantWrapper::Formula() const { return current_ ? current_->Formula() : NotAvailableText; }
std::string TRefrigerantWrapper::ChemicalName() const {
    return current_ ? current_->ChemicalName() : NotAvailableText;
}

std::string TRefrigerantWrapper::FullName() const {
    if (!current_) return NotAvailableText;
    std::string name;
    current_->FullName(name);
    return name;
}

void TRefrigerantWrapper::SetRefProp(bool value) {
    if (value == refProp_) return;
    if (value) {
        std::string& folder = refPropSettings_.FluidsDir;
        // Leaves exactly one '/' in place of a single closing separator, because the file name is
        // appended directly: "data\" and "data" both become "data/". An empty folder stays empty
        // and means the working directory.
        if (!folder.empty()) {
            if (folder.back() == '/' || folder.back() == '\\') folder.pop_back();
            folder += '/';
        }
        // With an error code the two checks answer false for a path that can't be read instead of
        // throwing. An empty MixFile is refused as well, since the path then names no regular
        // file.
        std::error_code error;
        const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
        if (!std::filesystem::is_directory(dir, error) ||
            !std::filesystem::is_regular_file(folder + refPropSettings_.MixFile, error)) {
            refPropFailed_ = true;
            return;
        }
    }
    // The mode must change before the rebuild, because BuildCatalogue reads refProp_ to choose its
    // source. Switching back to the built-in fluids needs no folder.
    refProp_ = value;
    BuildCatalogue();
}

std::string TRefrigerantWrapper::ColumnText(int32_t number, TCatalogueColumn column) const {
    const TCatalogueEntry& entry = Entry(number);
    switch (column) {
        case ColumnRNumber: return entry.RNumber;
        case ColumnFormula: return entry.Formula;
        case ColumnChemicalName: return entry.ChemicalName;
        case ColumnFullName: return entry.RNumber + ", " + entry.Formula + ", " + entry.ChemicalName;
    }
    return {};
}

// Searches from number 1 upwards, so with duplicate names the lowest number wins. In the full-name
// column the name is compared with the three texts joined by ", ".
bool TRefrigerantWrapper::FindRefrigerant(const std::string& Name, int32_t& Position, TCatalogueColumn Column) const {
    for (Position = 1; Position <= count_; ++Position)
        if (SameName(ColumnText(Position, Column), Name)) return false;
    return true;
}

void TRefrigerantWrapper::SelectByName(const std::string& name, TCatalogueColumn column) {
    int32_t position = 0;
    selectionFailed_ = FindRefrigerant(name, position, column);
    // Reference fluids carry their catalogue position plus 1000, so position 7 is compared as
    // 1007. Select still gets 7, as CreateRefrigerant adds the 1000 itself.
    const int32_t number = refProp_ ? 1000 + position : position;
    // A name that isn't found leaves the current fluid alone, and naming the fluid already current
    // succeeds without making it again.
    if (!selectionFailed_ && (!current_ || number != current_->InternalNumber())) selectionFailed_ = !Select(position);
}

void TRefrigerantWrapper::CreateRefrigerant(int32_t Number) {
    // Freed before the new one is made, so two fluids never exist side by side here and a failed
    // creation leaves none.
    current_.reset();
    if (refProp_) {
        try {
            if (Number == 0)
                current_ = std::make_unique<TRefProp>(refPropSettings_, mixtureFiles_, mixtureComposition_);
            else if (Number >= 1 && Number <= RefPropFluidCount)
                current_ = std::make_unique<TRefProp>(refPropSettings_, RefPropFluidRow(Number).RNumber);
            else
                throw TRefPropError("There is no reference fluid of that number.");
            creationError_.clear();
        } catch (const TRefPropError& e) {
            creationError_ = e.what();
            throw;
        }
        // From here Number is the key of the kept maps. The offset keeps the modes apart: built-in
        // fluid 5 uses key 5, reference fluid 5 uses key 1005, and the mixture uses 1000.
        Number += 1000;
    } else {
        current_ = create_(Number);
    }
    // What was chosen for this fluid before it was last freed holds again.
    if (auto kept = vapourCompositions_.find(Number); kept != vapourCompositions_.end())
        current_->VapourComposition = kept->second;
    if (auto kept = liquidCompositions_.find(Number); kept != liquidCompositions_.end())
        current_->LiquidComposition = kept->second;
    if (auto kept = concentrations_.find(Number); kept != concentrations_.end()) {
        current_->Concentrations = kept->second;
        current_->CompositionChanged();
    }
    // Comes after the concentrations, the same order as in SetConcentrations, so that the
    // reference state is set on the final composition.
    if (auto kept = references_.find(Number); kept != references_.end()) current_->SetReference(kept->second);
}

void TRefrigerantWrapper::BuildCatalogue() {
    current_.reset();
    if (refProp_) {
        count_ = RefPropFluidCount;
        for (int32_t i = 1; i <= RefPropFluidCount; ++i) {
            const TRefPropFluid& row = RefPropFluidRow(i);
            catalogue_[i - 1] = {row.RNumber, row.Formula, row.ChemicalName, row.Category};
        }
        return;
    }
    count_ = BuiltInFluidCount;
    try {
        for (int32_t i = 1; i <= BuiltInFluidCount; ++i) {
            // The built-in texts are read from the fluids themselves, so each is created in turn
            // and replaces the one before.
            CreateRefrigerant(i);
            TCatalogueEntry& entry = catalogue_[i - 1];
            entry.RNumber = Cut(current_->RNumber(), RNumberLength);
            entry.Formula = Cut(current_->Formula(), TextColumnLength);
            entry.ChemicalName = Cut(current_->ChemicalName(), TextColumnLength);
            entry.Category = current_->Category();
        }
    } catch (...) {
        // The entries filled so far stay.
    }
    // Frees the last fluid made by the loop, which was needed only for its texts and isn't a
    // selection.
    current_.reset();
}

void TRefrigerantWrapper::SetReferenceState(const TReferenceState& Rec) {
    if (!current_) return;
    references_[current_->InternalNumber()] = Rec;
    current_->SetReference(Rec);
}

// Without a fluid, out keeps what the caller had in it.
void TRefrigerantWrapper::CopyOut(TComponentVector TRefrigerant::*member, TComponentVector& out) const {
    if (current_) out = current_.get()->*member;
}

void TRefrigerantWrapper::CopyIn(TComponentVector TRefrigerant::*member, std::map<int32_t, TComponentVector>& kept,
                                 const TComponentVector& in) {
    if (!current_) return;
    // get() is needed because unique_ptr has no ->* operator.
    current_.get()->*member = in;
    kept[current_->InternalNumber()] = in;
}

void TRefrigerantWrapper::GetVapourComposition(TComponentVector& out) const {
    CopyOut(&TRefrigerant::VapourComposition, out);
}
void TRefrigerantWrapper::SetVapourComposition(const TComponentVector& in) {
    CopyIn(&TRefrigerant::VapourComposition, vapourCompositions_, in);
}
void TRefrigerantWrapper::GetLiquidComposition(TComponentVector& out) const {
    CopyOut(&TRefrigerant::LiquidComposition, out);
}
void TRefrigerantWrapper::SetLiquidComposition(const TComponentVector& in) {
    CopyIn(&TRefrigerant::LiquidComposition, liquidCompositions_, in);
}
void TRefrigerantWrapper::GetConcentrations(TComponentVector& out) const {
    CopyOut(&TRefrigerant::Concentrations, out);
}
void TRefrigerantWrapper::SetConcentrations(const TComponentVector& in) {
    if (!current_) return;
    // A blend's fractions are its equation; a pure fluid's one entry can only be 1.
    const int count = std::clamp(current_->NumComponents(), 1, TComponentVector::Size);
    double sum = 0;
    for (int i = 1; i <= count; ++i) {
        // Written as a negated comparison so that NaN, which fails every ordering, is refused too;
        // the sum test below does the same.
        if (!(in[i] >= 0)) throw TBadComposition();
        sum += in[i];
    }
    // Fractions 0.5 and 0.4999995 miss 1 by 5e-7 and pass; 0.5 and 0.49999 miss it by 1e-5 and are
    // refused. Both throws come before CopyIn, so neither the fluid nor the kept map has changed.
    if (!(std::fabs(sum - 1) <= 1e-6)) throw TBadComposition();
    CopyIn(&TRefrigerant::Concentrations, concentrations_, in);
    current_->CompositionChanged();
    // The chosen reference state holds for the new composition too.
    if (auto kept = references_.find(current_->InternalNumber()); kept != references_.end())
        current_->SetReference(kept->second);
}
void TRefrigerantWrapper::ConcentrationsWeight(TComponentVector& out) {
    if (current_) current_->ConcentrationsWeight(out);
}

double TRefrigerantWrapper::Tck() const { return current_ ? current_->Tck() : ErrorValue; }
double TRefrigerantWrapper::TMin() const { return current_ ? current_->TMin() : ErrorValue; }
double TRefrigerantWrapper::TMax() const { return current_ ? current_->TMax() : ErrorValue; }
double TRefrigerantWrapper::Pck() const { return current_ ? current_->Pck() : ErrorValue; }
// Unlike the constants around it, this one runs inside the guard, so it also overwrites
// LastFailure.
double TRefrigerantWrapper::PMin() {
    return Evaluate([](TRefrigerant& fluid) { return fluid.PMin(); });
}
double TRefrigerantWrapper::PMax() const { return current_ ? current_->PMax() : ErrorValue; }
double TRefrigerantWrapper::Vck() const { return current_ ? current_->Vck() : ErrorValue; }
double TRefrigerantWrapper::RMol() const { return current_ ? current_->RMol() : ErrorValue; }
int32_t TRefrigerantWrapper::NumComponents() const {
    return current_ ? current_->NumComponents() : NoIntegerValue;
}
std::string TRefrigerantWrapper::RefTer() const { return current_ ? current_->RefTer() : NotAvailableText; }
std::string TRefrigerantWrapper::RefFys() const { return current_ ? current_->RefFys() : NotAvailableText; }

// A one-output case of EvaluateOutputs; the request's return value is stored as output 0.
double TRefrigerantWrapper::Evaluate(const std::function<double(TRefrigerant&)>& request) {
    double result = ErrorValue;
    EvaluateOutputs([&](TRefrigerant& fluid, double* outputs) { outputs[0] = request(fluid); }, &result, 1);
    return result;
}

void TRefrigerantWrapper::EvaluateOutputs(const std::function<void(TRefrigerant&, double*)>& request,
                                          double* outputs, int count) {
    lastFailure_ = TFailure::None;
    // Overwrites all outputs, including those the request had filled before it threw.
    auto fail = [&](TFailure why) {
        lastFailure_ = why;
        for (int i = 0; i < count; ++i) outputs[i] = ErrorValue;
    };
    if (!current_) return fail(TFailure::NoFluid);
    try {
        request(*current_, outputs);
    } catch (const TDataNotAvailable&) {
        return fail(TFailure::DataNotAvailable);
    } catch (const TBadComposition&) {
        return fail(TFailure::BadComposition);
    } catch (const TStateRefused& e) {
        refusedText_ = e.what();
        return fail(TFailure::Refused);
    } catch (...) {
        return fail(TFailure::NotComputed);
    }
    // An output that could not be computed is ErrorValue; the others stand.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(outputs[i])) outputs[i] = ErrorValue;
        // Also catches an ErrorValue that the fluid returned itself. Outputs 1.5, NaN, 2.0 end as
        // 1.5, ErrorValue, 2.0 with LastFailure NotComputed.
        if (outputs[i] == ErrorValue) lastFailure_ = TFailure::NotComputed;
    }
}

}  // namespace coldmere
