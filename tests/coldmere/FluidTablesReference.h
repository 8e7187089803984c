// The constants every fluid row is held to, each with its source: the molar mass from
// the formula (or a blend's nominal mass fractions) and the standard atomic weights,
// the critical point and the triple point of the reference equation of state of the
// substance. A row is found by any of the names its substance goes by in the tables.
#pragma once
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace coldmere::test {

// Standard atomic weights, conventional values: IUPAC Commission on Isotopic
// Abundances and Atomic Weights, Pure Appl. Chem. 88 (2016) 265-291, Table 3.
inline double AtomicWeight(const std::string& element) {
    static const std::map<std::string, double> weights = {
        {"H", 1.008},   {"He", 4.002602}, {"C", 12.011},   {"N", 14.007},  {"O", 15.999},
        {"F", 18.998403163}, {"Ne", 20.1797}, {"S", 32.06}, {"Cl", 35.45}, {"Ar", 39.948},
    };
    const auto found = weights.find(element);
    if (found == weights.end()) throw std::invalid_argument("no atomic weight of " + element);
    return found->second;
}

// The molar mass of a formula such as CCl2F2 or C2HClF4, kg/kmol.
inline double FormulaMolarMass(const std::string& formula) {
    double mass = 0;
    for (std::size_t i = 0; i < formula.size();) {
        std::string element(1, formula[i++]);
        while (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i]))) element += formula[i++];
        int count = 0;
        while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
            count = 10 * count + (formula[i++] - '0');
        mass += AtomicWeight(element) * (count == 0 ? 1 : count);
    }
    return mass;
}

struct TSubstanceConstants {
    const char* names;    // every name the tables give the substance, "|" between
    const char* formula;  // a formula, or a blend's components and mass per cent ("R32 50, R125 50")
    double Tc, Pc, Ttriple;  // K, Pa, K; NAN: none (Tc and Pc of a blend: see below)
    const char* source;
};

// The substances. Blends without a published pseudo-pure equation have NAN for their
// critical point: it is held to the mole-fraction average of their components' (Kay's
// rule), an estimate of a mixture's pseudo-critical point.
inline const TSubstanceConstants kSubstances[] = {
    {"R11", "CCl3F", 471.06, 4.394e6, 162.68, "Jacobsen, Penoncello and Lemmon, Fluid Phase Equilib. 80 (1992)"},
    {"R12", "CCl2F2", 385.12, 4.1361e6, 116.099, "Marx, Pruss and Wagner, Fortschr.-Ber. VDI 19/57 (1992)"},
    {"R13", "CClF3", 301.88, 3.879e6, 92.0, "Platzer, Polt and Maurer, Thermophysical Properties of Refrigerants (1990)"},
    {"R14", "CF4", 227.51, 3.75e6, 89.54, "Platzer, Polt and Maurer (1990)"},
    {"R21", "CHCl2F", 451.48, 5.1812e6, 142.8, "Platzer, Polt and Maurer (1990)"},
    {"R22|R22_ha", "CHClF2", 369.295, 4.99e6, 115.73, "Kamei, Beyerlein and Jacobsen, Int. J. Thermophys. 16 (1995)"},
    {"R23", "CHF3", 299.293, 4.832e6, 118.02, "Penoncello, Lemmon, Shan and Jacobsen, J. Phys. Chem. Ref. Data 32 (2003)"},
    {"R113", "C2Cl3F3", 487.21, 3.3922e6, 236.93, "Marx, Pruss and Wagner (1992)"},
    {"R114", "C2Cl2F4", 418.83, 3.257e6, 180.63, "Platzer, Polt and Maurer (1990)"},
    {"R115", "C2ClF5", 353.1, 3.129e6, 173.75, "Platzer, Polt and Maurer (1990)"},
    {"R116", "C2F6", 293.03, 3.048e6, 173.1, "Lemmon and Span, J. Chem. Eng. Data 51 (2006)"},
    {"R123", "C2HCl2F3", 456.831, 3.672e6, 166.0, "Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994)"},
    {"R124", "C2HClF4", 395.425, 3.6243e6, NAN, "de Vries, Tillner-Roth and Baehr (1995)"},
    {"R125", "C2HF5", 339.173, 3.6177e6, 172.52, "Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 34 (2005)"},
    {"R134a|R134a_ha", "C2H2F4", 374.21, 4.05928e6, 169.85, "Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994)"},
    {"R141b", "C2H3Cl2F", 477.5, 4.212e6, 169.68, "Lemmon and Span, J. Chem. Eng. Data 51 (2006)"},
    {"R142b", "C2H3ClF2", 410.26, 4.055e6, 142.72, "Lemmon and Span (2006)"},
    {"R143a", "C2H3F3", 345.857, 3.761e6, 161.34, "Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 29 (2000)"},
    {"R152a", "C2H4F2", 386.411, 4.5168e6, 154.56, "Outcalt and McLinden, J. Phys. Chem. Ref. Data 25 (1996)"},
    {"R32", "CH2F2", 351.255, 5.782e6, 136.34, "Tillner-Roth and Yokozeki, J. Phys. Chem. Ref. Data 26 (1997)"},
    {"RC318", "C4F8", 388.38, 2.7775e6, 233.35, "Platzer, Polt and Maurer (1990)"},
    {"Ammonia|R717|Ammonia_ha", "NH3", 405.40, 11.339e6, 195.495,
     "Tillner-Roth, Harms-Watzenberg and Baehr, DKV-Tagungsbericht 20 (1993)"},
    {"Propane|R290|Propane_ha|C3H8", "C3H8", 369.89, 4.2512e6, 85.525,
     "Lemmon, McLinden and Wagner, J. Chem. Eng. Data 54 (2009)"},
    {"n-Butane|R600|n-Butane_ha|C4H10", "C4H10", 425.125, 3.796e6, 134.895,
     "Buecker and Wagner, J. Phys. Chem. Ref. Data 35 (2006) 929"},
    {"Isobutane|R600a", "C4H10", 407.81, 3.629e6, 113.73, "Buecker and Wagner (2006) 929"},
    {"Ethane|R170|C2H6", "C2H6", 305.322, 4.8722e6, 90.368, "Buecker and Wagner, J. Phys. Chem. Ref. Data 35 (2006) 205"},
    {"Ethylene|R1150", "C2H4", 282.35, 5.0418e6, 103.989, "Smukala, Span and Wagner, J. Phys. Chem. Ref. Data 29 (2000)"},
    {"Propylene|R1270", "C3H6", 365.57, 4.6646e6, 87.95, "Angus, Armstrong and de Reuck, IUPAC tables (1980)"},
    {"Methane|R50|CH4", "CH4", 190.564, 4.5992e6, 90.6941, "Setzmann and Wagner, J. Phys. Chem. Ref. Data 20 (1991)"},
    {"Nitrogen|R728|N2", "N2", 126.192, 3.3958e6, 63.151, "Span et al., J. Phys. Chem. Ref. Data 29 (2000)"},
    {"Oxygen|R732|O2", "O2", 154.581, 5.043e6, 54.361, "Schmidt and Wagner, Fluid Phase Equilib. 19 (1985)"},
    {"Argon|R740", "Ar", 150.687, 4.863e6, 83.8058, "Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28 (1999)"},
    {"CarbonDioxide|R744|CO2", "CO2", 304.1282, 7.3773e6, 216.592,
     "Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996)"},
    {"Steam|Steam_NBS|Water|R718|Steam_IAPWS|H2O", "H2O", 647.096, 22.064e6, 273.16,
     "IAPWS-95, Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002)"},
    {"Helium", "He", 5.1953, 0.2276e6, NAN, "McCarty and Arp, Adv. Cryog. Eng. 35 (1990)"},
    {"Neon", "Ne", 44.4918, 2.6786e6, 24.556, "Katti, Jacobsen, Stewart and Jahangiri, Adv. Cryog. Eng. 31 (1986)"},
    {"IsoPentane", "C5H12", 460.35, 3.378e6, 112.65, "Lemmon and Span, J. Chem. Eng. Data 51 (2006)"},
    {"CO", "CO", NAN, NAN, NAN, "formula"},
    {"H2", "H2", NAN, NAN, NAN, "formula"},
    {"NO", "NO", NAN, NAN, NAN, "formula"},
    {"NO2", "NO2", NAN, NAN, NAN, "formula"},
    {"SO2", "SO2", NAN, NAN, NAN, "formula"},
    // Air by mole fractions 0.7812 N2, 0.0092 Ar, 0.2096 O2 (28.9586 kg/kmol).
    {"Air|R729|AirH2O", "Air", 132.5306, 3.786e6, 59.75,
     "Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data 29 (2000)"},
    {"R404A", "R125 44, R143a 52, R134a 4", 345.27, 3.7348e6, NAN, "Lemmon, Int. J. Thermophys. 24 (2003)"},
    {"R407C", "R32 23, R125 25, R134a 52", 359.345, 4.6317e6, NAN, "Lemmon (2003)"},
    {"R410A", "R32 50, R125 50", 344.494, 4.9012e6, NAN, "Lemmon (2003)"},
    {"R507|R507A", "R125 50, R143a 50", 343.765, 3.7049e6, NAN, "Lemmon (2003)"},
    {"R401A", "R22 53, R152a 13, R124 34", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R401B", "R22 61, R152a 11, R124 28", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R401C", "R22 33, R152a 15, R124 52", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R402A", "R125 60, R290 2, R22 38", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R402B", "R125 38, R290 2, R22 60", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R406A", "R22 55, R600a 4, R142b 41", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R407A", "R32 20, R125 40, R134a 40", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R407B", "R32 10, R125 70, R134a 20", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R408A", "R125 7, R143a 46, R22 47", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R409A", "R22 60, R124 25, R142b 15", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R410B", "R32 45, R125 55", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R500", "R12 73.8, R152a 26.2", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R502", "R22 48.8, R115 51.2", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
    {"R508A", "R23 39, R116 61", NAN, NAN, NAN, "ASHRAE Standard 34 composition"},
};

inline bool NamedBy(const TSubstanceConstants& s, const std::string& name) {
    const std::string names = std::string("|") + s.names + "|";
    return names.find("|" + name + "|") != std::string::npos;
}

// The substance a table calls name, or nullptr.
inline const TSubstanceConstants* FindSubstance(const std::string& name) {
    for (const TSubstanceConstants& s : kSubstances)
        if (NamedBy(s, name)) return &s;
    return nullptr;
}

// A component's constants; a blend names only listed substances.
inline const TSubstanceConstants& Component(const std::string& name) {
    const TSubstanceConstants* s = FindSubstance(name);
    if (!s) throw std::invalid_argument("no constants of the component " + name);
    return *s;
}

struct TCriticalEstimate {
    double M, Tc, Pc;
};

// The molar mass, and the critical point (given, or by Kay's rule) of a substance.
inline TCriticalEstimate ConstantsOf(const TSubstanceConstants& s) {
    const std::string formula = s.formula;
    if (formula == "Air") {
        const double M = 0.7812 * FormulaMolarMass("N2") + 0.0092 * FormulaMolarMass("Ar") + 0.2096 * FormulaMolarMass("O2");
        return {M, s.Tc, s.Pc};
    }
    if (formula.find(' ') == std::string::npos) return {FormulaMolarMass(formula), s.Tc, s.Pc};
    // A blend: "name percent, name percent, ...".
    struct TPart {
        const TSubstanceConstants* c;
        double moles;
    };
    std::vector<TPart> parts;
    double moles = 0;
    for (std::size_t at = 0; at < formula.size();) {
        const std::size_t end = std::min(formula.find(',', at), formula.size());
        const std::string part = formula.substr(at, end - at);
        const std::size_t first = part.find_first_not_of(' ');
        const std::size_t blank = part.find(' ', first);
        const TSubstanceConstants& c = Component(part.substr(first, blank - first));
        const double mass = std::atof(part.substr(blank).c_str());
        parts.push_back({&c, mass / ConstantsOf(c).M});
        moles += parts.back().moles;
        at = end + 1;
    }
    double M = 0, Tc = 0, Pc = 0;
    double massTotal = 0;
    for (const TPart& p : parts) {
        const TCriticalEstimate c = ConstantsOf(*p.c);
        massTotal += p.moles * c.M;
        Tc += p.moles / moles * c.Tc;
        Pc += p.moles / moles * c.Pc;
    }
    M = massTotal / moles;
    return {M, std::isnan(s.Tc) ? Tc : s.Tc, std::isnan(s.Pc) ? Pc : s.Pc};
}

}  // namespace coldmere::test
