/*
 * Computes properties of moist air from three inputs at a time, with amounts such as enthalpy and
 * volume per unit of dry air. A supported operation turns its inputs into a TPsychState in SI,
 * with a Has flag for each given value, works on that state and converts the result to the user's
 * units at the end. The solvers take the state by value and call each other to fill in what is
 * missing; the temperature search can run the wet-bulb search inside it. Failure travels in the
 * global ErrorCode, so callers must test it: the 0 or 1 returned then is only a placeholder.
 */
#include "properties/basic/moistair/AirH2OFluid.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/PropertyUnitsScope.h"
#include "properties/basic/gases/IdealGasFluid.h"
#include "properties/basic/moistair/MoistAirCorrelations.h"

namespace qel {

namespace {

constexpr uint32_t Bit(TPropertyIndicator kind) { return 1u << kind; }
constexpr uint32_t kT = Bit(piTemperature), kP = Bit(piPressure), kH = Bit(piEnthalpy), kB = Bit(piWetBulb),
                   kD = Bit(piDewPoint), kW = Bit(piHumRat), kR = Bit(piRelHum);
constexpr uint32_t kUV = Bit(piIntEnergy) | Bit(piVolume);

// The wet-bulb and temperature iterations give up after this many secant steps.
constexpr int32_t MaxSteps = 26;

// Reads the three inputs of an operation into s. A kind outside accepted gives
// message (u and v are passed over where ignoreUV); so does a count other than 3.
bool ReadPsychInputs(const TFluidObject& object, const TPropertyInputs& inputs, uint32_t accepted, bool ignoreUV,
                     int32_t message, TPsychState& s) {
    if (object.NumInputs != 3) {
        SetError(message);
        return false;
    }
    for (int32_t k = 0; k < 3; ++k) {
        const TPropertyIndicator kind = object.InputKinds[k];
        // Tested before Bit is used, because shifting a 32-bit value by a negative count or by
        // more than 31 is undefined.
        if (kind < 0 || kind > 31) {
            SetError(message);
            return false;
        }
        // Comes before the accepted test, so internal energy and volume are passed over even where
        // the mask leaves them out. The state then lacks a value, and the operation reports its
        // own missing input.
        if (ignoreUV && (Bit(kind) & kUV)) continue;
        if (!(Bit(kind) & accepted)) {
            SetError(message);
            return false;
        }
        Extended value = inputs[k];
        // Conversion comes first, so the humidity limits below and all later steps see SI values.
        ConvertInputToSI(kind, value);
        switch (kind) {
            case piTemperature: s.HasT = true; s.T = value; break;
            case piPressure: s.HasP = true; s.P = value; break;
            case piEnthalpy: s.HasH = true; s.H = value; break;
            case piWetBulb: s.HasB = true; s.B = value; break;
            case piDewPoint: s.HasD = true; s.D = value; break;
            case piHumRat:
                if (value < 0) {
                    SetError(ErrNegativeHumidityRatio);
                    return false;
                }
                s.HasW = true;
                s.W = value;
                break;
            case piRelHum:
                if (value < 0 || value > 1) {
                    SetError(ErrRelativeHumidityRange);
                    return false;
                }
                s.HasR = true;
                s.R = value;
                break;
            default: break;
        }
    }
    return true;
}

// The inputs of Volume, Entropy, SpecHeat, Viscosity and Conductivity: T, P and a
// humidity ratio, from whatever measure of humidity was given (message 133 naming
// function otherwise). While checking nothing is computed.
bool SortPsychInputs(const TFluidObject& object, const TPropertyInputs& inputs, const char* function,
                     TPsychState& s) {
    // Set before anything can fail, since message 133 names the function.
    SetMessageParam(1, function);
    if (!ReadPsychInputs(object, inputs, ~0u, true, 133, s)) return false;
    // Given T, P and an enthalpy, the last test below therefore finds no humidity and refuses the
    // inputs.
    s.HasH = false;  // an enthalpy is not among these operations' inputs
    // While checking, the flags are still set as if the values were known, so an unusable
    // combination is reported without any property being evaluated.
    const bool compute = !object.Checking;
    // The order of these steps matters. Given pressure, dew point and relative humidity, this one
    // yields the humidity ratio, which the next one needs to find the temperature.
    if (s.HasD && s.HasP) {
        if (compute) s.W = SatHumidityRatio(s.P, s.D);
        s.HasW = true;
    }
    if (s.HasR && s.HasW && s.HasP && !s.HasT) {
        if (compute) s.T = TempFromHumidity(s.W, s.R, s.P);
        s.HasT = true;
    }
    if (s.HasT && s.HasP && s.HasB && !s.HasW) {
        if (compute) s.W = HumRatFromWetBulb(s.P, s.B, s.T);
        s.HasW = true;
    }
    if (ErrorCode > 0) return false;
    if (!(s.HasT && s.HasP && (s.HasR || s.HasW))) {
        SetError(ErrPsychroFunctionInputs);
        return false;
    }
    return true;
}

// The vapour pressure of relative humidity R at T, or of humidity ratio w; message
// 132 when it reaches the total pressure.
Extended VaporPressure(const TPsychState& s) {
    // The humidity ratio wins when both measures are known. On error the pressure is still
    // returned, so callers test ErrorCode before they divide by P - pv.
    const Extended pv = s.HasW ? VaporPressureOf(s.W, s.P) : s.R * MoistSatPressure(s.T);
    if (pv >= s.P) SetError(ErrVaporPressureAboveTotal);
    return pv;
}

Extended Converted(TQuantityCode code, Extended value) {
    ConvertOutputFromSI(code, value);
    return value;
}

// Per kmol of dry air on the molar basis: the dry-air part per kg times its molar
// mass, the water part per kmol of water times the kmol of water per kmol of dry air.
Extended AirShare(Extended perKg) { return MolarBasisOn() ? DryAirMolarMass * perKg : perKg; }
// Proportional to w, which lets HumRatOf use WaterShare(1) as the factor per unit of humidity
// ratio and WetBulbOf pass a negative difference.
Extended WaterShare(Extended w) { return MolarBasisOn() ? AirWaterMassRatio * w * VaporMolarMass : w; }

// A transport property of a component gas at T (K), as a temporary object answers it.
Extended ComponentTransport(std::unique_ptr<TFluidObject> gas, Extended kelvin, bool viscosity) {
    // Stays in force until the property has been computed, so the temperature is handed over in K
    // whatever units the user has chosen. The gas object is owned here and freed on return.
    TPropertyUnitsScope internalUnits(0);
    gas->Checking = 0;
    gas->NumInputs = 1;
    gas->InputKinds = {piTemperature, 0, 0};
    const TPropertyInputs at{kelvin, 0, 0};
    return viscosity ? gas->Viscosity(at) : gas->Conductivity(at);
}

}  // namespace

std::unique_ptr<TFluidObject> TAirH2OFluid::InitAirH2OFluid() {
    auto moist = std::make_unique<TAirH2OFluid>();
    moist->MolWeight = DryAirMolarMass;
    // Follows the unit setting at creation. Volume and IntEnergy work in SI and take
    // IdealGasConstant instead of this member.
    moist->GasConstant = EnglishUnitsOn() ? 1.9858L : IdealGasConstant;
    moist->MolarBasis = MolarBasisOn();
    if (!moist->MolarBasis) moist->GasConstant /= DryAirMolarMass;
    return moist;
}

Extended TAirH2OFluid::MixtureEnthalpy(Extended kelvin, Extended w) {
    Extended psat = 0;
    // The call also hands back a saturation pressure through psat, which is not needed here.
    const Extended hg = WaterVaporEnthalpyPerKg(kelvin, psat);
    const Extended ha = DryAirEnthalpy(kelvin);
    return AirShare(ha) + WaterShare(w) * hg;
}

// ---- the operations on a sorted state ----

Extended TAirH2OFluid::HumRatOf(TPsychState s) {
    // Dew point and pressure alone fix the humidity ratio, so they are tried first and the third
    // input has no influence.
    if (s.HasD && s.HasP) return SatHumidityRatio(s.P, s.D);
    if (!s.HasT && s.HasP && s.HasR && (s.HasB || s.HasH)) {
        s.T = TemperatureOf(s);
        if (ErrorCode > 0) return 0;
        s.HasT = true;
        // With the temperature found, the relative humidity is to give the result below; leaving
        // the enthalpy flag set would send the state into the enthalpy branch first.
        s.HasH = false;
    }
    if (s.HasH && s.HasT && s.HasP) {
        Extended psat = 0;
        const Extended hg = WaterVaporEnthalpyPerKg(s.T, psat);
        const Extended ha = DryAirEnthalpy(s.T);
        // MixtureEnthalpy solved for w. On a mass basis, with h = 50.4, dry air 25 and vapour 2540
        // kJ/kg, w = 25.4 / 2540 = 0.01.
        return (s.H - AirShare(ha)) / (WaterShare(1) * hg);
    }
    if (s.HasT && s.HasP && s.HasR) {
        const Extended pv = VaporPressure(s);
        return ErrorCode > 0 ? 0 : HumRatOfVaporPressure(pv, s.P);
    }
    if (s.HasT && s.HasP && s.HasB) return HumRatFromWetBulb(s.P, s.B, s.T);
    SetError(ErrHumRatInputs);
    return 0;
}

Extended TAirH2OFluid::RelHumOf(TPsychState s) {
    if (s.HasD && s.HasP) {
        s.W = SatHumidityRatio(s.P, s.D);
        s.HasW = true;
    }
    if (s.HasH && s.HasT && s.HasP) {
        s.W = HumRatOf(s);
        s.HasW = true;
    } else if (!s.HasT && s.HasP && s.HasW && (s.HasH || s.HasB)) {
        // A dew point also leads here, as it has just supplied the humidity ratio: from pressure,
        // dew point and enthalpy come first w, then T, then the quotient at the end.
        s.T = TemperatureOf(s);
        s.HasT = true;
    } else if (s.HasT && s.HasP && s.HasB && !s.HasW) {
        s.W = HumRatFromWetBulb(s.P, s.B, s.T);
        s.HasW = true;
    }
    if (ErrorCode > 0) return 0;
    if (!(s.HasT && s.HasP && s.HasW)) {
        SetError(ErrRelHumInputs);
        return 0;
    }
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 0;
    return pv / MoistSatPressure(s.T);
}

Extended TAirH2OFluid::DewPointOf(TPsychState s) {
    if (s.HasT && s.HasP && s.HasB && !s.HasW) {
        s.W = HumRatFromWetBulb(s.P, s.B, s.T);
        s.HasW = true;
    } else if (!s.HasT && s.HasR && s.HasW && s.HasP) {
        s.T = TempFromHumidity(s.W, s.R, s.P);
        s.HasT = true;
    }
    if (ErrorCode > 0) return 0;
    if (!(s.HasT && s.HasP && (s.HasW || s.HasR))) {
        SetError(ErrDewPointInputs);
        return 0;
    }
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 0;
    const Extended dewPoint = WaterSatTemperatureSI(s.T - 5, pv);
    // The dew point cannot lie above the dry bulb, so a result of 300.001 K for air at 300 K
    // becomes 300.
    return std::min(dewPoint, s.T);
}

Extended TAirH2OFluid::EnthalpyOf(TPsychState s) {
    // Humidity ratio first, then temperature, then the conversion of relative humidity: each step
    // may use what the one before supplied. The iterations of TemperatureOf come in with T set and
    // skip to the last one.
    if (s.HasD && s.HasP && !s.HasW) {
        s.W = SatHumidityRatio(s.P, s.D);
        s.HasW = true;
    }
    if (s.HasT && s.HasP && s.HasB && !s.HasW) {
        s.W = HumRatFromWetBulb(s.P, s.B, s.T);
        s.HasW = true;
    }
    if (!s.HasT && s.HasR && s.HasW && s.HasP) {
        s.T = TempFromHumidity(s.W, s.R, s.P);
        s.HasT = true;
    }
    if (ErrorCode > 0) return 1;
    if (!(s.HasT && s.HasP && (s.HasW || s.HasR))) {
        SetError(ErrPsychroEnthalpyInputs);
        return 1;
    }
    if (!s.HasW) {
        const Extended pv = VaporPressure(s);
        if (ErrorCode > 0) return 1;
        s.W = HumRatOfVaporPressure(pv, s.P);
    }
    return MixtureEnthalpy(s.T, s.W);
}

Extended TAirH2OFluid::WetBulbOf(TPsychState s) {
    if (s.HasD && s.HasP && !s.HasW) {
        s.W = SatHumidityRatio(s.P, s.D);
        s.HasW = true;
    }
    if (s.HasT && s.HasP && s.HasH) {
        // The enthalpy fixes the humidity; the wet bulb then follows from h alone.
        s.W = HumRatOf(s);
        s.HasW = true;
        s.HasT = false;
    }
    if (!s.HasT && s.HasR && s.HasW && s.HasP) {
        s.T = TempFromHumidity(s.W, s.R, s.P);
        s.HasT = true;
    }
    // Without T and w the residual below lacks its humidity: find T first.
    if (!s.HasT && s.HasH && s.HasP && s.HasR && !s.HasW) {
        s.T = TemperatureOf(s);
        s.HasT = true;
    }
    if (ErrorCode > 0) return 0;
    if (!((s.HasT || s.HasH) && s.HasP && (s.HasW || s.HasR))) {
        SetError(ErrWetBulbInputs);
        return 0;
    }
    // Written as a negation so that a NaN is refused too. With no positive pressure, the lowering
    // loop in residual could not reach a temperature whose saturation pressure is below p.
    if (!(s.P > 0)) {
        SetError(ErrVaporPressureAboveTotal);
        return 0;
    }
    Extended start = 298;
    if (s.HasT) {
        // A known temperature takes precedence: the enthalpy is computed anew from it, and the
        // search starts just below it because the wet bulb does not exceed the dry bulb.
        s.H = EnthalpyOf(s);
        if (!s.HasW) s.W = HumRatOf(s);
        start = s.T - 1;
    }
    if (ErrorCode > 0) return 0;
    const Extended h = s.H, w = s.W, p = s.P;
    // Air at the wet bulb is saturated: its enthalpy, less that of the water it took
    // up, is the enthalpy of the air before.
    auto residual = [&](Extended& twb) {
        // Saturated air cannot exist where the saturation pressure reaches the total, so the trial
        // point is lowered. At one atmosphere 395 K goes to 385, 375 and 365 K, below the boiling
        // point near 373 K. The reference hands the moved point back, so the next secant step
        // pairs f with the temperature it belongs to.
        for (int k = 0; k < 100 && MoistSatPressure(twb) >= p; ++k) twb -= 10;
        const Extended ws = SatHumidityRatio(p, twb);
        const Extended hs = MixtureEnthalpy(twb, ws);
        // For unsaturated air w - ws is negative, so this term takes the liquid's enthalpy away
        // from hs.
        return h - (hs + WaterShare(w - ws) * WaterLiquidEnthalpyPerKg(twb));
    };
    // The secant method needs two evaluated points; the second lies 1 K below the first.
    Extended xPrev = start;
    Extended fPrev = residual(xPrev);
    Extended x = start - 1;
    Extended f = residual(x);
    Extended xPos = 0, fPos = 0, xNeg = 0, fNeg = 0;
    bool bisecting = false, converged = false;
    // Only positive codes are errors here; a code of zero or below lets the search go on.
    for (int32_t iteration = 1; ErrorCode <= 0 && iteration <= MaxSteps; ++iteration) {
        SecantStep(iteration, x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg, bisecting);
        if (ErrorCode > 0) break;
        f = residual(x);
        if (std::fabs(f) < 1e-7L) {
            // A point within tolerance counts only up to step 24; reached later, it is reported as
            // not converged.
            converged = ErrorCode <= 0 && iteration <= 24;
            break;
        }
    }
    if (!converged) {
        if (ErrorCode <= 0) SetError(ErrWetBulbNotConverged);
        return 1;
    }
    // Without a dry bulb in the state there is nothing to limit the result by.
    return s.HasT ? std::min(x, s.T) : x;
}

Extended TAirH2OFluid::TemperatureOf(TPsychState s) {
    // This pair needs no search of its own here, so it goes first and any wet bulb or enthalpy in
    // the state is ignored.
    if (s.HasR && s.HasW && s.HasP) return TempFromHumidity(s.W, s.R, s.P);
    Extended xPos = 0, fPos = 0, xNeg = 0, fNeg = 0;
    bool bisecting = false;
    if (s.HasB && s.HasP && (s.HasW || s.HasR)) {
        const Extended wetBulb = s.B;
        TPsychState at = s;
        at.HasB = false;
        // The enthalpy flag must go: with T, P and an enthalpy WetBulbOf would take the humidity
        // from the enthalpy and drop the trial temperature.
        at.HasH = false;
        at.HasT = true;
        const Extended t0 = wetBulb + 5;
        // The wet bulb of dry-bulb t, less the one wanted. A point where the state
        // does not exist (vapour pressure above the total) is moved back toward t0.
        auto residual = [&](Extended& t) {
            // A dry bulb below the wet bulb is impossible, so such a trial is put just above it.
            if (t < wetBulb) t = wetBulb + 1e-6L;
            for (int k = 0; k < 30; ++k) {
                at.T = t;
                const Extended f = WetBulbOf(at) - wetBulb;
                if (ErrorCode <= 0) return f;
                // Without clearing, the failed trial would end the whole search. The point then
                // halves its distance to t0: with t0 = 305 K, a trial of 385 goes to 345, 325, 315
                // and so on, at most 30 times.
                ClearErrorState();
                t = (t0 + t) / 2;
            }
            SetError(ErrPsychroTemperatureNotConverged);
            return Extended(0);
        };
        Extended xPrev = t0;
        Extended fPrev = residual(xPrev);
        Extended x = t0 - 1;
        Extended f = residual(x);
        for (int32_t iteration = 1; ErrorCode <= 0 && iteration <= 25; ++iteration) {
            SecantStep(iteration, x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg, bisecting);
            if (ErrorCode > 0) break;
            f = residual(x);
            // Each value of f comes from an inner search with an error of its own, and the
            // tolerance here, in K, is wider than the inner one.
            if (std::fabs(f) < 1e-4L) {
                if (ErrorCode <= 0 && iteration <= 24) return x;
                break;
            }
        }
        if (ErrorCode > 0) return 0;
        // A fallback when the steps run out: a straight line between points of opposite sign less
        // than 1 K apart. A residual of 0.2 at 300.5 K and -0.3 at 300 K gives 300.3 K. A zero
        // fPos or fNeg means that side has no point yet.
        if (fPos != 0 && fNeg != 0 && std::fabs(xPos - xNeg) < 1) return xPos - fPos * (xPos - xNeg) / (fPos - fNeg);
        SetError(ErrPsychroTemperatureNotConverged);
        return 0;
    }
    if (s.HasH && s.HasP && (s.HasW || s.HasR)) {
        const Extended h = s.H;
        TPsychState at = s;
        at.HasH = false;
        at.HasT = true;
        bool failed = false;
        auto residual = [&](Extended t) {
            at.T = t;
            const Extended f = EnthalpyOf(at) - h;
            // Unlike the wet-bulb case, a trial that cannot be evaluated is not moved back; it
            // ends the search.
            if (ErrorCode > 0) failed = true;
            return f;
        };
        Extended r = 298;
        Extended fr = residual(r);
        // Enthalpy rises with temperature, so the start climbs in 5 K steps, at most to 348 K,
        // until it passes the target. For a solution at 306 K it tries 298, 303 and 308, and the
        // secant starts from 308 and 307.
        for (int k = 0; k < 10 && fr < 0 && !failed; ++k) {
            r += 5;
            fr = residual(r);
        }
        Extended xPrev = r, fPrev = fr;
        Extended x = r - 1;
        Extended f = residual(x);
        bool converged = false;
        for (int32_t iteration = 1; !failed && iteration <= 25; ++iteration) {
            SecantStep(iteration, x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg, bisecting);
            if (ErrorCode > 0) {
                failed = true;
                break;
            }
            f = residual(x);
            if (std::fabs(f) < 1e-7L) {
                converged = !failed && iteration <= 24;
                break;
            }
        }
        if (!converged) {
            // A cancellation keeps its own code; other errors from the trials are replaced by the
            // general message.
            if (ErrorCode != ErrCancelled) SetError(ErrPsychroTemperatureNotConverged);
            return 0;
        }
        return x;
    }
    SetError(ErrPsychroTemperatureInputs);
    return 0;
}

// ---- the operations ----

Extended TAirH2OFluid::MolarMass() {
    SetError(ErrMoistAirMolarMass);
    return 28.967L;
}

// This and the next three operations refuse without looking at Checking, so an unsupported call is
// already reported while checking.
Extended TAirH2OFluid::Pressure(const TPropertyInputs&) {
    SetMessageParam(1, "Pressure");
    SetError(ErrNotForPsychrometrics);
    return 0;
}

Extended TAirH2OFluid::Prandtl(const TPropertyInputs&) {
    SetMessageParam(1, "Prandtl");
    SetError(ErrNotForPsychrometrics);
    return FailureValue;
}

Extended TAirH2OFluid::IsentropicIndex(const TPropertyInputs&) {
    SetMessageParam(1, "IsentropicIndex");
    SetError(ErrNotForPsychrometrics);
    return FailureValue;
}

Extended TAirH2OFluid::VolExpCoef(const TPropertyInputs&) {
    SetMessageParam(1, "VolExpCoef");
    SetError(ErrNotForPsychrometrics);
    return FailureValue;
}

Extended TAirH2OFluid::HumRat(const TPropertyInputs& inputs) {
    TPsychState s;
    // Kinds and ranges are tested before the return for Checking, whereas a missing input is found
    // only by HumRatOf when values are computed. The mask leaves out the humidity ratio itself, as
    // it is the result.
    if (!ReadPsychInputs(*this, inputs, kT | kP | kH | kB | kD | kR, true, 123, s) || Checking) return 0;
    const Extended w = HumRatOf(s);
    return ErrorCode > 0 ? 0 : w;
}

Extended TAirH2OFluid::RelHum(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!ReadPsychInputs(*this, inputs, kT | kP | kH | kB | kD | kW, true, 124, s) || Checking) return 0;
    const Extended r = RelHumOf(s);
    return ErrorCode > 0 ? 0 : r;
}

Extended TAirH2OFluid::DewPoint(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!ReadPsychInputs(*this, inputs, kT | kP | kB | kW | kR, true, 125, s) || Checking) return 0;
    const Extended t = DewPointOf(s);
    return ErrorCode > 0 ? 0 : Converted(qcTemperature, t);
}

Extended TAirH2OFluid::WetBulb(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!ReadPsychInputs(*this, inputs, kT | kP | kH | kD | kW | kR, false, 126, s) || Checking) return 0;
    const Extended t = WetBulbOf(s);
    return ErrorCode > 0 ? 1 : Converted(qcTemperature, t);
}

Extended TAirH2OFluid::Enthalpy(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!ReadPsychInputs(*this, inputs, kT | kP | kB | kD | kW | kR, false, 127, s) || Checking) return 1;
    const Extended h = EnthalpyOf(s);
    return ErrorCode > 0 ? 1 : Converted(qcEnthalpy, h);
}

Extended TAirH2OFluid::Temperature(const TPropertyInputs& inputs) {
    TPsychState s;
    // A dew point is not in the mask and is refused with message 129.
    if (!ReadPsychInputs(*this, inputs, kP | kH | kB | kW | kR, false, 129, s) || Checking) return 0;
    const Extended t = TemperatureOf(s);
    return ErrorCode > 0 ? 0 : Converted(qcTemperature, t);
}

Extended TAirH2OFluid::IntEnergy(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!ReadPsychInputs(*this, inputs, kT | kP | kH | kW | kR, true, 131, s)) return 0;
    // Stands before the return for Checking so that an incomplete set is reported then too. With
    // three inputs, exactly one of temperature and enthalpy is present, and the branches below
    // compute the other.
    if (!(s.HasP && (s.HasW || s.HasR) && (s.HasT || s.HasH))) {
        SetError(ErrPsychroIntEnergyInputs);
        return 0;
    }
    if (Checking) return 0;
    if (s.HasT) {
        s.H = EnthalpyOf(s);
    } else {
        s.T = TemperatureOf(s);
    }
    s.HasT = true;
    if (ErrorCode > 0) return 0;
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 0;
    const Extended gasConstant = MolarBasisOn() ? IdealGasConstant : IdealGasConstant / DryAirMolarMass;
    // u = h - P v, with v = R T / (P - pv) per unit of dry air. At P = 100 and pv = 2 kPa the
    // factor on R T is 100 / 98, or about 1.02.
    return Converted(qcInternalEnergy, s.H - s.P / (s.P - pv) * gasConstant * s.T);
}

Extended TAirH2OFluid::Volume(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!SortPsychInputs(*this, inputs, "Volume or density", s) || Checking) return 1;
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 1;
    // The dry air fills the whole volume at its partial pressure. At 300 K, 100 kPa and pv = 2 kPa
    // this is about 25.45 m3 per kmol, or 0.88 m3 per kg of dry air.
    Extended v = IdealGasConstant * s.T / (s.P - pv);
    if (!MolarBasisOn()) v /= DryAirMolarMass;
    return Converted(qcVolume, v);
}

Extended TAirH2OFluid::Entropy(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!SortPsychInputs(*this, inputs, "Entropy", s) || Checking) return 0;
    if (!s.HasW) s.W = HumRatOf(s);
    s.HasW = true;
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 0;
    // Entropy has no finite value at zero vapour pressure; perfectly dry air simply gets no water
    // part.
    const Extended vapour = pv > 0 ? WaterVaporEntropyPerKg(pv, s.T) : 0;
    auto air = TAirFluid::InitAirFluid();
    auto& dryAir = static_cast<TAirFluid&>(*air);
    dryAir.Checking = 0;
    // Each component is taken at its own partial pressure. The result is added below without
    // AirShare, so it must already be on the current mass or molar basis.
    const Extended dry = dryAir.EntropyAt(s.T, s.P - pv);
    if (ErrorCode > 0) return 0;
    return Converted(qcEntropy, dry + WaterShare(s.W) * vapour);
}

Extended TAirH2OFluid::SpecHeat(const TPropertyInputs& inputs) {
    TPsychState s;
    if (!SortPsychInputs(*this, inputs, "SpecHeat", s) || Checking) return 0;
    if (!s.HasW) s.W = HumRatOf(s);
    if (ErrorCode > 0) return 0;
    // A central difference over 2 K, divided by 2 to give the change per kelvin. The humidity
    // ratio is held fixed, so no condensation enters.
    const Extended cp = (MixtureEnthalpy(s.T + 1, s.W) - MixtureEnthalpy(s.T - 1, s.W)) / 2;
    return ErrorCode > 0 ? 0 : Converted(qcSpecificHeat, cp);
}

Extended TAirH2OFluid::TransportMix(const TPropertyInputs& inputs, bool viscosity) {
    TPsychState s;
    if (!SortPsychInputs(*this, inputs, viscosity ? "Viscosity" : "Conductivity", s) || Checking) return 0;
    if (!s.HasW) s.W = HumRatOf(s);
    s.HasW = true;
    const Extended pv = VaporPressure(s);
    if (ErrorCode > 0) return 0;
    // Turns water per unit of dry air into a fraction of the whole: w = 0.25 gives 0.2. Traces up
    // to 1e-6 count as dry air.
    const Extended c = s.W <= 1e-6L ? 0 : s.W / (1 + s.W);
    // For nearly dry air the vapour object is created but never asked.
    const Extended vapour = pv <= 1e-6L ? 0 : ComponentTransport(InitIdealGasH2O(), s.T, viscosity);
    if (ErrorCode > 0) return 0;
    const Extended dry = ComponentTransport(TAirFluid::InitAirFluid(), s.T, viscosity);
    if (ErrorCode > 0) return 0;
    // Mixing rule of the two components (Wilke's form with fixed interaction factors).
    const Extended a = viscosity ? 0.839L : 0.8153L;
    const Extended b = viscosity ? 0.7438L : 0.7257L;
    // At c = 0 this reduces to the dry-air value and at c = 1 to the vapour value, so both ends
    // are exact whatever a and b are.
    const Extended mixed = (1 - c) * dry / ((1 - c) + a * c) + c * vapour / (c + b * (1 - c));
    return Converted(viscosity ? qcViscosity : qcConductivity, mixed);
}

Extended TAirH2OFluid::Viscosity(const TPropertyInputs& inputs) { return TransportMix(inputs, true); }
Extended TAirH2OFluid::Conductivity(const TPropertyInputs& inputs) { return TransportMix(inputs, false); }

}  // namespace qel
