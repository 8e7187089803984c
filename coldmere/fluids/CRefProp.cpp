/*
 * Answers refrigerant property calls by passing them to an external library, loaded at run time
 * and reached through one entry point. The constructors load it, send a set-up text naming the
 * fluid files, and read the constants that later unit conversions need. Property methods go
 * through Flash, PhaseFlash, Saturation or Transport, which build a request, hand it to Send and
 * convert the answer to mass-based SI units. The latest states stay in flash_, bubble_ and dew_,
 * so several properties of one state can cost a single request. Send counts refusals in refusals_,
 * and Guarded uses that count to void a search in which a step failed.
 */
#include "coldmere/fluids/CRefProp.h"
#include <dlfcn.h>
#include <cmath>
#include <cstring>
#include "coldmere/Catalogue.h"
#include "coldmere/NameCompare.h"
#include "coldmere/fluids/RefPropFluids.h"
#include "coldmere/fluids/TwoVariableNewton.h"

namespace coldmere {

namespace {

// The folder without one trailing separator.
std::string WithoutTrailingSeparator(std::string folder) {
    // The set-up text adds its own backslash after the folder.
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Used both for matching a request to a kept state and for taking a quality as 0. It is an
// absolute difference, whatever the unit.
constexpr double Near = 1e-8;

bool Close(double a, double b) { return std::fabs(a - b) < Near; }

}  // namespace

void TRefProp::Load(const std::string& library) {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded afterwards.
    library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) throw TRefPropError("Error loading Refprop DLL!");
    entry_ = reinterpret_cast<TEntry>(dlsym(library_, "REFP32"));
    if (!entry_) {
        // Load runs inside a constructor, and a constructor that throws gets no destructor call,
        // so the handle has to be closed here. The same holds for the other closings before a
        // throw.
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("Error loading Refprop function!");
    }
    FInternalNumber = 1000;
    H0 = S0 = HOffset = SOffset = 0;
}

TRefProp::TRefProp(const TRefPropSettings& settings, const std::string& FluidName) {
    Load(settings.Library);
    int32_t row = 0;
    // Table rows count from 1, which leaves 0 free to mean not found. The loop ends at the first
    // match.
    for (int32_t i = 1; i <= RefPropFluidCount && row == 0; ++i)
        if (SameName(RefPropFluidRow(i).RNumber, FluidName)) row = i;
    if (row == 0) {
        // Not silently another fluid: a name outside the table is an error.
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("Unknown reference fluid '" + FluidName + "'.");
    }
    const TRefPropFluid& fluid = RefPropFluidRow(row);
    // The reference table lists some names in the outside library's case; the fluid
    // answers to the catalogue's.
    FRNumber = CatalogueSpelling(fluid.RNumber);
    FFormula = *fluid.Formula ? fluid.Formula : NotAvailableText;
    FChemicalName = fluid.ChemicalName;
    FCategory = fluid.Category;
    FullNameText = FRNumber + ", " + FFormula + ", " + FChemicalName;
    FInternalNumber = 1000 + row;
    FNumComponents = static_cast<int32_t>(fluid.Files.size());
    Concentrations = {};
    // Concentrations is indexed from 1, the table's composition from 0.
    for (int32_t i = 1; i <= FNumComponents; ++i) Concentrations[i] = fluid.Composition[i - 1];
    // Folder D, mixture file M and stems a and b give D\|M|a.fld|b.fld| as the text. The component
    // count and fractions are set before this because SetUp and Construct send them.
    std::string text = WithoutTrailingSeparator(settings.FluidsDir) + "\\|" + settings.MixFile + "|";
    for (const char* stem : fluid.Files) text += std::string(stem) + ".fld|";
    SetUp(text);
    Construct(false);
}

TRefProp::TRefProp(const TRefPropSettings& settings, const std::vector<std::string>& Files,
                   const std::vector<double>& Composition) {
    Load(settings.Library);
    // A composition longer than the file list is accepted and its surplus ignored; a shorter one
    // would be read past its end below.
    if (Files.empty() || Files.size() > TComponentVector::Size || Composition.size() < Files.size()) {
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("A reference-fluid mixture needs 1 to 12 fluid files, each with its fraction.");
    }
    FNumComponents = static_cast<int32_t>(Files.size());
    Concentrations = {};
    for (int32_t i = 1; i <= FNumComponents; ++i) Concentrations[i] = Composition[i - 1];
    std::string text = WithoutTrailingSeparator(settings.FluidsDir) + "\\|" + settings.MixFile + "|";
    // The caller's file names go in as given, with no extension added, unlike the table's stems.
    for (const std::string& file : Files) text += file + "|";
    SetUp(text);
    Construct(true);
}

TRefProp::~TRefProp() {
    if (library_) dlclose(library_);
}

void TRefProp::SetUp(const std::string& setupText) {
    // A text of exactly TextSize characters still fits, since the buffer has one more place for
    // the terminating zero.
    if (setupText.size() > TextSize) {
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("The reference-fluid set-up text is longer than 255 characters.");
    }
    // Clearing the whole buffer terminates the text and removes what an earlier exchange left in
    // it.
    std::memset(Text, 0, sizeof Text);
    std::memcpy(Text, setupText.data(), setupText.size());
    const double n = FNumComponents;
    if (!Send(-1, {n, 3, 2}, 3)) {
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("The reference-fluid library refused the fluid.");
    }
}

// Reads the fluid's constants in an order that matters: the fractions and molar mass come first,
// because the later requests send those fractions and the conversions divide by FRMol. A refusal
// at any step closes the library and throws.
void TRefProp::Construct(bool namesFromLibrary) {
    const int32_t n = FNumComponents;
    auto refuse = [&] {
        dlclose(library_);
        library_ = nullptr;
        throw TRefPropError("The reference-fluid library refused the fluid's constants.");
    };
    // The true composition and the molar mass.
    if (!Send(0, WithConcentrations({20}), n + 1)) refuse();
    // The answer holds the n fractions in Out[0] to Out[n-1] and the molar mass right after them.
    // They replace the caller's fractions in the requests that follow.
    TComponentVector fractions = {};
    for (int32_t i = 1; i <= n; ++i) fractions[i] = Out[i - 1];
    Concentrations = fractions;
    FRMol = Out[n];
    // The reference state of the IIR.
    std::vector<double> reference = {ReferenceIIR, 2, 0, 0, 0, 0, static_cast<double>(n)};
    for (int i = 1; i <= TComponentVector::Size; ++i) reference.push_back(Concentrations[i]);
    if (!Send(-2, reference, n + 7)) refuse();
    // The critical point and the range.
    if (!Send(0, WithConcentrations({8}), n + 1)) refuse();
    FTck = Out[0];
    FPck = Out[1] * 1000;
    // The library gives a molar density. With 5 mol/l and 100 g/mol the density is 500 kg/m3, so
    // the volume becomes 0.002 m3/kg.
    FVck = 1 / (Out[2] * FRMol);
    // Asks for the limits at the critical point, turned back into the library's units: 0.002 m3/kg
    // at 100 g/mol is 5 mol/l again.
    if (!Send(0, WithConcentrations({23, 1, FTck, 1 / (FVck * FRMol), FPck / 1000}), n + 5)) refuse();
    FTMin = Out[0];
    FTMax = Out[1];
    FPMax = Out[3] * 1000;
    if (namesFromLibrary) {
        std::string numbers, names;
        for (int32_t i = 1; i <= n; ++i) {
            if (!Send(0, {21, static_cast<double>(i)}, 2)) refuse();
            const std::string text(Text, strnlen(Text, TextSize));
            // The first 12 characters hold the short name and up to 68 after them the long one.
            // The size test on the next line matters because substr throws when its start lies
            // beyond the end of the text.
            numbers += (i > 1 ? "," : "") + TrimRight(text.substr(0, 12));
            names += (i > 1 ? "," : "") + TrimRight(text.size() > 12 ? text.substr(12, 68) : "");
        }
        FRNumber = numbers;
        FullNameText = numbers + ", " + names;
        FCategory = 0;
    }
    RefTerText = RefFysText = "NIST RefProp";
}

// The single way into the library: copies the request into the member buffers, calls the entry
// point, and leaves the answer in Out, where the next request overwrites it. Callers therefore
// take what they need from Out before sending again. nIn is the count the library is told, which
// may be smaller than the vector's length.
bool TRefProp::Send(int32_t code, const std::vector<double>& in, int32_t nIn) {
    // A value that is not a number or infinite never reaches the library: the request
    // counts as refused.
    for (const double value : in)
        if (!std::isfinite(value)) {
            // Counted although the library was not called, so that Guarded sees it. Out still
            // holds the previous answer.
            ++refusals_;
            return false;
        }
    Code = code;
    NIn = nIn;
    // Without this the tail of a longer earlier request would remain behind a shorter one. Input
    // beyond 100 values is cut off.
    std::fill(std::begin(In), std::end(In), 0.0);
    std::copy(in.begin(), in.begin() + std::min<std::size_t>(in.size(), 100), In);
    Text[TextSize] = '\0';
    entry_(Text, &Code, &NIn, In, &Unread, Out);
    Text[TextSize] = '\0';  // whatever the library wrote, the text stays terminated
    if (Code != 0) ++refusals_;
    return Code == 0;
}

// Appends the full fraction vector, while the counts callers pass cover the first n. For two
// components and three leading numbers the count is 5, and the unused fractions trail behind it.
std::vector<double> TRefProp::WithConcentrations(std::vector<double> in) const {
    for (int i = 1; i <= TComponentVector::Size; ++i) in.push_back(Concentrations[i]);
    return in;
}

// Converts one block of the answer, starting at offset, to mass-based SI units. FRMol must already
// be known. At 100 g/mol, 0.2 l/mol becomes 0.002 m3/kg and 20000 J/mol becomes 200000 J/kg.
TRefProp::TState TRefProp::StateAt(int offset) const {
    const double M = FRMol, perMass = M / 1000;
    const double* b = Out + offset;
    TState s;
    s.T = b[0];
    s.P = b[1] * 1000;
    s.V = b[3] / M;
    s.h = b[5] / perMass;
    s.s = b[6] / perMass;
    s.cv = b[7] / perMass;
    s.cp = b[8] / perMass;
    s.w = b[9];
    s.q = b[10];
    return s;
}

// Finds the state from a pair of properties and keeps it in flash_ with the compositions of both
// phases. A pair matching the kept state returns at once, even if that state was found from
// another pair. After a refusal flash_ still holds the older state, so callers must test the
// return value.
bool TRefProp::Flash(TFlash kind, double a, double b) {
    const double M = FRMol, perMass = M / 1000;
    switch (kind) {
        case TFlash::TP:
            if (Close(a, flash_.T) && Close(b, flash_.P)) return true;
            break;
        case TFlash::TV:
            if (Close(a, flash_.T) && Close(b, flash_.V)) return true;
            break;
        case TFlash::Ph:
            if (Close(a, flash_.P) && Close(b, flash_.h)) return true;
            break;
        case TFlash::Ps:
            if (Close(a, flash_.P) && Close(b, flash_.s)) return true;
            break;
    }
    double x = a, y = b;
    switch (kind) {
        case TFlash::TP:
            y = b / 1000;
            break;
        case TFlash::TV:
            // This request takes a molar density: 0.02 m3/kg at 100 g/mol is sent as 0.5 mol/l. A
            // volume of 0 becomes infinite here and is refused by Send.
            y = 1 / (b * M);
            break;
        case TFlash::Ph:
            x = a / 1000, y = b * perMass;
            break;
        case TFlash::Ps:
            x = a / 1000, y = b * perMass;
            break;
    }
    if (!Send(0, WithConcentrations({static_cast<double>(kind), x, y}), FNumComponents + 3)) return false;
    const int n = FNumComponents;
    flash_ = StateAt(0);
    for (int i = 1; i <= n; ++i) {
        // The answer is three blocks of 15 properties, each followed by n fractions. For two
        // components the blocks start at 0, 17 and 34, so the liquid's fractions are at 32 and 33
        // and the vapour's at 49 and 50.
        LiquidComposition[i] = Out[n + 15 + 15 + i - 1];
        VapourComposition[i] = Out[2 * n + 30 + 15 + i - 1];
    }
    return true;
}

bool TRefProp::PhaseFlash(double T, double P, int phase, double VGuess) {
    if (Close(T, flash_.T) && Close(P, flash_.P)) return true;
    const int n = FNumComponents;
    std::vector<double> in = {25, T, P / 1000};
    // Exactly n fractions here instead of the full vector, because three more numbers follow them
    // and must sit directly behind. That makes n + 6 values.
    for (int i = 1; i <= n; ++i) in.push_back(Concentrations[i]);
    in.push_back(phase + 1);
    // A flag and a starting density: a volume guess above 0 is sent as molar density, otherwise
    // both are 0.
    in.push_back(VGuess > 0 ? 1 : 0);
    in.push_back(VGuess > 0 ? 1 / (VGuess * FRMol) : 0);
    if (!Send(0, in, n + 6)) return false;
    flash_ = StateAt(0);
    return true;
}

// Fetches the bubble and dew states at a temperature or a pressure. Only the requested side is
// compared with the input, so after a true return only that side is sure to belong to it. A
// blend's two sides at one pressure have different temperatures.
bool TRefProp::Saturation(bool atT, double value, TSide side) {
    const TState& kept = side == TSide::Dew ? dew_ : bubble_;
    if (Close(value, atT ? kept.T : kept.P)) return true;
    const double input = atT ? value : value / 1000;
    if (!Send(0, WithConcentrations({atT ? 6.0 : 7.0, input}), FNumComponents + 2)) return false;
    const int n = FNumComponents;
    bubble_ = StateAt(n + 15);
    dew_ = StateAt(2 * n + 30);
    return true;
}

bool TRefProp::Transport(double T, double V) {
    // The volume is sent as a molar volume, where the TV flash sends a density.
    if (!Send(0, WithConcentrations({9, T, V * FRMol}), FNumComponents + 3)) return false;
    viscosity_ = Out[0] / 1e6;
    conductivity_ = Out[1];
    return true;
}

// True when the caller asked for selector 1 but the flash just made has quality 0 below the
// critical temperature; callers then use the dew state. It reads flash_, so a flash must come
// first.
bool TRefProp::VapourInstead(uint8_t xLiqGas) const {
    return xLiqGas == 1 && std::fabs(flash_.q) < Near && flash_.T < FTck;
}

// The pointer leads into flash_ or dew_ and its contents change with the next request, so a caller
// copies what it needs before asking further. When the dew state is substituted, it is the one at
// T and V no longer counts. Null means a refusal.
const TRefProp::TState* TRefProp::StateTV(uint8_t xLiqGas, double T, double V) {
    if (!Flash(TFlash::TV, T, V)) return nullptr;
    if (VapourInstead(xLiqGas)) return Saturation(true, T, TSide::Dew) ? &dew_ : nullptr;
    return &flash_;
}

double TRefProp::FromTV(uint8_t xLiqGas, double T, double V, double TState::*field) {
    const TState* state = StateTV(xLiqGas, T, V);
    return state ? state->*field : ErrorValue;
}

template <class F>
double TRefProp::Guarded(F compute) {
    // A search may carry a failed step's ErrorValue on as an ordinary number and still end in a
    // plausible result. Comparing the refusal count before and after catches that.
    const int64_t before = refusals_;
    const double result = compute();
    return refusals_ == before ? result : ErrorValue;
}

double TRefProp::FromTP(uint8_t xLiqGas, double T, double P, double VGuess, double TState::*field) {
    // Selectors 2 and 3 force the phase, as 0 for the liquid and 1 for the vapour. The volume
    // guess has an effect only on this path.
    if (xLiqGas >= 2) return PhaseFlash(T, P, xLiqGas - 2, VGuess) ? flash_.*field : ErrorValue;
    if (!Flash(TFlash::TP, T, P)) return ErrorValue;
    if (VapourInstead(xLiqGas)) return Saturation(true, T, TSide::Dew) ? dew_.*field : ErrorValue;
    return flash_.*field;
}

void TRefProp::FullName(std::string& Name) { Name = FullNameText; }

void TRefProp::SetReference(const TReferenceState& Rec) {
    const double n = FNumComponents;
    auto send = [&](double kind, double T0v, double P0, double H0v, double S0v) {
        // Pressure goes out in kPa, enthalpy and entropy per mole: 200000 J/kg at 100 g/mol is
        // sent as 20000 J/mol.
        std::vector<double> in = {kind, 2, T0v, P0 / 1000, H0v * FRMol / 1000, S0v * FRMol / 1000, n};
        for (int i = 1; i <= TComponentVector::Size; ++i) in.push_back(Concentrations[i]);
        Send(-2, in, FNumComponents + 7);
    };
    switch (Rec.Kind) {
        case 1:
        case 2:
        case 3:
            send(Rec.Kind, 0, 0, 0, 0);
            break;
        case 4: {
            // The reference point is the boiling liquid at T0, so its pressure is looked up first
            // and nothing is sent unless it is above 0.
            const double P0 = PBubT(Rec.T0);
            if (P0 > 0) send(4, Rec.T0, P0, Rec.H0, Rec.S0);
            break;
        }
        case 5:
            if (Rec.T0 > -1 && Rec.P0 > -1) send(4, Rec.T0, Rec.P0, Rec.H0, Rec.S0);
            break;
        case ReferenceNBP: {
            // Sets enthalpy and entropy to 0 for the liquid boiling at the normal boiling
            // pressure.
            const double Tb = TBubP(NormalBoilingPressure, -1);
            if (Tb > 0) send(4, Tb, NormalBoilingPressure, 0, 0);
            break;
        }
        default:
            break;
    }
}

void TRefProp::ConcentrationsWeight(TComponentVector& W) {
    if (!Send(0, WithConcentrations({19}), FNumComponents + 1)) {
        for (int i = 1; i <= FNumComponents; ++i) W[i] = ErrorValue;
        return;
    }
    for (int i = 1; i <= FNumComponents; ++i) W[i] = Out[i - 1];
}

// The saturation properties from here to SBubP read one field of the side they ask for. Calls in a
// row at the same T or P reuse one request, and the unnamed guess parameters have no effect.
double TRefProp::PDewT(double T) { return Saturation(true, T, TSide::Dew) ? dew_.P : ErrorValue; }
double TRefProp::TDewP(double P, double) { return Saturation(false, P, TSide::Dew) ? dew_.T : ErrorValue; }
double TRefProp::VDewT(double T, double) { return Saturation(true, T, TSide::Dew) ? dew_.V : ErrorValue; }
double TRefProp::HDewT(double T, double) { return Saturation(true, T, TSide::Dew) ? dew_.h : ErrorValue; }
double TRefProp::SDewT(double T, double) { return Saturation(true, T, TSide::Dew) ? dew_.s : ErrorValue; }
double TRefProp::VDewP(double P, double, double) { return Saturation(false, P, TSide::Dew) ? dew_.V : ErrorValue; }
double TRefProp::HDewP(double P, double, double) { return Saturation(false, P, TSide::Dew) ? dew_.h : ErrorValue; }
double TRefProp::SDewP(double P, double, double) { return Saturation(false, P, TSide::Dew) ? dew_.s : ErrorValue; }
double TRefProp::PBubT(double T) { return Saturation(true, T, TSide::Bubble) ? bubble_.P : ErrorValue; }
double TRefProp::VBubT(double T) { return Saturation(true, T, TSide::Bubble) ? bubble_.V : ErrorValue; }
double TRefProp::HBubT(double T, double) { return Saturation(true, T, TSide::Bubble) ? bubble_.h : ErrorValue; }
double TRefProp::SBubT(double T, double) { return Saturation(true, T, TSide::Bubble) ? bubble_.s : ErrorValue; }
double TRefProp::TBubP(double P, double) { return Saturation(false, P, TSide::Bubble) ? bubble_.T : ErrorValue; }
double TRefProp::VBubP(double P, double) { return Saturation(false, P, TSide::Bubble) ? bubble_.V : ErrorValue; }
double TRefProp::HBubP(double P, double, double) {
    return Saturation(false, P, TSide::Bubble) ? bubble_.h : ErrorValue;
}
double TRefProp::SBubP(double P, double, double) {
    return Saturation(false, P, TSide::Bubble) ? bubble_.s : ErrorValue;
}

double TRefProp::RT(double T) {
    if (!Saturation(true, T, TSide::Dew)) return ErrorValue;
    // Copied first because the request by pressure below replaces both dew_ and bubble_. A pure
    // fluid skips that request, since its two sides share temperature and pressure.
    const double hDew = dew_.h;
    // A blend's liquid boils at the dew pressure, not at T.
    if (FNumComponents > 1 && !Saturation(false, dew_.P, TSide::Bubble)) return ErrorValue;
    return hDew - bubble_.h;
}

// The slope of the dew curve at the dew state of T itself.
double TRefProp::DPDewDT(double T) {
    if (!Saturation(true, T, TSide::Dew)) return ErrorValue;
    if (!Send(0, WithConcentrations({33, T, dew_.V * FRMol}), FNumComponents + 3)) return ErrorValue;
    return Out[0] * 1000;
}

double TRefProp::PTV(uint8_t xLiqGas, double T, double V) { return FromTV(xLiqGas, T, V, &TState::P); }
double TRefProp::HGTV(uint8_t xLiqGas, double T, double V) { return FromTV(xLiqGas, T, V, &TState::h); }
double TRefProp::SGTV(uint8_t xLiqGas, double T, double V) { return FromTV(xLiqGas, T, V, &TState::s); }
// Selector 0 takes the flash as it comes, without putting the dew state in place of a boiling
// liquid.
double TRefProp::CVGas(double T, double V) { return FromTV(0, T, V, &TState::cv); }

double TRefProp::VTP(uint8_t xLiqGas, double T, double P, double VGuess) {
    return FromTP(xLiqGas, T, P, VGuess, &TState::V);
}
double TRefProp::HGTP(uint8_t xLiqGas, double T, double P, double VGuess) {
    return FromTP(xLiqGas, T, P, VGuess, &TState::h);
}
double TRefProp::SGTP(uint8_t xLiqGas, double T, double P, double VGuess) {
    return FromTP(xLiqGas, T, P, VGuess, &TState::s);
}
double TRefProp::CPGas(double T, double P, double) { return FromTP(0, T, P, -1, &TState::cp); }
double TRefProp::SoundVelocity(double T, double, double P) { return FromTP(0, T, P, -1, &TState::w); }
double TRefProp::VLiqTP(double T, double P, double) { return FromTP(0, T, P, -1, &TState::V); }

double TRefProp::VISG(double T, double P) {
    // The flash must succeed before Transport runs, as its temperature and volume are what
    // Transport is given. Phase 1 asks for the vapour.
    if (!PhaseFlash(T, P, 1, -1) || !Transport(flash_.T, flash_.V)) return ErrorValue;
    return viscosity_;
}

double TRefProp::TCONG(double T, double P) {
    if (!PhaseFlash(T, P, 1, -1) || !Transport(flash_.T, flash_.V)) return ErrorValue;
    return conductivity_;
}

// The liquid's transport at the bubble state of T itself.
double TRefProp::VISBub(double T) {
    if (!Saturation(true, T, TSide::Bubble) || !Transport(bubble_.T, bubble_.V)) return ErrorValue;
    return viscosity_;
}

double TRefProp::TCONBub(double T) {
    if (!Saturation(true, T, TSide::Bubble) || !Transport(bubble_.T, bubble_.V)) return ErrorValue;
    return conductivity_;
}

// The saturated liquid's cp: the liquid-phase flash at the bubble state of T.
double TRefProp::CPBub(double T, double) {
    if (!Saturation(true, T, TSide::Bubble)) return ErrorValue;
    const TState liquid = bubble_;
    // The bubble volume serves as the starting guess for the liquid root.
    return PhaseFlash(liquid.T, liquid.P, 0, liquid.V) ? flash_.cp : ErrorValue;
}

// Bisection over [TMin, Tck] on the dew volume at T minus V (the dew volume falls as T
// rises), to 1e-6 of V.
double TRefProp::TDewV(double V, double) {
    double a = FTMin, b = FTck;
    for (int i = 0; i < 100; ++i) {
        const double Tm = (a + b) / 2;
        const double vm = VDewT(Tm, -1);
        if (vm == ErrorValue) return ErrorValue;
        if (std::fabs(vm - V) < 1e-6 * V) return Tm;
        // A dew volume above V means the trial temperature is too low. Between 200 and 400 K the
        // first trial is 300 K, and the search goes on in 300 to 400 K if the volume there is
        // still too large.
        if (vm > V)
            a = Tm;
        else
            b = Tm;
    }
    // Reached when V lies outside the dew volumes of the interval, as the halving then closes in
    // on one end without meeting the tolerance.
    return ErrorValue;
}

// The saturated vapour's pressure, volume and entropy all come from the saturation
// at T, the slope's second entropy from the one at T + 0.1.
void TRefProp::TPVDewS(double S, double& T, double& P, double& V, double TGuess) {
    double t = TGuess > 0 ? TGuess : 0.8 * FTck;
    // Starting values above both limits, so the loop runs at least once.
    double step = 0.1, residual = 2;
    int i = 0;
    while ((step > 0.05 || residual > 1) && i < 100) {
        if (!Saturation(true, t, TSide::Dew)) break;
        // Taken now, with the entropy, because the request at t + 0.1 overwrites dew_.
        P = dew_.P, V = dew_.V;
        const double s1 = dew_.s;
        if (!Saturation(true, t + 0.1, TSide::Dew)) break;
        // A Newton step with a forward-difference slope. If the entropy drops from 1700 to 1699.8
        // over 0.1 K the slope is -2, and a target of 1690 asks for 5 K. The first five rounds
        // take a fifth of the step, here 1 K, to keep a poor start from overshooting.
        const double dT = (S - s1) / ((dew_.s - s1) / 0.1);
        const double w = i < 5 ? 0.2 : 1.0;
        t += w * dT;
        step = std::fabs(dT);
        residual = std::fabs(S - s1);
        ++i;
    }
    // Leaving the loop by a break also ends here, because step or residual is then still above its
    // limit. P and V were written during the search and have to be voided.
    if (i >= 100 || step > 0.05 || residual > 1) {
        T = P = V = ErrorValue;
        return;
    }
    T = t;
}

// h and s come from one state of T and V; the three states of an iteration (at T and
// V, T + 0.05, V + 0.001 V) are each asked for once.
void TRefProp::TVHS(double H, double S, double& T, double& V, uint8_t xLiqGas, double TGuess, double VGuess) {
    T = V = ErrorValue;
    const int64_t before = refusals_;
    const double t = TGuess > 0 ? TGuess : FTck;
    // The lowest pressure is needed only for the starting volume, so it is not asked for when a
    // volume guess is given.
    const double pMin = VGuess > 0 ? 0 : PMin();
    if (refusals_ != before) return;
    // Gas-law volume at t and the mean of the critical and lowest pressures: 4 MPa and nearly 0
    // give about 2 MPa.
    const double v = VGuess > 0 ? VGuess : GasConstant() * t / ((FPck + pMin) / 2);
    struct TKept {
        double T, V, h, s;
    };
    TKept kept[3] = {};
    int next = 0;
    auto at = [&](double a, double b) -> const TKept& {
        for (const TKept& k : kept)
            if (k.T == a && k.V == b) return k;
        const TState* state = StateTV(xLiqGas, a, b);
        TKept& k = kept[next];
        // The three places are filled in turn, the oldest being replaced. A failed state is kept
        // too, as ErrorValue, so it is not requested again while it stays there.
        next = (next + 1) % 3;
        k = state ? TKept{a, b, state->h, state->s} : TKept{a, b, ErrorValue, ErrorValue};
        return k;
    };
    auto h = [&](double a, double b) { return at(a, b).h; };
    auto s = [&](double a, double b) { return at(a, b).s; };
    // The last four functions are forward differences, in the order dh/dT, dh/dV, ds/dT and ds/dV.
    SolveTwoVariables(
        *this, EnthalpyEntropyScheme, H, S, t, v, T, V, h, s,
        [&](double a, double b) { return (h(a + 0.05, b) - h(a, b)) / 0.05; },
        [&](double a, double b) { return (h(a, b + 0.001 * b) - h(a, b)) / (0.001 * b); },
        [&](double a, double b) { return (s(a + 0.05, b) - s(a, b)) / 0.05; },
        [&](double a, double b) { return (s(a, b + 0.001 * b) - s(a, b)) / (0.001 * b); });
    // Voids a solution that was reached through a refused state.
    if (refusals_ != before) T = V = ErrorValue;
}

// Near the critical volume the search starts at Tck, whatever the guess.
double TRefProp::TVP(uint8_t xLiqGas, double V, double P, double TGuess) {
    // Away from the critical volume the guess is used if above 0, otherwise the gas-law
    // temperature P V / R.
    const double T = V < 1.5 * FVck ? FTck : TGuess > 0 ? TGuess : P * V / GasConstant();
    return Guarded([&] { return TemperatureAtPressure(xLiqGas, V, P, T); });
}

double TRefProp::TSV(uint8_t xLiqGas, double S, double V, double TGuess) {
    // The flag chooses the property to match: false for entropy here, true for enthalpy in THV.
    return Guarded([&] { return TemperatureAtVolume(xLiqGas, false, S, V, TGuess); });
}

double TRefProp::THV(uint8_t xLiqGas, double H, double V, double TGuess) {
    return Guarded([&] { return TemperatureAtVolume(xLiqGas, true, H, V, TGuess); });
}

double TRefProp::PHT(uint8_t xLiqGas, double H, double T, double PGuess) {
    return Guarded([&] { return TRefrigerant::PHT(xLiqGas, H, T, PGuess); });
}

// Below 0.95 Tck the search starts at the saturated vapour's volume, found from the
// dew pressure with the caller's phase selector.
double TRefProp::VTS(uint8_t xLiqGas, double T, double S, double VGuess) {
    return Guarded([&] {
        // The start at 0.95 Tck and above when there is no guess.
        double V = FVck;
        if (VGuess > 0) {
            V = VGuess;
        } else if (T < 0.95 * FTck) {
            const double P = PDewT(T);
            if (P == ErrorValue) return ErrorValue;
            V = VTP(xLiqGas, T, P, -1);
            if (V == ErrorValue) return ErrorValue;
        }
        return VolumeAtEntropy(xLiqGas, T, S, V);
    });
}

// cp, cv and the pressure of one state of T and V.
double TRefProp::IsentExp(double T, double V) {
    return Guarded([&] {
        const TState* state = StateTV(1, T, V);
        if (!state) return ErrorValue;
        // Copied before DPDV is called, whose own requests can overwrite the state behind the
        // pointer.
        const double p = state->P, cp = state->cp, cv = state->cv;
        // For an ideal gas dp/dV is -p/V, so the expression reduces to cp/cv.
        return -(cp / cv) * (V / p) * DPDV(T, V);
    });
}

// This and the wrappers down to DHDV run the base class's method and return ErrorValue if the
// library refused a request on the way.
double TRefProp::TBubV(double V, double TGuess) {
    return Guarded([&] { return TRefrigerant::TBubV(V, TGuess); });
}
double TRefProp::TBubH(double H, double TGuess) {
    return Guarded([&] { return TRefrigerant::TBubH(H, TGuess); });
}
double TRefProp::TBubS(double S, double TGuess) {
    return Guarded([&] { return TRefrigerant::TBubS(S, TGuess); });
}
double TRefProp::DSDT(double T, double V) {
    return Guarded([&] { return TRefrigerant::DSDT(T, V); });
}
double TRefProp::DSDV(double T, double V) {
    return Guarded([&] { return TRefrigerant::DSDV(T, V); });
}
double TRefProp::DPDT(double T, double V) {
    return Guarded([&] { return TRefrigerant::DPDT(T, V); });
}
double TRefProp::DPDV(double T, double V) {
    return Guarded([&] { return TRefrigerant::DPDV(T, V); });
}
double TRefProp::DHDT(double T, double V) {
    return Guarded([&] { return TRefrigerant::DHDT(T, V); });
}
double TRefProp::DHDV(double T, double V) {
    return Guarded([&] { return TRefrigerant::DHDV(T, V); });
}

// The liquid state of P and s straight from the library's flash.
void TRefProp::TVLiqSP(double S, double P, double& T, double& V, double, double) {
    // Selector 0 keeps the flash state even when it is a boiling liquid.
    TemperatureAndVolume(TFlash::Ps, S, P, T, V, 0);
}

// The pressure of T and H by the generic search; the quality is that of the flash at
// the pressure found.
void TRefProp::PXTH(double T, double H, double& P, double& X) {
    P = PHT(1, H, T, -1);
    X = ErrorValue;
    // On failure P stays as the search returned it and X is ErrorValue. The negated test also
    // stops a NaN.
    if (!(P > 0) || !Flash(TFlash::TP, T, P)) return;
    X = Quality(flash_.q);
}

void TRefProp::TVSP(double S, double P, double& T, double& V, uint8_t xLiqGas, double, double) {
    TemperatureAndVolume(TFlash::Ps, S, P, T, V, xLiqGas);
}

void TRefProp::TVHP(double H, double P, double& T, double& V, uint8_t xLiqGas, double, double) {
    TemperatureAndVolume(TFlash::Ph, H, P, T, V, xLiqGas);
}

// Shared by the searches from pressure with enthalpy or entropy. X is that second property, and
// Flash expects the pressure ahead of it. T and V stay ErrorValue if a request is refused.
void TRefProp::TemperatureAndVolume(TFlash kind, double X, double P, double& T, double& V, uint8_t xLiqGas) {
    T = V = ErrorValue;
    if (!Flash(kind, P, X)) return;
    // The phase rule from P: the saturated vapour at P for a liquid flash below Pck.
    if (xLiqGas == 1 && std::fabs(flash_.q) < Near && P < FPck) {
        if (!Saturation(false, P, TSide::Dew)) return;
        T = dew_.T, V = dew_.V;
        return;
    }
    T = flash_.T, V = flash_.V;
}

// Has the library convert a flash quality using the compositions of both phases. These are the
// ones Flash stored last, so it has to be called directly after the flash that gave q.
double TRefProp::Quality(double q) {
    const int n = FNumComponents;
    std::vector<double> in = {29, q};
    for (int i = 1; i <= n; ++i) in.push_back(LiquidComposition[i]);
    for (int i = 1; i <= n; ++i) in.push_back(VapourComposition[i]);
    return Send(0, in, 2 * n + 2) ? Out[0] : ErrorValue;
}

void TRefProp::TXPH(double P, double H, double& T, double& X, double) {
    T = X = ErrorValue;
    if (!Flash(TFlash::Ph, P, H)) return;
    // The temperature stands even if the quality conversion on the next line is refused; then only
    // X is ErrorValue.
    T = flash_.T;
    X = Quality(flash_.q);
}

void TRefProp::TXPS(double P, double S, double& T, double& X, double) {
    T = X = ErrorValue;
    if (!Flash(TFlash::Ps, P, S)) return;
    T = flash_.T;
    X = Quality(flash_.q);
}

double TRefProp::XTP(double T, double P) { return Flash(TFlash::TP, T, P) ? Quality(flash_.q) : ErrorValue; }

}  // namespace coldmere
