/*
 * Evaluates water, ice and steam properties from fitted formulas and inverts some of them by
 * iteration. The saturation pressure, which changes from an ice curve to a liquid curve at 32 F,
 * underlies the ice and saturated-vapour enthalpies and entropies; superheated enthalpy, entropy
 * and volume share one set of equation-of-state terms. Failures come back as a positive ErrorCode
 * beside a placeholder or unrefined value, and an iteration entered with ErrorCode already
 * positive does not refine its guess, so callers must test the code before using a result.
 */
#include "properties/basic/water/WaterMessages.h"
#include "properties/basic/water/WaterCorrelations.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/text/NumberFormat.h"
#include "properties/basic/water/WaterIteration.h"

namespace qel {

namespace {

// Shared step limit of the three iterative solvers; running out of steps is reported as
// ErrPropertyNotConverged.
constexpr int32_t CorrelationSteps = 25;

// Each correlation was fitted with its own conversion to kelvin; they are kept apart
// so that every fit sees the temperature it was made with.
Extended KelvinOf(Extended tF) { return (tF - 32) / 1.8L + 273.15L; }
// The rounded offset puts 32 F at about 273.158 K, against exactly 273.15 K in KelvinOf, so
// functions that test this value change to their ice branch near 31.99 F.
Extended KelvinForVapour(Extended tF) { return tF / 1.8L + 255.38L; }
Extended KelvinForVolume(Extended tF) { return 0.5555556L * tF + 255.38L; }

// psia to Pa with the correlations' own kPa factor.
Extended PascalOf(Extended pPsia) { return 1000 * pPsia / 0.14504L; }

// Keenan-Keyes vapour pressure over liquid water (psia).
Extended KeenanKeyesPressure(Extended k) {
    // x is the distance below the end of the curve: at 647.27 K it is zero, the exponent vanishes
    // and the pressure is 3206.18 psia.
    const Extended x = 647.27L - k;
    const Extended g = x * (3.2437814L + 0.00586826L * x + 1.1702379e-8L * x * x * x) /
                       (k * (1 + 0.0021878462L * x));
    return 3206.182232L / std::pow(10.0L, g);
}

// The terms of the Keenan-Keyes equation of state at K (kelvin) and p (atm).
struct TKeenanKeyes {
    Extended B0, D, g, a, W;
};
TKeenanKeyes KeenanKeyesTerms(Extended k, Extended pAtm) {
    TKeenanKeyes t;
    const Extended k2 = k * k;
    const Extended x = (2641.62L / k) * std::pow(10.0L, 80870.0L / k2);
    t.B0 = 1.89L - x;
    // D equals B0 minus k times the temperature derivative of B0; 372420 is 2 ln 10 times 80870,
    // from differentiating the power of ten. A change to B0 must be carried into D.
    t.D = 1.89L - x * (372420.0L / k2 + 2);
    t.g = 0.21828L * k - 126970.0L / k;
    t.a = 82.546L - 162460.0L / k;
    t.W = pAtm * pAtm * t.B0 / (2 * k2);
    return t;
}

Extended PsiaToAtm(Extended pPsia) { return pPsia / 14.6959L; }

}  // namespace

void SetTemperatureRangeError(const char* range, Extended kelvin) {
    SetMessageParam(1, range);
    SetMessageParam(2, FormatNumber(kelvin, TNumberFormat{FormatAutomatic, 3}) + " K");
    ErrorCode = ErrTemperatureRange;
}

// Exactly 32 F belongs to the liquid curve. Below 100 K the 999 is only a placeholder beside the
// error. There is no upper limit: above the critical temperature the liquid curve is extrapolated.
Extended WaterSaturationPressure(Extended tF) {
    const Extended k = KelvinOf(tF);
    if (k >= 273.15L) return KeenanKeyesPressure(k);
    if (k >= 100) return 0.14504L * IceVaporPressureKPa(k);
    SetTemperatureRangeError("100 K to 273.15 K for ice", k);
    return 999;
}

// Inverts WaterSaturationPressure by the secant method. The start value is a fit in log10 of the
// pressure, 101.74 F at 1 psia where the log is zero. Up to 0.0886 psia, about the pressure at 32
// F, the solution lies on the ice curve and the search starts from -5 F.
Extended WaterSatTemperature(Extended pPsia) {
    Extended t0 = -5;
    if (pPsia > 0.0886L) {
        const Extended l = std::log10(pPsia);
        const Extended l4 = l * l * l * l;
        t0 = 101.74419L + l * (77.052576L + l * (11.951549L + 2.0562054L * l)) +
             l4 * (0.42070502L + l * (-0.068410987L + 0.0625368L * l)) - 0.0065948781L * l4 * l * l * l;
    }
    // Above the end of the vapour-pressure curve there is nothing to iterate on; just
    // below it the start value overshoots the end and starts from there instead.
    if (t0 > WaterCriticalTemperatureF) {
        // The unrefined start value goes back without an error, so a pressure beyond the curve
        // yields a temperature above the critical one.
        if (pPsia > KeenanKeyesPressure(KelvinOf(WaterCriticalTemperatureF))) return t0;
        t0 = WaterCriticalTemperatureF;
    }
    Extended ta = t0;
    Extended fa = WaterSaturationPressure(ta) - pPsia;
    Extended tb = t0 - 2;
    for (int32_t step = 1; step <= CorrelationSteps && ErrorCode <= 0; ++step) {
        const Extended fb = WaterSaturationPressure(tb) - pPsia;
        if (ErrorCode > 0) break;
        // Equal residuals would make the secant step divide by zero, so the current point is taken
        // as the answer.
        if (fb == fa) return tb;
        // The step is computed before the residual is tested, so on convergence the caller gets a
        // point refined once more than the tested one.
        const Extended next = tb - (tb - ta) * fb / (fb - fa);
        // Below 1 psia the tolerance shrinks with the pressure, so that the vapour
        // pressures over ice are met as closely as those above.
        if (std::fabs(fb) < 1e-7L * std::min(Extended(1), pPsia)) return next;
        ta = tb;
        fa = fb;
        tb = next;
    }
    // An error raised by the pressure function keeps its own code; only running out of steps
    // becomes a convergence error.
    if (ErrorCode <= 0) ErrorCode = ErrPropertyNotConverged;
    return tb;
}

// At 273.15 K the fit gives about 0.611 kPa, or 0.0886 psia after the factor 0.14504, which meets
// the liquid curve there. The temperature range is tested by WaterSaturationPressure, not here.
Extended IceVaporPressureKPa(Extended tK) {
    const Extended k = tK;
    return std::exp(-5674.5359L / k - 0.51523057L - 0.009677843L * k + 6.2215701e-7L * k * k +
                    2.0747825e-9L * k * k * k - 9.484024e-13L * k * k * k * k + 4.1635019L * std::log(k));
}

Extended IceEnthalpySI(Extended tK, Extended pKPa) {
    const Extended k = tK;
    return 0.274292L * k - 647.595L + 0.002910583L * k * k + 1.083437e-6L * k * k * k + 1.07e-6L * pKPa;
}

// The pressure term vanishes at 101.325 kPa. Its bracket is very nearly the temperature slope of
// IceVolumeSI, 2 * 3.71611e-10 * k - 2.49936e-8, so the two fits depend on each other.
Extended IceEntropySI(Extended tK, Extended pKPa) {
    const Extended k = tK;
    return 0.274292L * std::log(k) - 4.470727L + 0.00582198L * k + 1.625155e-6L * k * k +
           (7.43288e-10L * k - 2.49936e-8L) * (101.325L - pKPa);
}

Extended IceVolumeSI(Extended tK) { return 0.001070003L - 2.49936e-8L * tK + 3.71611e-10L * tK * tK; }

// Ice is taken at its own vapour pressure, turned from psia to kPa for the SI fit; 2.326 converts
// kJ/kg to Btu/lb.
Extended IceEnthalpy(Extended tF) {
    return IceEnthalpySI(KelvinOf(tF), WaterSaturationPressure(tF) / 0.14504L) / 2.326L;
}

Extended IceEntropy(Extended tF) {
    return 0.238846L * IceEntropySI(KelvinOf(tF), WaterSaturationPressure(tF) / 0.14504L);
}

// Below 32 F this returns the ice value, as the entropy and volume functions do. The enthalpy
// therefore jumps at 32 F by the heat of fusion, from about -143 Btu/lb to nearly zero.
Extended SatLiquidEnthalpy(Extended tF) {
    if (tF < 32) return IceEnthalpy(tF);
    const Extended t = tF;
    return -32.459904L +
           t * (1.0249349L +
                t * (-4.1497723e-4L +
                     t * (3.0776818e-6L +
                          t * (-1.2602857e-8L + t * (3.065808e-11L + t * (-3.8340495e-14L + t * 1.9906834e-17L))))));
}

// The polynomial is centred on 360 F, where a is zero and the result is 0.515755 Btu/lb-R.
Extended SatLiquidEntropy(Extended tF) {
    if (tF < 32) return IceEntropy(tF);
    const Extended a = (tF - 360) / 3100;
    return 0.515755L +
           a * (3.96796L -
                a * (4.59799L -
                     a * (34.2517L - a * (60.7233L + a * (367.036L - a * (12035.9L + 123466.0L * a))))));
}

Extended SatLiquidVolume(Extended tF) {
    if (tF < 32) return 16.0188L * IceVolumeSI(KelvinOf(tF));
    const Extended t = tF / 1000;
    return (1.5852859L + t * (0.2603053L + t * (-0.7238563L + t * (10.972684L + t * (-25.342969L + 23.071255L * t))))) /
           100;
}

Extended SatLiquidIntEnergy(Extended tF) {
    return SatLiquidEnthalpy(tF) - WaterPvToBtu * WaterSaturationPressure(tF) * SatLiquidVolume(tF);
}

Extended VirialB(Extended tK) { return 7e-9L - 1.47184e-9L * std::exp(1734.29L / tK); }
// Derivative of VirialB: 1.47184e-9 times 1734.29 gives the leading 2.5526e-6, so both must change
// together.
Extended VirialBSlope(Extended tK) { return 2.552597394e-6L * std::exp(1734.29L / tK) / (tK * tK); }
Extended VirialC(Extended tK) { return 1.04e-15L - 3.35297e-18L * std::exp(3645.09L / tK); }
// The fit uses the third coefficient itself where its slope belongs.
Extended VirialCSlope(Extended tK) { return VirialC(tK); }

Extended SatVaporEnthalpy(Extended tF) {
    const Extended k = KelvinOf(tF);
    if (k >= 273.15L) {
        // y is zero at 1 psia, where the enthalpy is the leading 1105.94 Btu/lb. The divisor is
        // close to ln 10 but not equal to it, so log10 would give a different y.
        const Extended y = std::log(KeenanKeyesPressure(k)) / 2.3059L;
        return 1105.9387L +
               y * (32.756807L +
                    y * (4.6198474L + y * (0.20672996L + y * (-0.5411693L + y * (0.49241362L - 0.17884885L * y)))));
    }
    // Over ice the first six terms depend on temperature alone and the virial terms correct for
    // pressure. Those coefficients take p in Pa, and the sum is in kJ/kg until the division by
    // 2.326.
    const Extended p = PascalOf(WaterSaturationPressure(tF));
    const Extended k2 = k * k;
    return (1997.98L + 1.8035706L * k + 3.6400463e-4L * k2 - 1.4677622e-6L * k2 * k + 2.8726608e-9L * k2 * k2 -
            1.7508262e-12L * k2 * k2 * k - 0.46152L * k2 * VirialBSlope(k) * p + 0.5L * VirialCSlope(k) * p * p) /
           2.326L;
}

Extended IceVaporEntropy(Extended pPsia, Extended tF) {
    const Extended k = KelvinOf(tF);
    const Extended p = PascalOf(pPsia);
    const Extended k2 = k * k;
    return 0.238846L * (1.7920705L * std::log(k) + 1.92703L + 0.0010959485L * k - 3.892708e-6L * k2 +
                        8.2520238e-9L * k2 * k - 8.0622878e-12L * k2 * k2 + 3.0897984e-15L * k2 * k2 * k -
                        0.46152L * std::log(p) - 0.46152L * p * (VirialB(k) + k * VirialBSlope(k)) -
                        0.23076L * p * p * (VirialC(k) + k * VirialCSlope(k)));
}

Extended SatVaporEntropy(Extended tF) {
    const Extended pSat = WaterSaturationPressure(tF);
    if (tF < 32) return IceVaporEntropy(pSat, tF);
    // Clapeyron: s_fg = v_fg dP/dT, the slope by a central difference that stays on
    // the curve below the critical temperature.
    const Extended low = tF - 0.1L;
    // Capping the upper point narrows the interval, and the slope divides by the real width: at
    // 705.40 F the points are 705.30 and 705.44 F, 0.14 F apart instead of 0.2 F.
    const Extended high = tF + 0.1L > WaterCriticalTemperatureF ? WaterCriticalTemperatureF : tF + 0.1L;
    const Extended slope = (WaterSaturationPressure(high) - WaterSaturationPressure(low)) / (high - low);
    return SatLiquidEntropy(tF) + WaterPvToBtu * slope * (VaporVolume(pSat, tF) - SatLiquidVolume(tF));
}

Extended SatVaporIntEnergy(Extended tF) {
    const Extended pSat = WaterSaturationPressure(tF);
    return SatVaporEnthalpy(tF) - WaterPvToBtu * pSat * VaporVolume(pSat, tF);
}

Extended SatVaporEnthalpyAtP(Extended pPsia) { return SatVaporEnthalpy(WaterSatTemperature(pPsia)); }
Extended SatVaporEntropyAtP(Extended pPsia) { return SatVaporEntropy(WaterSatTemperature(pPsia)); }

Extended VaporVolume(Extended pPsia, Extended tF) {
    // Zero and negative pressures must be refused before the divisions by p below.
    if (tF > 10000 || pPsia <= 0 || pPsia > 14700) {
        ErrorCode = ErrPropertyNotConverged;
        return 1;
    }
    const Extended k = KelvinForVolume(tF);
    // The test is on tF itself, so the ice side begins exactly at 32 F, unlike in VaporEnthalpy
    // and VaporEntropy.
    if (tF < 32) {
        const Extended p = PascalOf(pPsia);
        return 16.0188L * (461.52L * k * (1 + VirialB(k) * p + VirialC(k) * p * p) / p);
    }
    const Extended p = PsiaToAtm(pPsia);
    const TKeenanKeyes t = KeenanKeyesTerms(k, p);
    const Extended k2 = k * k;
    const Extended pb = p * t.B0;
    // The last term is the ideal-gas volume in cm3/g and the rest corrects it. At 212 F and
    // 14.6959 psia it is 1699.7, the correction is about -26.7, and 0.0160185 turns the sum of
    // 1673 into 26.80 ft3/lb.
    return 0.0160185L * (t.B0 * (1 + pb * (t.a + pb * pb * t.g / k2) / k2) + 4.55504L * k / p);
}

Extended VaporEnthalpy(Extended pPsia, Extended tF) {
    const Extended k = KelvinForVapour(tF);
    // Over ice the saturated value at tF is used, so pPsia has no effect on the result.
    if (k < 273.15L) return SatVaporEnthalpy(tF);
    const Extended p = PsiaToAtm(pPsia);
    const TKeenanKeyes t = KeenanKeyesTerms(k, p);
    const Extended c1 = 126970.0L / k;
    const Extended c2 = 162460.0L / k;
    return 47.3635L * std::log10(k) + 775.596L + 0.63296L * k + 1.62467e-4L * k * k +
           0.043557L * (t.W * (t.B0 * (t.a + 2 * t.W * (2 * t.g * t.D - c1 * t.B0)) - (c2 * t.B0 - 2 * t.a * t.D)) +
                        p * t.D);
}

Extended VaporEntropy(Extended pPsia, Extended tF) {
    const Extended k = KelvinForVapour(tF);
    // Ideal-gas pressure correction from the saturated state: zero at the vapour pressure, and
    // about 0.0765 Btu/lb-R more at half of it. pPsia must be positive.
    if (k < 273.15L) return SatVaporEntropy(tF) - 0.11032222222222222L * std::log(pPsia / WaterSaturationPressure(tF));
    const Extended p = PsiaToAtm(pPsia);
    const TKeenanKeyes t = KeenanKeyesTerms(k, p);
    const Extended c1 = 126970.0L / k;
    const Extended c2 = 162460.0L / k;
    return 0.809691L * std::log10(k) - 0.11022437331848L * std::log(p) + 0.00018052L * k - 11.4276L / k - 0.355579L -
           0.0241983L *
               (t.W * (c2 * t.B0 - 2 * t.a * t.D + (t.B0 * t.g - 2 * (2 * t.g * t.D - c1 * t.B0)) * t.B0 * t.W) +
                p * (t.B0 - t.D)) /
               k;
}

Extended VaporIntEnergy(Extended pPsia, Extended tF) {
    return VaporEnthalpy(pPsia, tF) - WaterPvToBtu * pPsia * VaporVolume(pPsia, tF);
}

Extended VaporTemperatureFromH(Extended pPsia, Extended h) {
    // A straight line gives the first guess, 1242 F for 1400 Btu/lb, and a second point 2 F higher
    // lets the secant method start.
    Extended t = 1.68L * h - 1110;
    Extended f = h - VaporEnthalpy(pPsia, t);
    Extended tPrev = t;
    Extended fPrev = f;
    t += 2;
    f = h - VaporEnthalpy(pPsia, t);
    Extended tPos = 0, fPos = 0, tNeg = 0, fNeg = 0;
    bool bisecting = false;
    for (int32_t step = 1; ErrorCode <= 0; ++step) {
        if (step > CorrelationSteps) {
            ErrorCode = ErrPropertyNotConverged;
            return 1;
        }
        const Extended before = t;
        SecantStep(step, t, f, tPrev, fPrev, tPos, fPos, tNeg, fNeg, bisecting);
        // Convergence is judged by the movement of t, not by the residual. If the loop goes on, f
        // has to be recomputed for the new t before the next step.
        if (std::fabs(t - before) < 1e-7L) break;
        f = h - VaporEnthalpy(pPsia, t);
        if (!std::isfinite(f)) {
            ErrorCode = ErrPropertyNotConverged;
            return 1;
        }
    }
    return t;
}

Extended EnthalpyEstimateFromS(Extended s, Extended pPsia) {
    const Extended l = std::log10(pPsia);
    const Extended l2 = l * l, l3 = l2 * l, l4 = l2 * l2;
    if (s <= SatVaporEntropyAtP(pPsia)) {
        const Extended a0 = -4.7169141L + l * (-10.049146L + l * (-7.0532835L - 1.9473822L * l)) +
                            l4 * (0.1175487L - 0.25473452L * l);
        const Extended a1 = 561.46162L + l * (76.93328L + l * (12.117678L + 2.1291364L * l)) +
                            l4 * (0.12850077L + 0.14437713L * l);
        // At constant pressure the wet region is a straight line in s whose slope is the absolute
        // saturation temperature: at 1 psia a1 is 561.46, close to 101.74 F + 459.67.
        return a0 + s * a1;
    }
    // Superheated steam is a polynomial in the distance from a reference point (s0, h0), with
    // separate coefficients for three pressure bands. Only the middle band sets c4; elsewhere the
    // polynomial stays cubic.
    Extended s0, h0, c1, c2, c3, c4 = 0;
    if (pPsia <= 10) {
        s0 = 2.150098L - 0.25438439L * l + 2.17448e-4L * l2 - 9.3986e-4L * l3;
        h0 = 1223.2933L - 0.57781294L * l + 0.2303143L * l2 - 1.0434265L * l3;
        c1 = 820.09617L - 1.9634176L * l + 2.6069465L * l2 - 0.76847051L * l3;
        c2 = 895.12074L - 10.468214L * l + 7.0858389L * l2 - 10.321004L * l3;
        c3 = 547.70336L + 195.11068L * l - 313.48831L * l2 + 166.94769L * l3;
    } else if (pPsia <= 450) {
        s0 = 2.3335568L - 0.3201163L * l + 0.086914914L * l2 - 0.056646879L * l3 + l4 * (0.018338725L - 0.002447789L * l);
        h0 = 1357.2272L + 73.791077L * l - 75.924681L * l2 + 34.275666L * l3 - 6.0270154L * l4;
        c1 = 1144.6178L + 33.297322L * l - 26.451758L * l2 + 8.9579684L * l3 - 1.0968016L * l4;
        c2 = 993.78383L + 521.1334L * l - 506.58014L * l2 + 220.41684L * l3 - 37.982498L * l4;
        c3 = 1424.0878L - 1663.6047L * l + 1345.659L * l2 - 489.18341L * l3 + 73.075686L * l4;
        c4 = 3431.7851L - 7341.2575L * l + 5997.1054L * l2 - 2208.4202L * l3 + 297.74553L * l4;
    } else {
        s0 = 1.7066779L + 0.54400879L * l - 0.37780533L * l2 + 0.077093291L * l3 - 0.0054871968L * l4;
        h0 = 1400;
        c1 = 742.2428L + 661.0354L * l - 321.27928L * l2 + 53.456926L * l3;
        c2 = -3491.438L + 4615.4327L * l - 1470.6537L * l2 + 145.94655L * l3;
        c3 = 34807.748L - 35596.564L * l + 12288.438L * l2 - 1388.0814L * l3;
    }
    const Extended d = s - s0;
    return h0 + d * (c1 + d * (c2 + d * (c3 + d * c4)));
}

// Chains the inverse functions: entropy gives an estimated enthalpy, that gives a temperature, and
// a secant search corrects the temperature until VaporEntropy returns s. The estimate thus affects
// only the starting point.
Extended VaporEnthalpyFromS(Extended s, Extended pPsia) {
    Extended ta = VaporTemperatureFromH(pPsia, EnthalpyEstimateFromS(s, pPsia));
    if (ErrorCode > 0) return 1;
    Extended fa = VaporEntropy(pPsia, ta) - s;
    Extended tb = ta + 2;
    for (int32_t step = 1; step <= CorrelationSteps && ErrorCode <= 0; ++step) {
        const Extended fb = VaporEntropy(pPsia, tb) - s;
        // Unlike in WaterSatTemperature, equal residuals count as a failure: the break leads to
        // the convergence error below.
        if (!std::isfinite(fb) || fb == fa) break;
        const Extended next = tb - (tb - ta) * fb / (fb - fa);
        if (std::fabs(fb) < 1e-7L) return VaporEnthalpy(pPsia, next);
        ta = tb;
        fa = fb;
        tb = next;
    }
    if (ErrorCode <= 0) ErrorCode = ErrPropertyNotConverged;
    return 1;
}

}  // namespace qel
