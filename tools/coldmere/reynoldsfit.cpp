// Fits the pressure equations of the Reynolds-family members that have none published
// (argon R740 and ethylene R1150 in the 19-term form, air R729 in the 32-term form) to
// the single-phase reference grids pvt-<fluid>.csv, and measures the fitted members
// against the same grids.
//
//     reynoldsfit REFERENCE_FOLDER [--write coldmere/fluids/ReynoldsSets.cpp]
//
// For a fixed Gamma the pressure is linear in the coefficients, and so are the
// residual Helmholtz energy and cv: every row of the fit is linear. The rows are
//   - the pressure at each (T, rho), weighted by 1/(rho dP/drho) so that the residual
//     is the relative density error (the liquid, stiff, counts by its compressibility);
//   - the residual cv, relative (a twentieth of the weight of a density row);
//   - for the pure fluids, equal Gibbs energy of the tables' saturated liquid and
//     vapour at the vapour pressure, weighted to a relative vapour-pressure error, so
//     that the liquid enthalpy the library integrates through the equation meets the
//     one it forms from the Clapeyron slope.
// Gamma is found by a scan and a golden-section search on the weighted sum of squares.
// Only the isotherms at multiples of 10 K and every other density of each isotherm
// (plus its saturated states) are fitted, at most the member's PMax; the other rows are
// where the fit is measured. The member keeps everything else the library holds (its
// critical constants, ideal part, vapour pressure and liquid density); the gas constant
// is 8.31451 J/(mol K) over the molar mass the tables were computed with.
//
// With --write the fitted groups replace the member's pressure groups (and only those)
// in the coefficient record file, each with a comment naming this tool and the fit's
// worst density deviation.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "coldmere/fluids/CRefrig1150.h"
#include "coldmere/fluids/CRefrig729.h"
#include "coldmere/fluids/CRefrig740.h"

namespace {

using namespace coldmere;

struct TRow {
    double T, rho, p, h, s, cv, cp;
    std::string phase;
    int index = 0;       // position on its isotherm within its phase
    bool saturated = false;
    double bulk = 0;     // rho dP/drho from the neighbouring rows
};

std::vector<TRow> ReadTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<TRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string cell[8];
        for (auto& c : cell) std::getline(ss, c, ',');
        rows.push_back({std::stod(cell[0]), std::stod(cell[1]), std::stod(cell[2]), std::stod(cell[3]),
                        std::stod(cell[4]), std::stod(cell[5]), std::stod(cell[6]), cell[7]});
    }
    // Index the rows of each isotherm and phase; the first liquid and the last vapour
    // row of an isotherm are its saturated states. rho dP/drho by differences.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j < rows.size() && rows[j].T == rows[i].T && rows[j].phase == rows[i].phase) ++j;
        for (size_t k = i; k < j; ++k) {
            rows[k].index = int(k - i);
            const size_t a = k > i ? k - 1 : k, b = k + 1 < j ? k + 1 : k;
            rows[k].bulk = rows[k].rho * (rows[b].p - rows[a].p) / (rows[b].rho - rows[a].rho);
        }
        if (rows[i].phase == "liquid") rows[i].saturated = true;
        if (rows[i].phase == "vapour") rows[j - 1].saturated = true;
        i = j;
    }
    return rows;
}

// The member whose record the fit replaces.
template <class Member, class Fields>
class TFitted : public Member {
public:
    Fields& Record() { return this->Fields; }
};

struct TMemberFit {
    const char* name;        // R number
    const char* table;       // pvt-<table>.csv
    double molarMass;        // g/mol of the tables
    bool pure;               // equal-area saturation holds
    int terms;               // 19 or 32
    std::function<std::unique_ptr<TRefrigerant>()> make;
    std::function<void(TRefrigerant&, const std::vector<double>&, double gamma, double R)> store;
    std::function<double(TRefrigerant&, uint8_t, double)> ideal;
};

// A member whose pressure coefficients are the record's group `coefficients`.
template <class Member, class Fields, int N>
TMemberFit Fit(const char* name, const char* table, double M, bool pure, TCoefficientGroup<N> Fields::*coefficients) {
    using F = TFitted<Member, Fields>;
    return {name, table, M, pure, N, [] { return std::make_unique<F>(); },
            [coefficients](TRefrigerant& f, const std::vector<double>& c, double gamma, double R) {
                Fields& r = static_cast<F&>(f).Record();
                std::copy(c.begin(), c.end(), (r.*coefficients).Values);
                (r.*coefficients).Known = r.Gamma.Known = r.R.Known = true;
                r.Gamma.Values[0] = gamma;
                r.R.Values[0] = R;
            },
            [](TRefrigerant& f, uint8_t sel, double T) { return static_cast<F&>(f).IdealGasPart(sel, T); }};
}

constexpr double MolarGasConstant = 8314.51;  // J/(kmol K), as the reference equations

// Residual parts of one term with a unit coefficient: pressure, Helmholtz energy, cv.
struct TTermValues {
    double p, a, cv;
};

TTermValues Term(TMemberFit& m, TRefrigerant& f, int k, double gamma, double T, double rho) {
    std::vector<double> unit(m.terms, 0.0);
    unit[k] = 1;
    m.store(f, unit, gamma, 0.0);
    const double v = 1 / rho;
    auto parts = [&](double t, double& p, double& u, double& s) {
        p = f.PTV(1, t, v);
        u = f.HGTV(1, t, v) - m.ideal(f, 1, t) - f.GetH0() - f.GetHOffset() - p * v;
        s = f.SGTV(1, t, v) - m.ideal(f, 2, t) - f.GetS0() - f.GetSOffset();
    };
    double p, u, s, p1, u1, s1, p2, u2, s2;
    parts(T, p, u, s);
    const double d = 1e-3 * T;
    parts(T + d, p1, u1, s1);
    parts(T - d, p2, u2, s2);
    return {p, u - T * s, (u1 - u2) / (2 * d)};
}

// Weighted least squares by Householder QR on columns scaled to unit length.
std::vector<double> LeastSquares(std::vector<std::vector<long double>> A, std::vector<long double> b) {
    const size_t m = A.size(), n = A[0].size();
    std::vector<long double> scale(n);
    for (size_t j = 0; j < n; ++j) {
        long double s = 0;
        for (size_t i = 0; i < m; ++i) s += A[i][j] * A[i][j];
        scale[j] = s > 0 ? std::sqrt(s) : 1;
        for (size_t i = 0; i < m; ++i) A[i][j] /= scale[j];
    }
    for (size_t k = 0; k < n; ++k) {
        long double norm = 0;
        for (size_t i = k; i < m; ++i) norm += A[i][k] * A[i][k];
        norm = std::sqrt(norm);
        if (A[k][k] > 0) norm = -norm;
        std::vector<long double> v(m, 0);
        v[k] = A[k][k] - norm;
        for (size_t i = k + 1; i < m; ++i) v[i] = A[i][k];
        long double vv = 0;
        for (size_t i = k; i < m; ++i) vv += v[i] * v[i];
        if (vv == 0) continue;
        for (size_t j = k; j < n; ++j) {
            long double d = 0;
            for (size_t i = k; i < m; ++i) d += v[i] * A[i][j];
            d *= 2 / vv;
            for (size_t i = k; i < m; ++i) A[i][j] -= d * v[i];
        }
        long double d = 0;
        for (size_t i = k; i < m; ++i) d += v[i] * b[i];
        d *= 2 / vv;
        for (size_t i = k; i < m; ++i) b[i] -= d * v[i];
    }
    std::vector<long double> x(n);
    for (size_t r = n; r-- > 0;) {
        long double s = b[r];
        for (size_t j = r + 1; j < n; ++j) s -= A[r][j] * x[j];
        x[r] = s / A[r][r];
    }
    std::vector<double> out(n);
    for (size_t j = 0; j < n; ++j) out[j] = double(x[j] / scale[j]);
    return out;
}

bool Fitted(const TRow& r) {
    const bool tenth = std::fabs(r.T / 10 - std::round(r.T / 10)) < 1e-9;
    return tenth && (r.index % 2 == 0 || r.saturated);
}

// The ideal-gas cv0 of the tables at T.
struct TIdealTable {
    std::map<double, double> cv0;
    double constant = 0;  // argon: 3/2 R
    double At(double T) const { return constant > 0 ? constant : cv0.at(T); }
};

struct TFitResult {
    std::vector<double> c;
    double gamma, R, objective;
};

class TFitter {
public:
    TFitter(TMemberFit& m, const std::vector<TRow>& rows, const TIdealTable& ideal)
        : m_(m), rows_(rows), ideal_(ideal), f_(m.make()) {
        R_ = MolarGasConstant / m.molarMass;
    }

    TFitResult Solve(double gamma) {
        std::vector<std::vector<long double>> A;
        std::vector<long double> b;
        const double PMax = f_->PMax();
        for (size_t i = 0; i < rows_.size(); ++i) {
            const TRow& r = rows_[i];
            if (!Fitted(r) || r.p > PMax) continue;
            std::vector<TTermValues> t(m_.terms);
            for (int k = 0; k < m_.terms; ++k) t[k] = Term(m_, *f_, k, gamma, r.T, r.rho);
            // Pressure: relative density error.
            // Near the critical point the isotherm flattens: the weight stops at 50/p.
            const double w = 1 / std::max(r.bulk, 0.02 * r.p);
            std::vector<long double> row(m_.terms);
            for (int k = 0; k < m_.terms; ++k) row[k] = t[k].p * w;
            A.push_back(row);
            b.push_back((r.p - r.rho * R_ * r.T) * w);
            // Residual cv, relative.
            const double wc = 0.05 / r.cv;
            for (int k = 0; k < m_.terms; ++k) row[k] = t[k].cv * wc;
            A.push_back(row);
            b.push_back((r.cv - ideal_.At(r.T)) * wc);
            // Equal Gibbs energy of the saturated pair at this T.
            if (m_.pure && r.saturated && r.phase == "vapour") {
                const TRow* liquid = nullptr;
                for (const TRow& l : rows_)
                    if (l.T == r.T && l.saturated && l.phase == "liquid") liquid = &l;
                if (!liquid) continue;
                const double ws = 3 / (r.p * (1 / r.rho - 1 / liquid->rho));
                for (int k = 0; k < m_.terms; ++k)
                    row[k] = (Term(m_, *f_, k, gamma, r.T, liquid->rho).a - t[k].a) * ws;
                A.push_back(row);
                b.push_back(-(R_ * r.T * std::log(liquid->rho / r.rho) + r.p * (1 / liquid->rho - 1 / r.rho)) * ws);
            }
        }
        TFitResult out{LeastSquares(A, b), gamma, R_, 0};
        for (size_t i = 0; i < A.size(); ++i) {
            long double e = -b[i];
            for (int k = 0; k < m_.terms; ++k) e += A[i][k] * out.c[k];
            out.objective += double(e * e);
        }
        return out;
    }

    // Gamma: a scan over [0.2, 5]/rhoc^2 in log steps, then golden section.
    TFitResult Best() {
        const double rhoc = 1 / f_->Vck();
        double lo = std::log(0.2 / (rhoc * rhoc)), hi = std::log(5 / (rhoc * rhoc));
        const int n = 16;
        double bestX = lo, bestF = 1e300;
        for (int i = 0; i <= n; ++i) {
            const double x = lo + (hi - lo) * i / n;
            const double F = Solve(std::exp(x)).objective;
            if (F < bestF) bestF = F, bestX = x;
        }
        double a = bestX - (hi - lo) / n, d = bestX + (hi - lo) / n;
        const double g = (std::sqrt(5.0) - 1) / 2;
        double b = d - g * (d - a), c = a + g * (d - a);
        double fb = Solve(std::exp(b)).objective, fc = Solve(std::exp(c)).objective;
        for (int i = 0; i < 25; ++i) {
            if (fb < fc) {
                d = c, c = b, fc = fb;
                b = d - g * (d - a);
                fb = Solve(std::exp(b)).objective;
            } else {
                a = b, b = c, fb = fc;
                c = a + g * (d - a);
                fc = Solve(std::exp(c)).objective;
            }
        }
        return Solve(std::exp(fb < fc ? b : c));
    }

    TRefrigerant& Member() { return *f_; }

private:
    TMemberFit& m_;
    const std::vector<TRow>& rows_;
    const TIdealTable& ideal_;
    std::unique_ptr<TRefrigerant> f_;
    double R_;
};

// The worst deviation of one property over the measured rows, and where.
struct TWorst {
    double dev = 0, T = 0, p = 0;
    void See(double d, const TRow& r) {
        if (std::isfinite(d) && std::fabs(d) > std::fabs(dev)) dev = d, T = r.T, p = r.p;
        if (!std::isfinite(d)) dev = NAN, T = r.T, p = r.p;
    }
    void Print(const char* what, double factor, const char* unit) const {
        std::printf("  %-34s %+.3g %s at %g K, %.6g kPa\n", what, dev * factor, unit, T, p / 1000);
    }
};

double Guarded(const std::function<double()>& f) {
    try {
        const double x = f();
        return x == ErrorValue ? NAN : x;
    } catch (...) {
        return NAN;
    }
}

// The equation's cp at (T, v): cv - T (dP/dT)^2 / (dP/dv), by central differences.
double HeatCapacity(TRefrigerant& f, double T, double v) {
    const double dT = 1e-3 * T, dv = 1e-5 * v;
    auto energy = [&](double t) { return f.HGTV(1, t, v) - v * f.PTV(1, t, v); };
    const double cv = (energy(T + dT) - energy(T - dT)) / (2 * dT);
    const double pT = (f.PTV(1, T + dT, v) - f.PTV(1, T - dT, v)) / (2 * dT);
    const double pv = (f.PTV(1, T, v + dv) - f.PTV(1, T, v - dv)) / (2 * dv);
    return cv - T * pT * pT / pv;
}

// Near the critical point: 0.95 to 1.1 Tc and 0.4 to 1.6 rhoc.
bool NearCritical(const TRefrigerant& f, const TRow& r) {
    const double t = r.T / f.Tck(), d = r.rho * f.Vck();
    return t > 0.95 && t < 1.1 && d > 0.4 && d < 1.6;
}

// The member against every row not fitted, at most PMax: density at (T, P), h and s
// from a reference row (the lowest density at the isotherm nearest 300 K), cp, and
// the saturated states; near the critical point apart.
struct TDensityWorst {
    double away, near;  // relative; NaN where a volume could not be found
};

TDensityWorst Measure(TRefrigerant& f, const std::vector<TRow>& rows, bool pure) {
    const TRow* ref = nullptr;
    for (const TRow& r : rows)
        if (!ref || std::fabs(r.T - 300) < std::fabs(ref->T - 300) || (r.T == ref->T && r.rho < ref->rho)) ref = &r;
    const double h0 = f.HGTV(1, ref->T, 1 / ref->rho) - ref->h, s0 = f.SGTV(1, ref->T, 1 / ref->rho) - ref->s;
    TWorst rho[3], h[3], s[3], cp[3];
    int failed = 0;
    for (const TRow& r : rows) {
        if (Fitted(r) || r.p > f.PMax()) continue;
        const int k = NearCritical(f, r) ? 2 : r.phase == "liquid" ? 1 : 0;
        const double v =
            Guarded([&] { return r.phase == "liquid" ? f.VLiqTP(r.T, r.p, -1) : f.VTP(1, r.T, r.p, -1); });
        if (!std::isfinite(v) && failed++ < 5) std::printf("  no volume at %g K, %g kPa (%s)\n", r.T, r.p / 1000, r.phase.c_str());
        rho[k].See(1 / (v * r.rho) - 1, r);
        h[k].See(Guarded([&] { return f.HGTV(1, r.T, v); }) - h0 - r.h, r);
        s[k].See(Guarded([&] { return f.SGTV(1, r.T, v); }) - s0 - r.s, r);
        cp[k].See(Guarded([&] { return HeatCapacity(f, r.T, v); }) / r.cp - 1, r);
    }
    const char* region[3] = {"gas", "liquid", "near critical"};
    for (int k = 0; k < 3; ++k) {
        std::printf(" %s:\n", region[k]);
        rho[k].Print("density at (T, P)", 100, "%");
        h[k].Print("h (from the reference row)", 1e-3, "kJ/kg");
        s[k].Print("s (from the reference row)", 1, "J/(kg K)");
        cp[k].Print("cp", 100, "%");
    }
    TWorst vapour, latent, entropy;
    for (const TRow& r : rows) {
        if (!r.saturated || r.phase != "vapour" || Fitted(r)) continue;
        const TRow* l = nullptr;
        for (const TRow& x : rows)
            if (x.T == r.T && x.saturated && x.phase == "liquid") l = &x;
        vapour.See(Guarded([&] { return 1 / (f.VDewT(r.T, -1) * r.rho); }) - 1, r);
        if (!pure) continue;
        latent.See(Guarded([&] { return (f.HDewT(r.T, -1) - f.HBubT(r.T, -1)) / (r.h - l->h); }) - 1, r);
        entropy.See(Guarded([&] { return (f.SDewT(r.T, -1) - f.SBubT(r.T, -1)) / (r.s - l->s); }) - 1, r);
    }
    std::printf(" saturation:\n");
    vapour.Print("saturated-vapour density", 100, "%");
    if (pure) {
        latent.Print("h'' - h'", 100, "%");
        entropy.Print("s'' - s'", 100, "%");
    }
    const double away = std::max(std::fabs(rho[0].dev), std::fabs(rho[1].dev));
    return {std::isnan(rho[0].dev + rho[1].dev) ? NAN : away, std::fabs(rho[2].dev)};
}

std::string Shortest(double x) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string Group(const std::vector<double>& values) {
    std::string s = "{{";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + Shortest(values[i]);
    return s + "}, true}";
}

// Replaces the member's pressure groups in the record file.
void Write(const std::string& path, const TMemberFit& m, const TFitResult& fit, TDensityWorst worst) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::string start = std::string("ReynoldsSet") + m.name + " = {";
    const std::string where = std::string("(reynoldsfit: reference/pvt-") + m.table + ".csv)";
    char note[160];
    std::snprintf(note, sizeof note, "fitted, density within %.2g %% between the fitted rows (%.2g %% near the critical point) ",
                  100 * worst.away, 100 * worst.near);
    const std::string coefficients = m.terms == 19 ? "A" : "G";
    bool inside = false;
    for (std::string& l : lines) {
        if (l.find(start) != std::string::npos) inside = true;
        if (!inside) continue;
        if (l == "};") break;
        const auto field = [&](const std::string& name) { return l.find("// " + name + ":") != std::string::npos; };
        if (field(coefficients))
            l = "    " + Group(fit.c) + ",  // " + coefficients + ": " + note + where;
        else if (field("Gamma"))
            l = "    " + Group({fit.gamma}) + ",  // Gamma: by a search on the same fit " + where;
        else if (field("R"))
            l = "    " + Group({fit.R}) + ",  // R: 8.31451 J/(mol K) over the tables' molar mass " + where;
    }
    std::ofstream out(path + ".tmp");
    for (const std::string& l : lines) out << l << "\n";
    out.close();
    std::rename((path + ".tmp").c_str(), path.c_str());
}

TIdealTable IdealOf(const std::string& folder, const TMemberFit& m) {
    TIdealTable t;
    if (std::string(m.table) == "Argon") {
        t.constant = 1.5 * MolarGasConstant / m.molarMass;
        return t;
    }
    // The ideal-gas tables were computed with the coefficient files' molar masses.
    const double fileMass = std::string(m.table) == "Air" ? 28.96546 : 28.05376;
    std::ifstream in(folder + "/idealgas-" + m.table + ".csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        double T, cp0, cv0;
        if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &T, &cp0, &cv0) == 3) t.cv0[T] = cv0 * fileMass / m.molarMass;
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--write")) {
        std::fprintf(stderr, "usage: reynoldsfit REFERENCE_FOLDER [--write RECORD_FILE]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<TMemberFit> members = {
        Fit<TRefrigR740>("R740", "Argon", 39.948, true, &TReynoldsPTV3Fields::A),
        Fit<TRefrigR1150>("R1150", "Ethylene", 28.05316, true, &TReynoldsPTV3Fields::A),
        // Air's saturated liquid and vapour lie on different curves: no equal-area rows.
        Fit<TRefrigR729>("R729", "Air", 28.9586, false, &TReynoldsPTV4Fields::G)};
    for (TMemberFit& m : members) {
        const std::vector<TRow> rows = ReadTable(folder + "/pvt-" + m.table + ".csv");
        const TIdealTable ideal = IdealOf(folder, m);
        TFitter fitter(m, rows, ideal);
        const TFitResult fit = fitter.Best();
        m.store(fitter.Member(), fit.c, fit.gamma, fit.R);
        std::printf("%s (pvt-%s.csv): Gamma %.6g, R %.8g, objective %.4g\n", m.name, m.table, fit.gamma, fit.R,
                    fit.objective);
        const TDensityWorst worst = Measure(fitter.Member(), rows, m.pure);
        if (std::isnan(worst.away)) {
            std::fprintf(stderr, "%s: the fitted equation gives no volume at some states; nothing written\n", m.name);
            return 1;
        }
        if (argc == 4) Write(argv[3], m, fit, worst);
    }
    return 0;
}
