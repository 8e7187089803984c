/*
 * Computes the properties of steam from a reduced Helmholtz energy in tau = Tc/T and delta =
 * rho/rho_c. IdealPart and ResidualPart return the value and derivatives that a bit mask asks for;
 * the Phi methods, the heat capacities and the transport properties are all built on them. The
 * saturation line has separate fitted equations, and SatTemperature inverts the pressure one by
 * Newton steps. Viscosity and conductivity take compressibility and dP/dT from the residual part,
 * then add enhancements near the critical point to smooth background functions.
 */
#include "properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.h"

#include <cmath>

namespace qel::highaccuracy {

namespace {

// In K, kPa and kg/m3. SteamTransportReduced scales by slightly different constants, so these must
// not replace them there.
constexpr Real kTc = 647.096L;
constexpr Real kPc = 22064;
constexpr Real kRhoC = 322;

// Ideal part.
constexpr Real kN0[9] = {0, -8.32044648483L, 6.68321052775L, 3.00632L, 0.012436L, 0.97315L, 1.2795L, 0.96956L, 0.24873L};
// Indexed in step with kN0. The leading zeros are padding, as the exponential terms run from 4 to
// 8.
constexpr Real kGamma0[9] = {0, 0, 0, 0, 1.28728967L, 3.53734222L, 7.74073708L, 9.24437796L, 27.5075105L};

// Terms 1 to 51: c = 0 for the polynomial terms 1 to 7.
struct SteamPowerTerm {
    // A term is n delta^d tau^t exp(-delta^c), without the exponential where c is 0. Every term
    // with c > 0 has a whole-number t, and ResidualPart relies on this when it casts t to int.
    int c, d;
    Real t, n;
};
constexpr SteamPowerTerm kPowerTerms[51] = {
    {0, 1, -0.5L, 0.012533547935523L},   {0, 1, 0.875L, 7.8957634722828L},      {0, 1, 1, -8.7803203303561L},
    {0, 2, 0.5L, 0.31802509345418L},     {0, 2, 0.75L, -0.26145533859358L},     {0, 3, 0.375L, -0.0078199751687981L},
    {0, 4, 1, 0.0088089493102134L},      {1, 1, 4, -0.66856572307965L},         {1, 1, 6, 0.20433810950965L},
    {1, 1, 12, -6.6212605039687e-05L},   {1, 2, 1, -0.19232721156002L},         {1, 2, 5, -0.25709043003438L},
    {1, 3, 4, 0.16074868486251L},        {1, 4, 2, -0.04009282892587L},         {1, 4, 13, 3.9343422603254e-07L},
    {1, 5, 9, -7.5941377088144e-06L},    {1, 7, 3, 0.00056250979351888L},       {1, 9, 4, -1.5608652257135e-05L},
    {1, 10, 11, 1.1537996422951e-09L},   {1, 11, 4, 3.6582165144204e-07L},      {1, 13, 13, -1.3251180074668e-12L},
    {1, 15, 1, -6.2639586912454e-10L},   {2, 1, 7, -0.10793600908932L},         {2, 2, 1, 0.017611491008752L},
    {2, 2, 9, 0.22132295167546L},        {2, 2, 10, -0.40247669763528L},        {2, 3, 10, 0.58083399985759L},
    {2, 4, 3, 0.0049969146990806L},      {2, 4, 7, -0.031358700712549L},        {2, 4, 10, -0.74315929710341L},
    {2, 5, 10, 0.4780732991548L},        {2, 6, 6, 0.020527940895948L},         {2, 6, 10, -0.13636435110343L},
    {2, 7, 10, 0.014180634400617L},      {2, 9, 1, 0.0083326504880713L},        {2, 9, 2, -0.029052336009585L},
    {2, 9, 3, 0.038615085574206L},       {2, 9, 4, -0.020393486513704L},        {2, 9, 8, -0.0016554050063734L},
    {2, 10, 6, 0.0019955571979541L},     {2, 10, 9, 0.00015870308324157L},      {2, 12, 8, -1.638856834253e-05L},
    {3, 3, 16, 0.043613615723811L},      {3, 4, 22, 0.034994005463765L},        {3, 4, 23, -0.076788197844621L},
    {3, 5, 23, 0.022446277332006L},      {4, 14, 10, -6.2689710414685e-05L},    {6, 3, 50, -5.5711118565645e-10L},
    {6, 6, 44, -0.19905718354408L},      {6, 6, 46, 0.31777497330738L},         {6, 6, 50, -0.11841182425981L},
};

// A term is n delta^d tau^t exp(-alpha (delta - epsilon)^2 - beta (tau - gamma)^2), a bump centred
// near the critical point.
struct GaussianTerm {
    int d, t;
    Real n, alpha, beta, gamma, epsilon;
};
constexpr GaussianTerm kGaussian[3] = {
    {3, 0, -31.306260323435L, 20, 150, 1.21L, 1},
    {3, 1, 31.546140237781L, 20, 150, 1.21L, 1},
    {3, 4, -2521.3154341695L, 20, 250, 1.25L, 1},
};

// A term is n Delta^b delta psi, with psi = exp(-C (delta - 1)^2 - D (tau - 1)^2), Delta = theta^2
// + B q^a, theta = (1 - tau) + A q^(1/(2 beta)) and q = (delta - 1)^2.
struct NonAnalyticTerm {
    Real a, b, B, n, C, D, A, beta;
};
constexpr NonAnalyticTerm kNonAnalytic[2] = {
    {3.5L, 0.85L, 0.2L, -0.14874640856724L, 28, 700, 0.32L, 0.3L},
    {3.5L, 0.95L, 0.2L, 0.31806110878444L, 32, 800, 0.32L, 0.3L},
};

// Callers pass all six contributions of a term whatever the mask says; a field that was not
// requested keeps its value.
void Accumulate(HelmholtzDerivatives& sum, unsigned parts, Real v, Real vd, Real vdd, Real vt, Real vtt, Real vdt) {
    if (parts & hpValue) sum.Value += v;
    if (parts & hpD) sum.D += vd;
    if (parts & hpDD) sum.DD += vdd;
    if (parts & hpT) sum.T += vt;
    if (parts & hpTT) sum.TT += vtt;
    if (parts & hpDT) sum.DT += vdt;
}

void AddNonAnalytic(const NonAnalyticTerm& k, Real tau, Real delta, unsigned parts, HelmholtzDerivatives& sum) {
    const Real d1 = delta - 1;
    const Real q = d1 * d1;
    const Real t1 = tau - 1;
    const Real psiExponent = -k.C * q - k.D * t1 * t1;
    // Far from the critical point psi is negligible and the whole term is skipped. With D = 700
    // this happens at any density once tau exceeds 2, that is below about 323.5 K.
    if (psiExponent < -700) return;
    const Real psi = std::exp(psiExponent);
    const Real inv2b = 1 / (2 * k.beta);
    const Real theta = (1 - tau) + k.A * RealPow(q, inv2b);
    const Real Delta = theta * theta + k.B * RealPow(q, k.a);
    // Powers of a Delta of 0 are taken as 0 (RealPow of a base that is not positive).
    const Real Db = RealPow(Delta, k.b);
    // b is 0.85 or 0.95, so these two exponents are negative, and the powers would grow without
    // bound as Delta approaches 0 at the critical point.
    const Real Db1 = RealPow(Delta, k.b - 1);
    const Real Db2 = RealPow(Delta, k.b - 2);
    // Delta_delta / (delta - 1), written without the division so that delta = 1 stays finite.
    const Real dDeltaOverD1 = k.A * theta * (2 / k.beta) * RealPow(q, inv2b - 1) + 2 * k.B * k.a * RealPow(q, k.a - 1);
    const Real dDelta = d1 * dDeltaOverD1;
    const Real ddDelta =
        dDeltaOverD1 + q * (4 * k.B * k.a * (k.a - 1) * RealPow(q, k.a - 2) +
                            2 * k.A * k.A / (k.beta * k.beta) * IntPow(RealPow(q, inv2b - 1), 2) +
                            k.A * theta * (4 / k.beta) * (inv2b - 1) * RealPow(q, inv2b - 2));
    const Real psiD = -2 * k.C * d1 * psi;
    const Real psiDD = (4 * k.C * k.C * q - 2 * k.C) * psi;
    const Real psiT = -2 * k.D * t1 * psi;
    const Real psiTT = (4 * k.D * k.D * t1 * t1 - 2 * k.D) * psi;
    const Real psiDT = 4 * k.C * k.D * d1 * t1 * psi;
    const Real DbD = k.b * Db1 * dDelta;
    const Real DbDD = k.b * (Db1 * ddDelta + (k.b - 1) * Db2 * dDelta * dDelta);
    // theta falls one for one with tau, so the tau derivative of Delta is -2 theta and its second
    // derivative is 2. The three lines from here apply the chain rule to Delta^b with those
    // values.
    const Real DbT = -2 * theta * k.b * Db1;
    const Real DbTT = 2 * k.b * Db1 + 4 * theta * theta * k.b * (k.b - 1) * Db2;
    const Real DbDT = -k.A * k.b * (2 / k.beta) * Db1 * d1 * RealPow(q, inv2b - 1) - 2 * theta * k.b * (k.b - 1) * Db2 * dDelta;
    // The arguments are the product rule over the factors Delta^b, delta and psi, in the order
    // value, D, DD, T, TT, DT.
    Accumulate(sum, parts, k.n * Db * delta * psi, k.n * (Db * (psi + delta * psiD) + DbD * delta * psi),
               k.n * (Db * (2 * psiD + delta * psiDD) + 2 * DbD * (psi + delta * psiD) + DbDD * delta * psi),
               k.n * delta * (DbT * psi + Db * psiT), k.n * delta * (DbTT * psi + 2 * DbT * psiT + Db * psiTT),
               k.n * (Db * (psiT + delta * psiDT) + delta * DbD * psiT + DbT * (psi + delta * psiD) + DbDT * delta * psi));
}

// The saturation equations' sums, theta = T / Tc, ts = 1 - theta.
constexpr Real kA[7] = {0, -7.85951783L, 1.84408259L, -11.7866497L, 22.6807411L, -15.9618719L, 1.80122502L};

// Sums the powers 1, 1.5, 3, 3.5, 4 and 7.5 of ts, taking the half powers from one square root. ts
// must not be negative, so T may not exceed Tc.
Real VapourSum(Real ts) {
    const Real root = std::sqrt(ts);
    return kA[1] * ts + kA[2] * root * ts + kA[3] * IntPow(ts, 3) + kA[4] * IntPow(ts, 3) * root +
           kA[5] * IntPow(ts, 4) + kA[6] * IntPow(ts, 7) * root;
}

}  // namespace

// The critical volume is passed as 1/kRhoC, so dividing by it in the density equations multiplies
// by 322.
SteamIAPWSEquation::SteamIAPWSEquation()
    : HelmholtzEquation(HelmholtzConstants{8.3144L, kTc, kPc, 1 / kRhoC, 18.015268L, 273.15L, 5000, 1E6L}) {}

// Needs tau and delta above 0 for the logarithms and quotients. The ideal part splits into a delta
// term and tau terms, so it has no mixed derivative and hpDT is not handled.
HelmholtzDerivatives SteamIAPWSEquation::IdealPart(Real tau, Real delta, unsigned parts) {
    HelmholtzDerivatives r;
    if (parts & hpD) r.D = 1 / delta;
    if (parts & hpDD) r.DD = -1 / (delta * delta);
    // The density derivatives are finished at this point, so a request for them alone avoids the
    // logarithms and exponentials.
    if (!(parts & (hpValue | hpT | hpTT))) return r;
    if (parts & hpValue) r.Value = std::log(delta) + kN0[1] + kN0[2] * tau + kN0[3] * std::log(tau);
    if (parts & hpT) r.T = kN0[2] + kN0[3] / tau;
    if (parts & hpTT) r.TT = -kN0[3] / (tau * tau);
    for (int i = 4; i <= 8; ++i) {
        const Real e = std::exp(-kGamma0[i] * tau);
        if (parts & hpValue) r.Value += kN0[i] * std::log(1 - e);
        // 1/(1 - e) - 1 equals e/(1 - e), the tau derivative of ln(1 - e) without its factor
        // gamma.
        if (parts & hpT) r.T += kN0[i] * kGamma0[i] * (1 / (1 - e) - 1);
        if (parts & hpTT) r.TT -= kN0[i] * kGamma0[i] * kGamma0[i] * e / ((1 - e) * (1 - e));
    }
    return r;
}

// Each term is computed once as v, and its derivatives are v times factors from its logarithmic
// derivative. Those factors divide by tau and delta, so both must be above 0.
HelmholtzDerivatives SteamIAPWSEquation::ResidualPart(Real tau, Real delta, unsigned parts) {
    HelmholtzDerivatives sum;
    for (const SteamPowerTerm& k : kPowerTerms) {
        // The terms with c = 0 have fractional or negative powers of tau and need RealPow; the
        // others can use integer powers.
        Real v = k.n * IntPow(delta, k.d) * (k.c == 0 ? RealPow(tau, k.t) : IntPow(tau, static_cast<int>(k.t)));
        Real shift = k.d;  // delta times the log-derivative by delta
        Real dd = k.d * (k.d - 1);
        if (k.c > 0) {
            const Real dc = IntPow(delta, k.c);
            // Beyond 700 the exponential is negligible and the term counts as 0. At delta = 3 this
            // drops the c = 6 terms, as 3^6 = 729, but keeps the c = 4 term with 81.
            v = dc > 700 ? 0 : v * std::exp(-dc);
            shift = k.d - k.c * dc;
            // This is delta^2 times the second derivative, divided by v. For c = 2, d = 3 and
            // delta = 1 the shift is 3 - 2 = 1 and dd is 1 * 0 - 4 = -4.
            dd = shift * (shift - 1) - k.c * k.c * dc;
        }
        Accumulate(sum, parts, v, v * shift / delta, v * dd / (delta * delta), v * k.t / tau,
                   v * k.t * (k.t - 1) / (tau * tau), v * shift * k.t / (delta * tau));
    }
    for (const GaussianTerm& k : kGaussian) {
        const Real dd = delta - k.epsilon, tt = tau - k.gamma;
        const Real exponent = k.alpha * dd * dd + k.beta * tt * tt;
        if (exponent > 700) continue;
        const Real v = k.n * IntPow(delta, k.d) * IntPow(tau, k.t) * std::exp(-exponent);
        // kd and kt are the derivatives of ln v. Second derivatives are v times the square of
        // these plus their own derivative, which gives the -d/delta^2 - 2 alpha and -t/tau^2 - 2
        // beta below.
        const Real kd = k.d / delta - 2 * k.alpha * dd;
        const Real kt = k.t / tau - 2 * k.beta * tt;
        Accumulate(sum, parts, v, v * kd, v * (kd * kd - k.d / (delta * delta) - 2 * k.alpha), v * kt,
                   v * (kt * kt - k.t / (tau * tau) - 2 * k.beta), v * kd * kt);
    }
    for (const NonAnalyticTerm& k : kNonAnalytic) AddNonAnalytic(k, tau, delta, parts, sum);
    return sum;
}

Real SteamIAPWSEquation::Phi0(Real tau, Real delta) const { return IdealPart(tau, delta, hpValue).Value; }
Real SteamIAPWSEquation::Phi0Tau(Real tau, Real delta) const { return IdealPart(tau, delta, hpT).T; }
Real SteamIAPWSEquation::PhiR(Real tau, Real delta) const { return ResidualPart(tau, delta, hpValue).Value; }
Real SteamIAPWSEquation::PhiRDelta(Real tau, Real delta) const { return ResidualPart(tau, delta, hpD).D; }
Real SteamIAPWSEquation::PhiRTau(Real tau, Real delta) const { return ResidualPart(tau, delta, hpT).T; }

Real SteamIAPWSEquation::SatPressure(Real T) const {
    const Real theta = T / kTc;
    // At T = Tc the sum is 0 and the result is exactly kPc.
    return kPc * std::exp(VapourSum(1 - theta) / theta);
}

Real SteamIAPWSEquation::SatLiquidDensity(Real T) const {
    // All powers of ts vanish at Tc, so this equation and the vapour one both end at 322 kg/m3
    // there and the two branches meet.
    const Real ts = 1 - T / kTc;
    const Real sum = 1 + 1.99274064L * RealPow(ts, 1 / 3.0L) + 1.09965342L * RealPow(ts, 2 / 3.0L) -
                     0.510839303L * RealPow(ts, 5 / 3.0L) - 1.75493479L * RealPow(ts, 16 / 3.0L) -
                     45.5170352L * RealPow(ts, 43 / 3.0L) - 6.7469445E5L * RealPow(ts, 110 / 3.0L);
    return sum / C.VCritical;
}

Real SteamIAPWSEquation::SatVaporDensity(Real T) const {
    const Real ts = 1 - T / kTc;
    const Real sum = -2.03150240L * RealPow(ts, 2 / 6.0L) - 2.68302940L * RealPow(ts, 4 / 6.0L) -
                     5.38626492L * RealPow(ts, 8 / 6.0L) - 17.2991605L * RealPow(ts, 18 / 6.0L) -
                     44.7586581L * RealPow(ts, 37 / 6.0L) - 63.9201063L * RealPow(ts, 71 / 6.0L);
    return std::exp(sum) / C.VCritical;
}

// Returns g = P/Pc at theta = T/Tc and sets slope to dg/dtheta. With g = exp(f(1 - theta)/theta),
// the slope is -g (s + f')/theta, where f' is the term-by-term derivative of VapourSum. At theta =
// 1 this gives g = 1 and slope = 7.85951783.
Real SteamIAPWSEquation::ReducedSatPressure(Real theta, Real& slope) {
    const Real ts = 1 - theta;
    const Real root = std::sqrt(ts);
    const Real s = VapourSum(ts) / theta;
    const Real g = std::exp(s);
    slope = -g * (s + kA[1] + 1.5L * kA[2] * root + 3 * kA[3] * ts * ts + 3.5L * kA[4] * ts * ts * root +
                  4 * kA[5] * IntPow(ts, 3) + 7.5L * kA[6] * IntPow(ts, 6) * root) /
            theta;
    return g;
}

// Solves ReducedSatPressure(theta) = P/Pc. The status is written only on failure, so the caller
// has to initialise it, and the last theta is returned even then. P must be above 0 for the
// logarithm.
Real SteamIAPWSEquation::SatTemperature(Real P, KernelStatus& status) const {
    const Real b = P / kPc;
    const Real lnB = std::log(b);
    const Real c = 2.302585L * lnB + 7.1226152L;
    Real theta = 0.57602L + 0.042887L * c + 0.00368L * c * c + 0.0003837L * c * c * c + 0.00003L * c * c * c * c;
    // The limits apply to the starting guess only and correspond to about 273.1 K and 646.8 K.
    if (theta < 0.422L) theta = 0.422L;
    if (theta > 0.9996L) theta = 0.9996L;
    for (int pass = 1;; ++pass) {
        Real slope = 0;
        const Real g = ReducedSatPressure(theta, slope);
        // Newton's steps halve the digits left each time: one more of them takes the
        // temperature from within 1E-4 K (8E-6 of the pressure) to its last digits, so
        // that the vapour pressure of a state gives back its temperature.
        const bool converged = std::fabs((g - b) / b) < 1E-13L;
        if (!converged) {
            // The Newton step is taken for ln g as a function of 1/theta, which is close to a
            // straight line for a vapour pressure. The divisor is d ln g / d(1/theta) = -theta^2
            // slope / g.
            const Real inverse = 1 / theta + (lnB - std::log(g)) / (-theta * theta * slope / g);
            theta = 1 / inverse;
            // A step past the critical point would put a negative number under the square root.
            // The negated test also catches NaN.
            if (!(theta < 1)) theta = 0.999999L;
        }
        // A pressure well above kPc has no solution on the curve, so it ends here.
        if (pass > 200) {
            status = KernelStatus::NotConverged;
            break;
        }
        if (converged) break;
    }
    return theta * kTc;
}

// With no residual part this reduces to cp = cv + R, the ideal gas relation. The denominator in cp
// is proportional to dP/drho at constant T, so cp grows without bound as that approaches 0 near
// the critical point.
void SteamHeatCapacities(Real T, Real rho, Real& cp, Real& cv) {
    const Real tau = kTc / T, delta = rho / kRhoC;
    const HelmholtzDerivatives ideal = SteamIAPWSEquation::IdealPart(tau, delta, hpTT);
    const HelmholtzDerivatives res = SteamIAPWSEquation::ResidualPart(tau, delta, hpD | hpDD | hpTT | hpDT);
    cv = -tau * tau * (ideal.TT + res.TT) * SteamSpecificGasConstant;
    const Real num = 1 + delta * res.D - delta * tau * res.DT;
    cp = cv + SteamSpecificGasConstant * num * num / (1 + 2 * delta * res.D + delta * delta * res.DD);
}

namespace {

constexpr Real kH[4] = {1.0L, 0.978197L, 0.579829L, -0.202354L};
// Row i goes with power i of 1/tr - 1 and column j with power j of rhor - 1; kLij is laid out the
// same way.
constexpr Real kHij[6][7] = {
    {0.5132047L, 0.2151778L, -0.2818107L, 0.1778064L, -0.0417661L, 0, 0},
    {0.3205656L, 0.7317883L, -1.070786L, 0.460504L, 0, -0.01578386L, 0},
    {0, 1.241044L, -1.263184L, 0.2340379L, 0, 0, 0},
    {0, 1.476783L, 0, -0.4924179L, 0.1600435L, 0, -0.003629481L},
    {-0.7782567L, 0, 0, 0, 0, 0, 0},
    {0.1885447L, 0, 0, 0, 0, 0, 0},
};
constexpr Real kL[4] = {1.0L, 6.978267L, 2.599096L, -0.998254L};
constexpr Real kLij[5][6] = {
    {1.3293046L, -0.40452437L, 0.2440949L, 0.018660751L, -0.12961068L, 0.044809953L},
    {1.7018363L, -2.2156845L, 1.6511057L, -0.76736002L, 0.37283344L, -0.1120316L},
    {5.2246158L, -10.124111L, 4.9874687L, -0.27297694L, -0.43083393L, 0.13333849L},
    {8.7127675L, -9.5000611L, 4.3786606L, -0.91783782L, 0, 0},
    {-1.8525999L, 0.9340469L, 0, 0, 0, 0},
};

// Relies on IntPow(x, 0) being 1 for x = 0 too: at tr = 1 or rhor = 1 a base is exactly 0 and the
// first row or column must survive.
template <int Rows, int Cols>
Real DoubleSum(const Real (&coefficients)[Rows][Cols], Real a, Real b) {
    Real sum = 0;
    for (int i = 0; i < Rows; ++i)
        for (int j = 0; j < Cols; ++j) sum += coefficients[i][j] * IntPow(a, i) * IntPow(b, j);
    return sum;
}

// The limit at zero density. For kH at tr = 1 it is 1 / (1 + 0.978197 + 0.579829 - 0.202354) =
// 0.4245.
Real Dilute(const Real (&c)[4], Real tr) { return std::sqrt(tr) / (c[0] + c[1] / tr + c[2] / (tr * tr) + c[3] / (tr * tr * tr)); }

}  // namespace

// At rhor = 0 the exponential is 1 and the dilute value is left. The critical enhancement is not
// included.
Real SteamViscosityBackground(Real tr, Real rhor) {
    return Dilute(kH, tr) * std::exp(rhor * DoubleSum(kHij, 1 / tr - 1, rhor - 1));
}

Real SteamConductivityBackground(Real tr, Real rhor) {
    return Dilute(kL, tr) * std::exp(rhor * DoubleSum(kLij, 1 / tr - 1, rhor - 1));
}

// Expects kappaT in 1/MPa and dPdT in MPa/K, as SteamTransport supplies them, and rho above 0,
// since rhor is a divisor.
void SteamTransportReduced(Real T, Real rho, Real kappaT, Real dPdT, Real& mu, Real& lambda) {
    const Real tr = T / 647.226L, rhor = rho / 317.763L;
    const Real chi = rhor * rhor * kappaT * 22.115L;
    const Real background = SteamViscosityBackground(tr, rhor);
    // The background is kept apart from muBar because the conductivity enhancement below divides
    // by the viscosity without its critical factor.
    Real muBar = background;
    // The window spans about 645.3 to 652.5 K and 240 to 410 kg/m3. At the threshold chi = 21.93
    // the factor 0.922 * 21.93^0.0263 is 1.000, so the viscosity does not jump where chi crosses
    // it.
    if (tr >= 0.997L && tr <= 1.0082L && rhor - 1 >= -0.245L && rhor - 1 <= 0.29L && chi >= 21.93L)
        muBar *= 0.922L * RealPow(chi, 0.0263L);
    mu = muBar * 55.071E-6L;

    const Real dPdTr = dPdT * 647.226L / 22.115L;
    Real lambdaBar = SteamConductivityBackground(tr, rhor);
    // At rhor = 3 the quartic alone gives exp(-16), about 1E-7, so the enhancement has faded out
    // by this limit.
    if (rhor < 3) {
        const Real g = -18.66L * (tr - 1) * (tr - 1) - IntPow(rhor - 1, 4);
        if (g >= -600) {
            // A negative dP/dT counts as 0; squaring it would otherwise produce an enhancement.
            const Real factor = (tr / rhor) * (dPdTr > 0 ? dPdTr : 0);
            // chi turns negative where the compressibility does, and the fractional power needs a
            // positive base, hence the absolute value.
            lambdaBar += 0.0013848L * factor * factor * RealPow(std::fabs(chi), 0.4678L) * std::sqrt(rhor) *
                         std::exp(g) / background;
        }
    }
    lambda = lambdaBar * 0.4945L;
}

void SteamTransport(Real T, Real rho, Real& mu, Real& lambda) {
    const Real tau = kTc / T, delta = rho / kRhoC;
    const HelmholtzDerivatives res = SteamIAPWSEquation::ResidualPart(tau, delta, hpD | hpDD | hpDT);
    // rho R T is in kPa, so the 1000 gives 1/MPa, and the 0.001 in the next line gives MPa/K. The
    // ideal part is not evaluated, as the leading 1 in each bracket is its contribution.
    const Real kappaT = 1000 / (rho * SteamSpecificGasConstant * T * (1 + 2 * delta * res.D + delta * delta * res.DD));
    const Real dPdT = 0.001L * rho * SteamSpecificGasConstant * (1 + delta * res.D - delta * tau * res.DT);
    SteamTransportReduced(T, rho, kappaT, dPdT, mu, lambda);
}

}  // namespace qel::highaccuracy
