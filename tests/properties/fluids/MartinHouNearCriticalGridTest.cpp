// Next to the critical point and in the compressed liquid towards it, each Martin-Hou
// fluid with a published equation of state against that equation: on the rows of the
// reference tables (MartinHouNearCriticalReference.h: 0.85 to 1.25 Tc at 1.1 to 4 Pc,
// 1.0003 to 1.08 Tc at 1.002 to 1.4 Pc, the liquid 0.8 to 0.945 Tc up to 2.7 Pc above
// its saturation pressure) and on a grid four times finer in T and P between them,
// every state is answered within the figures the fluids help states, or refused with
// a message:
//   v            compressed liquid 2.7 % (ammonia 3.4 %), equation of state 3.5 %;
//   h            along each isobar and isotherm of a table, the spread of h - h(ref)
//                8 kJ/kg (R407C 10.5, ammonia 51: 50.75 measured against Ammonia_ha between the rows);
//   SpecHeat     compressed liquid 6 % (ammonia 6.5 %, R410A 7.7 %), equation 10 %;
//   w            the speed of sound sqrt(IsentropicIndex (dP/drho)T) from the program's
//                own functions, 10 % (IsentropicIndex of a liquid refused).
// Between the rows the reference is the model's own value moved by the deviation the
// model has at the rows of the cell around it (linear in T and P, in the liquid table
// in the pressure above saturation): the model without the program's limits gives
// that deviation at every row, on the branch (liquid or equation of state) of the state
// answered. A cell whose rows have no value on that branch (a liquid past 0.95 Tc,
// where the Tait constants level off, an equation's state below Tc) shows nothing:
// another table's cell must cover the state, or the program must refuse it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/MartinHouNearCriticalReference.h"
#include "properties/fluids/MartinHouRawModel.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

struct TFluidOfTable {
    const char* name;
    int32_t substance;
    int dataSet;
    bool blend;
};
constexpr TFluidOfTable kFluids[] = {
    {"R11", siR11, 1, false},         {"R12", siR12, 2, false},        {"R13", siR13, 3, false},
    {"R14", siR14, 4, false},         {"R22", siR22, 5, false},        {"R114", siR114, 6, false},
    {"R134a", siR134a, 9, false},     {"Ammonia", siAmmonia, 10, false}, {"R123", siR123, 11, false},
    {"Propane", siPropane, 15, false}, {"n-Butane", siButane, 18, false}, {"R141b", siR141b, 20, false},
    {"R407C", siR407C, 21, true},     {"R410A", siR410A, 22, true},    {"R404A", siR404A, 23, true}};

// The figures of the fluids help.
Real VolumeFigure(const std::string& fluid, TModelBranch branch) {
    if (branch == TModelBranch::Equation) return 0.035L;
    return fluid == "Ammonia" ? 0.034L : 0.027L;
}
Real EnthalpyFigure(const std::string& fluid) {
    if (fluid == "Ammonia") return 51;
    return fluid == "R407C" ? 10.5L : 8;
}
Real SpecHeatFigure(const std::string& fluid, TModelBranch branch) {
    if (branch == TModelBranch::Equation) return 0.10L;
    if (fluid == "Ammonia") return 0.065L;
    return fluid == "R410A" ? 0.077L : 0.06L;
}
constexpr Real SoundFigure = 0.10L;

struct TRow {
    Real T, P, rho, h, cp, w;  // K, kPa, kg/m3, kJ/kg, kJ/kg-K, m/s (0: none)
};

// One reference table of a fluid as a grid: temperatures by row index, and the
// pressure (grid and above: P/Pc; liquid: (P - Psat)/Pc) by column index.
struct TTable {
    std::string name;
    bool liquid = false;
    Real Pc = 0;  // the reference equation's, kPa
    std::vector<Real> Ts, Xs, Psat;
    std::map<std::pair<int, int>, TRow> rows;

    Real PressureAt(int i, Real a, Real X) const {
        if (!liquid) return X * Pc;
        return Psat[i] + a * (Psat[i + 1] - Psat[i]) + X * Pc;
    }
};

int IndexOf(std::vector<Real>& axis, Real value, Real tolerance) {
    for (std::size_t i = 0; i < axis.size(); ++i)
        if (std::fabs(axis[i] - value) <= tolerance) return static_cast<int>(i);
    axis.push_back(value);
    return static_cast<int>(axis.size()) - 1;
}

void Sort(TTable& t) {
    // The rows were numbered in the order met; renumber them along sorted axes.
    std::vector<Real> Ts = t.Ts, Xs = t.Xs;
    std::sort(Ts.begin(), Ts.end());
    std::sort(Xs.begin(), Xs.end());
    std::map<std::pair<int, int>, TRow> rows;
    std::vector<Real> Psat(Ts.size(), 0);
    for (const auto& [key, row] : t.rows) {
        const int i = static_cast<int>(std::find(Ts.begin(), Ts.end(), t.Ts[key.first]) - Ts.begin());
        const int j = static_cast<int>(std::find(Xs.begin(), Xs.end(), t.Xs[key.second]) - Xs.begin());
        rows[{i, j}] = row;
        if (t.liquid) Psat[i] = row.P - Xs[j] * t.Pc;
    }
    t.Ts = Ts;
    t.Xs = Xs;
    t.rows = rows;
    t.Psat = Psat;
}

std::vector<TTable> TablesOf(const std::string& fluid) {
    TTable grid, above, liquid;
    grid.name = "grid";
    above.name = "above";
    liquid.name = "liquid";
    liquid.liquid = true;
    for (const TNearCriticalReference& r : kNearCriticalReference) {
        if (fluid != r.fluid) continue;
        grid.Pc = r.Pc / 1000;
        const int i = IndexOf(grid.Ts, r.T, 1e-3L), j = IndexOf(grid.Xs, r.P / r.Pc, 1e-4L);
        grid.rows[{i, j}] = {r.T, r.P / 1000, r.rho, r.h / 1000, r.cp / 1000, 0};
    }
    for (const TNearCriticalRegionReference& r : kNearCriticalRegionReference) {
        if (fluid != r.fluid) continue;
        TTable& t = r.above ? above : liquid;
        t.Pc = r.Pc / 1000;
        const int i = IndexOf(t.Ts, r.T, 1e-3L);
        // The liquid's columns lie 0.3, 0.8, 1.5, 2.2 and 2.7 Pc above its saturation
        // pressure: its lowest is the first.
        Real X = r.P / r.Pc;
        if (!r.above) {
            Real lowest = r.P;
            for (const TNearCriticalRegionReference& q : kNearCriticalRegionReference)
                if (fluid == q.fluid && !q.above && std::fabs(q.T - r.T) < 1e-3L) lowest = std::min(lowest, q.P);
            X = 0.3L + (r.P - lowest) / r.Pc;
        }
        const int j = IndexOf(t.Xs, X, 2e-3L);
        t.rows[{i, j}] = {r.T, r.P / 1000, r.rho, r.h / 1000, r.cp / 1000, r.w};
    }
    std::vector<TTable> tables;
    for (TTable* t : {&grid, &above, &liquid}) {
        Sort(*t);
        tables.push_back(*t);
    }
    return tables;
}

// The model's deviations from a row: v and cp, w relative, h in kJ/kg (NaN: none).
struct TDeviation {
    Real v = NAN, h = NAN, cp = NAN, w = NAN;
};

TDeviation DeviationAt(TRawMartinHou& model, TModelBranch branch, const TRow& row) {
    const TRawState s = model.At(branch, row.T, row.P);
    TDeviation d;
    if (!s.ok) return d;
    d.v = s.v * row.rho - 1;
    d.h = s.h - row.h;
    if (s.cp > 0) d.cp = s.cp / row.cp - 1;
    if (s.w > 0 && row.w > 0) d.w = s.w / row.w - 1;
    return d;
}

// Where an answered state is checked: the deviation the rows around it give.
struct TCover {
    TDeviation d;
    bool missingRow = false;  // a cell with a row the table lacks: nothing to check
};

class MartinHouNearCriticalGridTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
    }

    struct TWorst {
        Real value = 0;
        std::string where;
        void Take(Real x, const std::string& at) {
            if (std::fabs(x) > std::fabs(value)) value = x, where = at;
        }
    };
};

// The cell of table t around (T, P) and the weights of its rows; false outside it.
bool CellOf(const TTable& t, Real T, Real P, int& i, int& j, Real& a, Real& b) {
    const auto locate = [](const std::vector<Real>& axis, Real x, int& n, Real& f) {
        for (std::size_t k = 0; k + 1 < axis.size(); ++k) {
            const Real lo = axis[k], hi = axis[k + 1], slack = 1e-6L * std::fabs(hi) + 1e-9L;
            if (x >= lo - slack && x <= hi + slack) {
                n = static_cast<int>(k);
                f = std::clamp((x - lo) / (hi - lo), Real(0), Real(1));
                return true;
            }
        }
        return false;
    };
    if (!locate(t.Ts, T, i, a)) return false;
    const Real X = t.liquid ? (P - (t.Psat[i] + a * (t.Psat[i + 1] - t.Psat[i]))) / t.Pc : P / t.Pc;
    return locate(t.Xs, X, j, b);
}

TEST_F(MartinHouNearCriticalGridTest, EveryStateBetweenTheRowsIsWithinItsFigureOrRefused) {
    const auto answeredOrRefused = [](int32_t code) {
        return NearCriticalRefusal(code) || code == ErrPressureRange;
    };
    int answered = 0, skipped = 0, uncovered = 0, checks = 0;
    for (const TFluidOfTable& f : kFluids) {
        const std::string fluid = f.name;
        const std::vector<TTable> tables = TablesOf(fluid);
        TRawMartinHou model(f.dataSet, f.blend);
        auto object = Fluid(f.substance);
        // The model's deviation at each row, by table, branch and cell corner.
        std::map<std::tuple<int, int, int, int>, TDeviation> deviations;
        const auto rowDeviation = [&](int table, TModelBranch branch, int i, int j) -> std::optional<TDeviation> {
            const auto row = tables[table].rows.find({i, j});
            if (row == tables[table].rows.end()) return std::nullopt;
            const auto key = std::make_tuple(table, static_cast<int>(branch), i, j);
            auto found = deviations.find(key);
            if (found == deviations.end()) found = deviations.emplace(key, DeviationAt(model, branch, row->second)).first;
            return found->second;
        };
        // The deviation of the rows around (T, P) on a branch: the state's own table first.
        const auto cover = [&](int own, TModelBranch branch, Real T, Real P) -> std::optional<TCover> {
            bool missing = false;
            for (int n = 0; n < 3; ++n) {
                const int table = n == 0 ? own : (n <= own ? n - 1 : n);
                int i = 0, j = 0;
                Real a = 0, b = 0;
                if (!CellOf(tables[table], T, P, i, j, a, b)) continue;
                TDeviation sum{0, 0, 0, 0};
                bool whole = true;
                for (const auto& [di, dj, weight] : {std::tuple{0, 0, (1 - a) * (1 - b)}, std::tuple{1, 0, a * (1 - b)},
                                                     std::tuple{0, 1, (1 - a) * b}, std::tuple{1, 1, a * b}}) {
                    if (weight < 1e-12L) continue;
                    const std::optional<TDeviation> d = rowDeviation(table, branch, i + di, j + dj);
                    if (!d) {
                        missing = true;
                        whole = false;
                        break;
                    }
                    if (std::isnan(d->v)) {
                        whole = false;
                        break;
                    }
                    sum.v += weight * d->v;
                    sum.h += weight * d->h;
                    sum.cp += weight * d->cp;  // NaN where a row has none
                    sum.w += weight * d->w;
                }
                if (whole) return TCover{sum, false};
            }
            if (missing) return TCover{{}, true};
            return std::nullopt;
        };
        TWorst volume[2], specHeat[2], sound;
        std::map<std::string, std::pair<Real, Real>> lines;  // the least and largest h - h(ref) of each line
        for (int table = 0; table < 3; ++table) {
            const TTable& t = tables[table];
            const int nT = static_cast<int>(t.Ts.size()), nX = static_cast<int>(t.Xs.size());
            for (int I = 0; I <= 4 * (nT - 1); ++I)
                for (int J = 0; J <= 4 * (nX - 1); ++J) {
                    const int i = std::min(I / 4, nT - 2), j = std::min(J / 4, nX - 2);
                    const Real a = (I - 4 * i) / 4.0L, b = (J - 4 * j) / 4.0L;
                    const Real T = t.Ts[i] + a * (t.Ts[i + 1] - t.Ts[i]);
                    const Real X = t.Xs[j] + b * (t.Xs[j + 1] - t.Xs[j]);
                    const Real P = t.PressureAt(i, a, X);
                    char at[96];
                    std::snprintf(at, sizeof at, "%s %s %.4f K %.2f kPa", fluid.c_str(), t.name.c_str(), double(T),
                                  double(P));
                    BlankMartinHouState();
                    Call(*object, &TF::Enthalpy, piTemperature, T, piPressure, P);
                    if (ErrorCode != 0) {
                        if (!answeredOrRefused(ErrorCode)) ADD_FAILURE() << at << ": message " << ErrorCode;
                        continue;
                    }
                    const Real x = MartinHouState[piQuality];
                    if (x >= 0 && x <= 1) continue;  // a blend between its dew and bubble lines
                    ++answered;
                    const TModelBranch branch = x < 0 ? TModelBranch::Liquid : TModelBranch::Equation;
                    const int side = branch == TModelBranch::Liquid ? 0 : 1;
                    const Real v = MartinHouState[piVolume], h = MartinHouState[piEnthalpy];
                    const TRawState raw = model.At(branch, T, P);
                    ASSERT_TRUE(raw.ok) << at;
                    EXPECT_NEAR(v / raw.v, 1, 1e-6L) << at;
                    EXPECT_NEAR(h, raw.h, 1e-5L * std::fabs(raw.h) + 1e-4L) << at;  // the units' last digits
                    const std::optional<TCover> c = cover(table, branch, T, P);
                    if (!c) {
                        ++uncovered;
                        ADD_FAILURE() << at << ": answered where no row around shows the model's deviation";
                        continue;
                    }
                    if (c->missingRow) {
                        ++skipped;
                        continue;
                    }
                    ++checks;
                    const Real dv = v / raw.v * (1 + c->d.v) - 1;
                    volume[side].Take(dv, at);
                    EXPECT_LE(std::fabs(dv), VolumeFigure(fluid, branch)) << at << ": v " << dv;
                    // h - h(ref) along the table's isobars (not the liquid table's
                    // columns, which follow the saturation pressure) and isotherms.
                    const Real dh = c->d.h + (h - raw.h);
                    const auto onLine = [&](const std::string& line) {
                        auto [it, fresh] = lines.try_emplace(line, dh, dh);
                        it->second.first = std::min(it->second.first, dh);
                        it->second.second = std::max(it->second.second, dh);
                        (void)fresh;
                    };
                    onLine(t.name + " T " + std::to_string(I));
                    if (!t.liquid) onLine(t.name + " P " + std::to_string(J));
                    BlankMartinHouState();
                    const Real cp = Call(*object, &TF::SpecHeat, piTemperature, T, piPressure, P);
                    if (ErrorCode != 0) {
                        EXPECT_EQ(ErrorCode, ErrNearCriticalSpecHeat) << at;
                    } else if (!std::isnan(c->d.cp) && raw.cp > 0) {
                        const Real dcp = cp / raw.cp * (1 + c->d.cp) - 1;
                        specHeat[side].Take(dcp, at);
                        EXPECT_LE(std::fabs(dcp), SpecHeatFigure(fluid, branch)) << at << ": cp " << dcp;
                    } else {
                        ADD_FAILURE() << at << ": cp answered where the rows show no cp of the model";
                    }
                    if (t.name == "grid") continue;  // its rows have no speed of sound
                    BlankMartinHouState();
                    const Real k = Call(*object, &TF::IsentropicIndex, piTemperature, T, piPressure, P);
                    if (branch == TModelBranch::Liquid) {
                        EXPECT_EQ(ErrorCode, ErrLiquidIsentropicIndex) << at;
                        continue;
                    }
                    if (ErrorCode != 0) {
                        EXPECT_EQ(ErrorCode, ErrNearCriticalSpecHeat) << at;
                        continue;
                    }
                    constexpr Real step = 1e-4L;
                    const Real vUp = Call(*object, &TF::Volume, piTemperature, T, piPressure, P * (1 + step));
                    const Real vDown = Call(*object, &TF::Volume, piTemperature, T, piPressure, P * (1 - step));
                    ASSERT_EQ(ErrorCode, 0) << at << ": the volume beside a state whose cp/cv is answered";
                    const Real w = std::sqrt(k * 2 * step * P * 1000 / (1 / vUp - 1 / vDown));
                    if (std::isnan(c->d.w) || !(raw.w > 0)) {
                        ADD_FAILURE() << at << ": cp/cv answered where the rows show no speed of sound of the model";
                        continue;
                    }
                    const Real dw = w / raw.w * (1 + c->d.w) - 1;
                    sound.Take(dw, at);
                    EXPECT_LE(std::fabs(dw), SoundFigure) << at << ": w " << dw;
                }
        }
        TWorst spread;
        for (const auto& [line, range] : lines) spread.Take(range.second - range.first, fluid + " " + line);
        EXPECT_LE(spread.value, EnthalpyFigure(fluid)) << spread.where;
        std::printf("%-8s v liquid %+.4f (%s) equation %+.4f (%s)\n         h spread %.2f kJ/kg (%s)\n"
                    "         cp liquid %+.4f (%s) equation %+.4f (%s)\n         w %+.4f (%s)\n",
                    fluid.c_str(), double(volume[0].value), volume[0].where.c_str(), double(volume[1].value),
                    volume[1].where.c_str(), double(spread.value), spread.where.c_str(), double(specHeat[0].value),
                    specHeat[0].where.c_str(), double(specHeat[1].value), specHeat[1].where.c_str(),
                    double(sound.value), sound.where.c_str());
    }
    std::printf("%d states answered, %d checked, %d in cells the tables lack a row of, %d uncovered\n", answered, checks,
                skipped, uncovered);
    EXPECT_GT(checks, 15000);
}

}  // namespace
}  // namespace qel::test
