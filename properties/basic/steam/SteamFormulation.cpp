/*
 * Computes states of water and steam from a Helmholtz function of temperature (K) and density
 * (g/cm3), summed from a base, a residual and an ideal part, with pressures in MPa inside.
 * SteamDensity inverts the pressure equation, and SteamSatPressureCorrected shifts the saturation
 * pressure until liquid and vapour have equal Gibbs energies. SteamSaturationState and
 * SteamStateTP build on both and convert to kPa, m3/kg and kJ/kg. The parts keep their last result
 * in shared one-entry caches, so evaluations must not overlap, and failures are reported through
 * ErrorCode.
 */
#include "properties/basic/water/WaterMessages.h"
#include "properties/basic/steam/SteamFormulation.h"

#include <cmath>
#include "core/errors/ErrorState.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/water/WaterCorrelations.h"

namespace qel {

namespace {


constexpr Extended R = SteamGasConstant;
constexpr Extended ReferenceU = 4328.455039L;  // K, added to u/RT
constexpr Extended ReferenceS = 7.6180802L;    // subtracted from s/R
constexpr Extended CriticalPressureMPa = 22.064L;
constexpr Extended TriplePressureMPa = 6.109e-4L;
// The ice vapour-pressure fit holds from 100 K.
constexpr Extended LowestK = 100;

// The coefficient table of the formulation, built once per run.
struct TSteamCoefficientSet {
    // Additional terms 37..40: reference temperature, density, beta, alpha.
    Extended AddT[4], AddRho[4], AddBeta[4], AddAlpha[4];
    // Base function: alpha, beta, gamma, T0, p0; b0, b1 (ln), b3, b5; B0, B1, B2, B4.
    Extended Alpha, Beta, Gamma, T0, P0;
    Extended Bp[4], Bq[4];
    Extended G[40];
    // Exponents. In the first 36 terms (1 - exp(-rho)) is raised to Ii + 1 and T0/T to Jj - 1; in
    // the last four, Ii is the power of the density deviation inside the exponential and Jj the
    // one in front of it.
    int32_t Ii[40], Jj[40];
    Extended Ideal[18];
    Extended A[8];  // auxiliary vapour pressure
};

TSteamCoefficientSet CoefficientStore;

// Builds the table on first use, so the functions here work without a prior call to
// InitSteamCoefficients.
const TSteamCoefficientSet& Coefficients() {
    if (!SteamCoefficientTable) InitSteamCoefficients();
    return *static_cast<const TSteamCoefficientSet*>(SteamCoefficientTable);
}

// One-entry caches: a solver evaluates several properties at one (rho, T).
Extended BaseKey = -999;
TSteamBaseCoefficients BaseCached{};
// Both keys have to match for a hit. -999 is neither a possible density nor a possible
// temperature, so it marks an empty cache.
Extended ResidualKeyRho = -999, ResidualKeyT = -999;
TSteamResidualValues ResidualCached{};
Extended IdealKey = -999;
TSteamIdealValues IdealCached{};

Extended ReducedGibbs(Extended tK, Extended rho) {
    const TSteamReduced r = SteamReducedProperties(tK, rho);
    // g/RT equals h/RT - s/R, and both terms are already reduced.
    return r.H - r.S;
}

Extended RelativeMiss(Extended tK, Extended rho, Extended pMPa) {
    Extended p, dp;
    SteamPressure(tK, rho, p, dp);
    return std::fabs(1 - p / pMPa);
}

// x^n for a whole n >= 0 by multiplication: the formulation's powers are small whole
// numbers, and a general power costs a logarithm and an exponential each.
Extended WholePower(Extended x, int n) {
    // Starting from 1 makes the power 0 give 1, which the residual terms with m = 2 or n = 0 rely
    // on.
    Extended r = 1;
    for (; n > 0; --n) r *= x;
    return r;
}

// w^1, w^1.5, ..., w^4.5 (the powers (i + 1) / 2 of the vapour-pressure sum, i = 1..8)
// from one square root.
void HalfPowers(Extended w, Extended (&powers)[8]) {
    // w must not be negative. For w = 0.25 the root is 0.5 and the powers run 0.25, 0.125, 0.0625
    // and so on.
    const Extended root = std::sqrt(w);
    powers[0] = w;
    for (int i = 1; i < 8; ++i) powers[i] = powers[i - 1] * root;
}

// The auxiliary vapour-pressure equation above 314 K (MPa).
Extended AuxiliaryPressure(Extended tK) {
    const TSteamCoefficientSet& c = Coefficients();
    const Extended tr = tK / 647.1422L;
    // The absolute value keeps the square root in HalfPowers real above 647.1422 K; at that
    // temperature the sum is 0 and the result is the critical pressure.
    const Extended w = std::fabs(1 - tr);
    Extended powers[8];
    HalfPowers(w, powers);
    Extended sum = 0;
    for (int i = 1; i <= 8; ++i) sum += c.A[i - 1] * powers[i - 1];
    return CriticalPressureMPa * std::exp(sum / tr);
}

// Returns true once the error is set, so a caller can leave at once. Written as a negated >= test,
// it refuses a NaN temperature as well.
bool RefuseBelowIceRange(Extended tK) {
    if (tK >= LowestK) return false;
    SetTemperatureRangeError("100 K to 273.15 K for ice", tK);
    return true;
}

}  // namespace

void InitSteamCoefficients() {
    TSteamCoefficientSet& c = CoefficientStore;
    const Extended addT[4] = {640, 640, 641.6L, 270};
    const Extended addRho[4] = {0.319L, 0.319L, 0.319L, 1.55L};
    const Extended addBeta[4] = {20000, 20000, 40000, 25};
    const Extended addAlpha[4] = {34, 40, 30, 1050};
    for (int i = 0; i < 4; ++i) {
        c.AddT[i] = addT[i];
        c.AddRho[i] = addRho[i];
        c.AddBeta[i] = addBeta[i];
        c.AddAlpha[i] = addAlpha[i];
    }
    c.Alpha = 11;
    c.Beta = 44.333333333333L;
    c.Gamma = 3.5L;
    c.T0 = 647.073L;
    c.P0 = 0.101325L;
    const Extended bp[4] = {0.7478629L, -0.3540782L, 0.007159876L, -0.003528426L};
    const Extended bq[4] = {1.1278334L, -0.5944001L, -5.010996L, 0.63684256L};
    const Extended g[40] = {
        -530.62968529023L, 2274.4901424408L, 787.79333020687L, -69.830527374994L, 17863.832875422L,
        -39514.731563338L, 33803.884280753L, -13855.050202703L, -256374.3661326L, 482125.75981415L,
        -341830.1696966L, 122231.56417448L, 1179743.3655832L, -2173481.0110373L, 1082995.216862L,
        -254419.98064049L, -3137777.4947767L, 5291191.0757704L, -1380257.7177877L, -251099.14369001L,
        4656182.6115608L, -7275277.3275387L, 417742.46148294L, 1401635.8244614L, -3155523.1392127L,
        4792966.6384584L, 409126.64781209L, -1362636.9388386L, 696252.20862664L, -1083490.0096447L,
        -227228.27401688L, 383654.8600066L, 6883.3257944332L, 21757.245522644L, -2662.794482977L,
        -70730.418082074L, -0.225L, -1.68L, 0.055L, -93.0L};
    const int32_t ii[40] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                            5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 2, 2, 0, 4, 2, 2, 2, 4};
    const int32_t jj[40] = {2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7,
                            2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 1, 4, 4, 4, 0, 2, 0, 0};
    const Extended ideal[18] = {19.730271018L,     20.9662681977L,     -0.483429455355L,   6.05743189245L,
                                22.56023885L,      -9.87532442L,       -4.3135538513L,     0.458155781L,
                                -0.047754901883L,  0.0041238460633L,   -0.00027929052852L, 1.4481695261e-05L,
                                -5.6473658748e-07L, 1.6200446e-08L,    -3.303822796e-10L,  4.51916067368e-12L,
                                -3.70734122708e-14L, 1.37546068238e-16L};
    const Extended a[8] = {-7.8889166L, 2.5514255L, -6.716169L, 33.239495L,
                           -105.38479L, 174.35319L, -148.39348L, 48.631602L};
    for (int i = 0; i < 4; ++i) {
        c.Bp[i] = bp[i];
        c.Bq[i] = bq[i];
    }
    for (int i = 0; i < 40; ++i) {
        c.G[i] = g[i];
        c.Ii[i] = ii[i];
        c.Jj[i] = jj[i];
    }
    for (int i = 0; i < 18; ++i) c.Ideal[i] = ideal[i];
    for (int i = 0; i < 8; ++i) c.A[i] = a[i];
    // Set last, because a non-null pointer is what tells Coefficients that the table is complete.
    SteamCoefficientTable = &CoefficientStore;
}

void ResetSteamFormulationCaches() {
    BaseKey = ResidualKeyRho = ResidualKeyT = IdealKey = -999;
}

// Three equations in MPa: the ice fit, converted from kPa, below 273.15 K, a low-temperature fit
// up to 314 K, and the auxiliary equation above. At 300 K the exponent is 6.3573 - 29.5295 +
// 19.8298 = -3.3423, which gives 0.1 * 0.03535 = 0.003535 MPa.
Extended SteamSatPressure(Extended tK) {
    if (tK < 273.15L) return IceVaporPressureKPa(tK) / 1000;
    if (tK <= 314) return 0.1L * std::exp(6.3573118L - 8858.843L / tK + 607.56335L * std::pow(tK, -0.6L));
    return AuxiliaryPressure(tK);
}

// Returns T * dP/dT in MPa, not dP/dT, so a Newton step on temperature has to multiply by T, as
// the two temperature searches below do. It uses the auxiliary equation at every temperature, even
// where SteamSatPressure takes another one; that only steers those searches, since they test
// convergence on the pressure itself.
Extended SteamSatPressureSlope(Extended tK) {
    const TSteamCoefficientSet& c = Coefficients();
    const Extended tr = tK / 647.1422L;
    const Extended w = 1 - tr;
    const Extended p = AuxiliaryPressure(tK);
    if (!(w > 0)) {
        // At or above the critical temperature: the general power's values (the
        // square root of a negative number raises the invalid-operation fault).
        Extended sum = 0;
        for (int i = 1; i <= 8; ++i) sum += c.A[i - 1] * std::pow(w, (i + 1) / 2.0L) / w * (0.5L - 0.5L * i - 1 / tr);
        return p * sum;
    }
    Extended powers[8];
    HalfPowers(w, powers);
    Extended sum = 0;
    for (int i = 1; i <= 8; ++i) sum += c.A[i - 1] * powers[i - 1] / w * (0.5L - 0.5L * i - 1 / tr);
    return p * sum;
}

// Takes kPa and returns K. A pressure that is not positive or lies above the critical one returns
// 999 with its error code; below the triple pressure a secant search runs over ice, and above it a
// Newton search starts from a polynomial.
Extended SteamSatTemperature(Extended pKPa) {
    const Extended p = pKPa / 1000;
    if (p <= 0) {
        ErrorCode = ErrPressureBecameNegative;
        return 999;
    }
    if (p > CriticalPressureMPa) {
        ErrorCode = ErrAboveCritical;
        return 999;
    }
    if (p < TriplePressureMPa) {
        // Over ice: ln P is nearly linear in 1/T, so the secant works on those.
        Extended ta = 250, tb = 260;
        Extended fa = std::log(SteamSatPressure(ta) / p);
        for (int step = 1; step <= 20; ++step) {
            const Extended fb = std::log(SteamSatPressure(tb) / p);
            if (std::fabs(fb) < 1e-9L) return tb;
            if (fb == fa) break;
            Extended next = 1 / (1 / tb - (1 / tb - 1 / ta) * fb / (fb - fa));
            // A step that falls below the ice range, or is not a number, is replaced by the
            // midpoint between the last temperature and 100 K; the next line keeps the search from
            // leaving the ice side upwards.
            if (!(next >= LowestK)) next = (tb + LowestK) / 2;
            if (next > 273.15L) next = 273.15L;
            ta = tb;
            fa = fb;
            tb = next;
        }
        ErrorCode = ErrPropertyNotConverged;
        return tb;
    }
    // 2.302585 is ln 10, so l is the logarithm of the pressure in bar. At 0.1 MPa l is 0 and the
    // start is 372.83 K.
    const Extended l = std::log(p) + 2.302585L;
    Extended t = 372.83L + l * (27.7589L + l * (2.3819L + l * (0.24834L + 0.0193855L * l)));
    for (int step = 1; step <= 12; ++step) {
        if (t < 273.15L) t = 273.15L;
        if (t > SteamSaturationTopK) t = SteamSaturationTopK;
        const Extended ps = SteamSatPressure(t);
        if (std::fabs(1 - ps / p) < 1e-5L) return t;
        // Newton step: the slope already contains the factor T, so the relative change of t is the
        // pressure miss over the slope.
        t *= 1 + (p - ps) / SteamSatPressureSlope(t);
    }
    // The loop's last step has not been limited yet, so the limits are applied again before the
    // final test. That test allows 1e-4, ten times the loop's tolerance, and a NaN fails it.
    if (t < 273.15L) t = 273.15L;
    if (t > SteamSaturationTopK) t = SteamSaturationTopK;
    // The step limit used up: a start far off may leave the temperature wrong.
    if (!(std::fabs(1 - SteamSatPressure(t) / p) <= 1e-4L)) ErrorCode = ErrPropertyNotConverged;
    return t;
}

// Refines the auxiliary saturation temperature until the pressure of equal Gibbs energies matches
// p to 1e-11 of its value. After eight steps the last temperature is returned without an error.
Extended SteamCoexistenceTemperature(Extended pKPa) {
    Extended t = SteamSatTemperature(pKPa);
    // Over ice and within a kelvin of the critical point the auxiliary equation is the
    // saturation line itself.
    if (ErrorCode > 0 || t < 273.15L || t > 646.3L) return t;
    const Extended p = pKPa / 1000;
    for (int step = 1; step <= 8; ++step) {
        Extended rl, rv;
        ResetSteamFormulationCaches();
        const Extended miss = SteamSatPressureCorrected(t, rl, rv) - p;
        if (ErrorCode > 0) return t;
        if (std::fabs(miss) < 1e-11L * p) return t;
        // The auxiliary slope is within a fraction of a per cent of the true one.
        t -= miss * t / SteamSatPressureSlope(t);
    }
    return t;
}

// The covolume b and the virial term B with their first and second temperature derivatives. Since
// th is T0/T, the derivative of th^n is -n * th^n / T, which is where the factors 3, 5 and then 12
// = 3 * 4 and 30 = 5 * 6 come from.
TSteamBaseCoefficients SteamBaseCoefficients(Extended tK) {
    if (tK == BaseKey) return BaseCached;
    const TSteamCoefficientSet& c = Coefficients();
    const Extended th = c.T0 / tK;
    const Extended th2 = th * th, th3 = th2 * th, th4 = th2 * th2, th5 = th4 * th;
    const Extended t2 = tK * tK;
    TSteamBaseCoefficients r;
    r.b = c.Bp[0] + c.Bp[1] * std::log(tK / c.T0) + c.Bp[2] * th3 + c.Bp[3] * th5;
    r.db = (c.Bp[1] - 3 * c.Bp[2] * th3 - 5 * c.Bp[3] * th5) / tK;
    r.d2b = (-c.Bp[1] + 12 * c.Bp[2] * th3 + 30 * c.Bp[3] * th5) / t2;
    r.B = c.Bq[0] + c.Bq[1] * th + c.Bq[2] * th2 + c.Bq[3] * th4;
    r.dB = -(c.Bq[1] * th + 2 * c.Bq[2] * th2 + 4 * c.Bq[3] * th4) / tK;
    r.d2B = (2 * c.Bq[1] * th + 6 * c.Bq[2] * th2 + 20 * c.Bq[3] * th4) / t2;
    BaseKey = tK;
    BaseCached = r;
    return r;
}

// y is the reduced density and has to stay below 1, where the function has its pole; rho has to be
// positive when the energies are wanted, because of the logarithm. Without withEnergy, U and A
// stay 0, which spares the density iterations work they do not need.
TSteamBaseValues SteamBaseFunction(Extended tK, Extended rho, bool withEnergy) {
    const TSteamCoefficientSet& c = Coefficients();
    const TSteamBaseCoefficients k = SteamBaseCoefficients(tK);
    const Extended y = k.b * rho / 4;
    const Extended oneMinus = 1 - y;
    const Extended poly = 1 + c.Alpha * y + c.Beta * y * y;
    const Extended z0 = poly / (oneMinus * oneMinus * oneMinus);
    const Extended dz0 = (c.Alpha + 2 * c.Beta * y) / (oneMinus * oneMinus * oneMinus) +
                         3 * poly / (oneMinus * oneMinus * oneMinus * oneMinus);
    const Extended virial = k.B / k.b - c.Gamma;
    TSteamBaseValues r{0, 0, 0, 0, 0};
    r.Z = z0 + 4 * y * virial;
    r.P = rho * R * tK * r.Z;
    // d(rho * Z)/d(rho) is Z + rho * dZ/d(rho), and as y is proportional to rho the last term
    // equals y * dZ/dy.
    r.DPDRho = R * tK * (r.Z + y * (dz0 + 4 * virial));
    if (!withEnergy) return r;
    r.U = -tK * (k.db / k.b) * (z0 - 1) - rho * tK * (k.dB - c.Gamma * k.db);
    // At y = 0 the terms in Beta and Alpha cancel: -(Beta - 1) + (Alpha + Beta + 1) / 2 - (Alpha -
    // Beta + 3) / 2 = 0. What remains at low density is the ideal-gas logarithm.
    r.A = -std::log(oneMinus) - (c.Beta - 1) / oneMinus + (c.Alpha + c.Beta + 1) / (2 * oneMinus * oneMinus) +
          4 * y * virial - (c.Alpha - c.Beta + 3) / 2 + std::log(rho * R * tK / c.P0);
    return r;
}

// Sums 36 terms in powers of 1 - exp(-rho) and T0/T, then four that act only around a reference
// density and temperature. For each term it adds A and its derivatives by hand: P is rho^2 *
// dA/d(rho) and S is -dA/dT, so a changed term needs all four sums changed. rho must be positive,
// since the slope divides by rho and by e.
TSteamResidualValues SteamResidualFunction(Extended rho, Extended tK) {
    if (rho == ResidualKeyRho && tK == ResidualKeyT) return ResidualCached;
    const TSteamCoefficientSet& c = Coefficients();
    const Extended th = c.T0 / tK;
    Extended thPow[7];
    thPow[0] = 1;
    for (int i = 1; i < 7; ++i) thPow[i] = thPow[i - 1] * th;
    const Extended er = std::exp(-rho);
    const Extended e = 1 - er;
    Extended ePow[10];
    ePow[0] = 1;
    for (int i = 1; i < 10; ++i) ePow[i] = ePow[i - 1] * e;
    const Extended rho2er = rho * rho * er;
    TSteamResidualValues r{0, 0, 0, 0, 0};
    for (int i = 0; i < 36; ++i) {
        const int k = c.Ii[i] + 1;
        const int l = c.Jj[i] - 1;
        const Extended gth = c.G[i] * thPow[l];
        const Extended term = gth / k * ePow[k];
        const Extended pi = gth * rho2er * ePow[k - 1];
        r.A += term;
        r.P += pi;
        r.DPDRho += pi * (2 / rho - 1 + (k - 1) * er / e);
        r.S += l / tK * term;
    }
    for (int i = 36; i < 40; ++i) {
        const int a = i - 36;
        Extended d = rho / c.AddRho[a] - 1;
        // n / d and n / d^2 follow, so a density exactly at the reference value is moved off it by
        // a hair.
        if (std::fabs(d) < 1e-10L) d = 1e-10L;
        const Extended tau = tK / c.AddT[a] - 1;
        const int m = c.Ii[i];
        const int n = c.Jj[i];
        const Extended alpha = c.AddAlpha[a];
        const Extended beta = c.AddBeta[a];
        // m is 2 or 4 and n 0 or 2: whole powers of d.
        const Extended dm2 = WholePower(d, m - 2);
        const Extended dm1 = dm2 * d;
        const Extended exponent = -alpha * (dm1 * d) - beta * tau * tau;
        // Far from the reference point the exponential is negligible and the term is dropped. In
        // the first local term at 300 K, tau is -0.53125 and beta * tau^2 about 5645, far past the
        // limit.
        const Extended q = exponent < -673.5L ? 0 : WholePower(d, n) * std::exp(exponent);
        // psi is the derivative of ln q with respect to d and dpsi the derivative of psi; f does
        // the same for temperature. The pressure and entropy sums are built from them by the chain
        // rule.
        const Extended psi = n / d - m * alpha * dm1;
        const Extended dpsi = -n / (d * d) - m * (m - 1) * alpha * dm2;
        const Extended f = -2 * beta * tau / c.AddT[a];
        const Extended g = c.G[i];
        r.A += g * q;
        r.P += g * rho * rho * q * psi / c.AddRho[a];
        r.DPDRho += g / c.AddRho[a] * (2 * rho * q * psi + rho * rho / c.AddRho[a] * q * (psi * psi + dpsi));
        r.S -= f * g * q;
    }
    r.U = r.A + tK * r.S;
    ResidualKeyRho = rho;
    ResidualKeyT = tK;
    ResidualCached = r;
    return r;
}

// g and h are the reduced Gibbs energy and enthalpy of the ideal gas, as sums over powers of
// T/100; each factor i - 6 in h comes from differentiating its term in g.
TSteamIdealValues SteamIdealPart(Extended tK) {
    if (tK == IdealKey) return IdealCached;
    const TSteamCoefficientSet& c = Coefficients();
    const Extended t = tK / 100;
    const Extended lnT = std::log(t);
    Extended g = -(c.Ideal[0] / t + c.Ideal[1]) * lnT;
    Extended h = c.Ideal[1] + c.Ideal[0] * (1 - lnT) / t;
    Extended power = t * t * t;  // t^(i-6) for i = 3 starts at t^-3
    power = 1 / power;
    for (int i = 3; i <= 18; ++i) {
        const Extended ci = c.Ideal[i - 1];
        g -= ci * power;
        h += (i - 6) * ci * power;
        power *= t;
    }
    // Taking off 1, the ideal gas's pv/RT, turns the Gibbs energy into the Helmholtz energy and
    // the enthalpy into the internal energy.
    IdealCached = TSteamIdealValues{g - 1, h - 1};
    IdealKey = tK;
    return IdealCached;
}

// The ideal part is absent because the base function's Z tends to 1 at low density and so already
// contains the ideal-gas pressure.
void SteamPressure(Extended tK, Extended rho, Extended& p, Extended& dpdrho) {
    const TSteamBaseValues b = SteamBaseFunction(tK, rho, false);
    const TSteamResidualValues r = SteamResidualFunction(rho, tK);
    p = b.P + r.P;
    dpdrho = b.DPDRho + r.DPDRho;
}

// Finds the density at which SteamPressure gives pMPa by damped Newton steps from rho0. The start
// selects the phase: below 0.2967 an unstable point retreats to lower density, otherwise to
// higher. It also sets the tolerance, which is tighter for thin vapour. If 30 steps do not
// suffice, the last density is still returned, with an error unless its pressure is within 1e-4.
Extended SteamDensity(Extended tK, Extended rho0, Extended pMPa, Extended& dpdrho) {
    const Extended tolerance = rho0 > 0.7L ? 1e-6L : rho0 > 0.3L ? 1e-7L : 1e-8L;
    const Extended retreat = rho0 < 0.2967L ? 0.98L : 1.02L;
    Extended rho = rho0;
    Extended p = 0;
    dpdrho = 0;
    for (int step = 1; step <= 30; ++step) {
        if (rho <= 0) rho = 1e-8L;
        if (rho > 1.9L) rho = 1.9L;
        SteamPressure(tK, rho, p, dpdrho);
        // Inside the unstable region: move towards the phase the start belongs to.
        for (int retry = 0; retry < 10 && dpdrho <= 0; ++retry) {
            rho *= retreat;
            SteamPressure(tK, rho, p, dpdrho);
        }
        if (std::fabs(1 - p / pMPa) < tolerance) return rho;
        // The slope is enlarged by a tenth and kept at 0.1 or more, and the step is cut to 0.1
        // g/cm3. With 1 MPa missing and a slope of 0.05, the raw step of 10 becomes 0.1.
        Extended d = (pMPa - p) / std::max(1.1L * dpdrho, Extended(0.1L));
        if (std::fabs(d) > 0.1L) d = d > 0 ? 0.1L : -0.1L;
        rho += d;
        if (rho <= 0) rho = 1e-8L;
    }
    // The last iterate is kept only when its pressure is close to the one asked for.
    if (!(RelativeMiss(tK, rho, pMPa) <= 1e-4L)) ErrorCode = ErrPropertyNotConverged;
    return rho;
}

// Combines the three parts into u/RT, h/RT and s/R. ReferenceU / tK enters both U and the
// Helmholtz sum and so cancels in S, while ReferenceS lowers S by its own value.
TSteamReduced SteamReducedProperties(Extended tK, Extended rho) {
    const TSteamBaseValues b = SteamBaseFunction(tK, rho);
    const TSteamResidualValues r = SteamResidualFunction(rho, tK);
    const TSteamIdealValues id = SteamIdealPart(tK);
    const Extended rt = R * tK;
    const Extended z = b.Z + r.P / (rho * rt);
    TSteamReduced out;
    out.U = b.U + r.U / rt + id.U + ReferenceU / tK;
    const Extended a = b.A + r.A / rt + id.A + ReferenceU / tK + ReferenceS;
    out.S = out.U - a;
    out.H = out.U + z;
    return out;
}

Extended SteamCoexistence(Extended pMPa, Extended tK, Extended& rhoLiquid, Extended& rhoVapour) {
    if (tK <= 646.3L) {
        Extended slope;
        rhoLiquid = SteamDensity(tK, rhoLiquid > 0 ? rhoLiquid : 1.11L - 4e-4L * tK, pMPa, slope);
        Extended start = rhoVapour > 0 ? rhoVapour : pMPa / (R * tK);
        if (start < 5e-7L) start = 5e-7L;
        rhoVapour = SteamDensity(tK, start, pMPa, slope);
        return ReducedGibbs(tK, rhoLiquid) - ReducedGibbs(tK, rhoVapour);
    }
    // Within a kelvin of the critical point the two densities follow scaling laws.
    const Extended t = tK > SteamSaturationTopK ? SteamSaturationTopK : tK;
    const Extended tau = 1 - t / 647.1422L;
    rhoLiquid = 0.32055176L + 1.3981L * std::pow(tau, 0.43822L);
    rhoVapour = 0.32356942L - 1.29490281L * std::pow(tau, 0.4282L);
    // Reporting no difference makes SteamSatPressureCorrected stop at its first pass with the
    // uncorrected pressure.
    return 0;
}

Extended SteamSatPressureCorrected(Extended tK, Extended& rhoLiquid, Extended& rhoVapour) {
    Extended p = SteamSatPressure(tK);
    // Zero asks SteamCoexistence for its own starts on the first pass; later passes continue from
    // the densities just found. With an error already pending the loop does not run and both stay
    // 0.
    rhoLiquid = 0;
    rhoVapour = 0;
    for (int step = 1; ErrorCode <= 0; ++step) {
        if (step > 25) {
            ErrorCode = ErrPropertyNotConverged;
            break;
        }
        const Extended dg = SteamCoexistence(p, tK, rhoLiquid, rhoVapour);
        if (std::fabs(dg) < 1e-6L) break;
        const Extended dv = 1 / rhoVapour - 1 / rhoLiquid;
        // Raising p by dp changes the Gibbs difference by -(vg - vf) * dp / RT, so this step
        // brings it to zero. Near the critical point the volumes merge, and the guard avoids
        // dividing by almost nothing.
        if (std::fabs(dv) > 1e-6L) p += tK * R * dg / dv;
    }
    return p;
}

TIceState IcePropertiesSI(Extended tK) {
    TIceState ice;
    ice.P = SteamSatPressure(tK);
    const Extended pKPa = ice.P * 1000;
    ice.v = IceVolumeSI(tK);
    ice.h = IceEnthalpySI(tK, pKPa);
    ice.s = IceEntropySI(tK, pKPa);
    // ice.P stays in MPa, while kPa times m3/kg gives the kJ/kg needed here.
    ice.u = ice.h - pKPa * ice.v;
    return ice;
}

// Below 273.15 K the condensed side is ice, above it liquid; the vapour side comes from the
// formulation in both cases. On an error the caller gets zeros in all fields, not a half-filled
// state.
TSteamSaturation SteamSaturationState(Extended tK) {
    TSteamSaturation sat{0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (tK > SteamSaturationTopK) {
        ErrorCode = ErrAboveCritical;
        return sat;
    }
    if (RefuseBelowIceRange(tK)) return sat;
    ResetSteamFormulationCaches();
    SteamBaseCoefficients(tK);
    Extended rl, rv;
    const Extended p = SteamSatPressureCorrected(tK, rl, rv);
    if (ErrorCode > 0) return sat;
    const Extended rt = R * tK;
    Extended slope;
    if (tK < 273.15L) {
        const TIceState ice = IcePropertiesSI(tK);
        sat.vf = ice.v;
        sat.uf = ice.u;
        sat.hf = ice.h;
        sat.sf = ice.s;
    } else {
        // Above 646.3 K the scaling-law densities are kept as they are; below it the density is
        // solved once more at the final pressure.
        const Extended rho = tK <= 646.3L ? SteamDensity(tK, rl, p, slope) : rl;
        const TSteamReduced r = SteamReducedProperties(tK, rho);
        // 0.001 turns cm3/g into m3/kg: a density of 0.958 g/cm3 gives 0.001044.
        sat.vf = 0.001L / rho;
        sat.uf = rt * r.U;
        sat.hf = rt * r.H;
        sat.sf = R * r.S;
    }
    const Extended rho = tK <= 646.3L ? SteamDensity(tK, rv, p, slope) : rv;
    const TSteamReduced r = SteamReducedProperties(tK, rho);
    sat.vg = 0.001L / rho;
    sat.ug = rt * r.U;
    sat.hg = rt * r.H;
    sat.sg = R * r.S;
    sat.P = p * 1000;
    const Extended all[9] = {sat.P, sat.vf, sat.vg, sat.uf, sat.ug, sat.hf, sat.hg, sat.sf, sat.sg};
    for (Extended value : all) {
        if (!std::isfinite(value)) {
            ErrorCode = ErrAboveCritical;
            return TSteamSaturation{0, 0, 0, 0, 0, 0, 0, 0, 0};
        }
    }
    if (ErrorCode > 0) return TSteamSaturation{0, 0, 0, 0, 0, 0, 0, 0, 0};
    return sat;
}

// Decides the phase by comparing the pressure with the saturation pressure, then solves the
// density from that side. x marks the result, 100 for vapour and -100 for liquid; a pressure
// exactly at saturation counts as vapour.
TSteamState SteamStateTP(Extended tK, Extended pKPa) {
    TSteamState st{0, 0, 0, 0, 0};
    if (pKPa <= 0) {
        ErrorCode = ErrPressureBecameNegative;
        return st;
    }
    if (RefuseBelowIceRange(tK)) return st;
    ResetSteamFormulationCaches();
    SteamBaseCoefficients(tK);
    Extended rl = 0, rv = 0;
    // Above the coexistence range every state is found from the vapour side.
    Extended pSat = 20000;
    // pSat still holds 20000 MPa here, a value no realistic pressure reaches, so temperatures from
    // SteamSaturationTopK up take the vapour branch.
    const Extended p = pKPa / 1000;
    if (tK < 273.15L) {
        // Below the melting point the condensed phase is ice, which has no (T, P) states here.
        pSat = SteamSatPressure(tK);
        if (p > pSat) {
            SetTemperatureRangeError("273.15 K and above for liquid water", tK);
            return st;
        }
    } else if (tK < SteamSaturationTopK) {
        // Away from the saturation line the auxiliary equation, within 0.02 % of the
        // line below 640 K, tells the phase, and the liquid's density is found from
        // above; only near the line are the phases brought to equal Gibbs energies.
        const Extended pAuxiliary = SteamSatPressure(tK);
        // At 373.15 K the line lies near 0.1014 MPa: 0.105 is 3.5 % away and is settled by the
        // auxiliary equation, while 0.1015 needs the corrected pressure.
        if (tK < 640 && std::fabs(p / pAuxiliary - 1) > 0.01L) {
            pSat = pAuxiliary;
            rl = 1.11L - 4e-4L * tK;
        } else {
            pSat = SteamSatPressureCorrected(tK, rl, rv);
        }
    }
    if (ErrorCode > 0) return st;
    Extended rho;
    if (p <= pSat) {
        rho = p / (0.4L * tK);
        st.x = 100;
    } else {
        rho = rl;
        st.x = -100;
    }
    Extended slope;
    rho = SteamDensity(tK, rho, p, slope);
    // Repeated because SteamDensity picks its tolerance from the starting density; now that start
    // is the solution itself.
    rho = SteamDensity(tK, rho, p, slope);
    const TSteamReduced r = SteamReducedProperties(tK, rho);
    const Extended rt = R * tK;
    st.v = 0.001L / rho;
    st.u = rt * r.U;
    st.h = rt * r.H;
    st.s = R * r.S;
    // An earlier error code is kept, since it says more about the cause than the non-finite result
    // does.
    if (!(std::isfinite(st.v) && std::isfinite(st.h) && std::isfinite(st.s)) && ErrorCode <= 0)
        ErrorCode = ErrPropertyNotConverged;
    return st;
}

}  // namespace qel
