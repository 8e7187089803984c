#include "properties/fluids/highaccuracy/NearCriticalBands.h"

#include "core/errors/Fault.h"
#include "core/errors/MessageIds.h"
#include "core/functions/BuiltinFluids.h"
#include "core/text/NumberFormat.h"

namespace qel {

namespace {

// Every band starts at 0.95 Tc and 0.75 Pc of the fluid's own constants, below the
// reference rows nearest the critical point (0.945 Tc in the liquid, 0.96 Tc at 1.1 Pc)
// and so taking in the vapour beside the dew line and the liquid beside the bubble line
// there, which no row shows. It ends at the first temperature and the first pressure of
// the rows (the reference equation's, in K and kPa) from which every row holds.
struct TBandRow {
    int32_t substance;
    Extended tHigh, pHigh;  // K, kPa; 0: in times TCritical, PCritical (factors below)
    Extended tFactor, pFactor;
    const char* worst;
};

// The deviation of a fluid no table measures: Propane_ha's, whose band it takes.
constexpr const char* kNotMeasured = "57 % (as Propane_ha's, not measured)";

constexpr TBandRow kBands[] = {
    // Wagner, Marx and Pruss (1993) against Kamei et al. (1995): 1.03 Tc and 1.4 Pc of Kamei's.
    {fluid::R22Ha, 380.3739L, 6986, 0, 0, "9.1 %"},
    // The same equation: the cp differenced along the isobar, 5.1 % at 1.0003 Tc and 1.002 Pc.
    {fluid::R134aHa, 374.5094L, 4107.99136L, 0, 0, "5.1 %"},
    // Younglove and Ely (1987) against Lemmon et al. (2009): 1.08 Tc and 2.2 Pc of Lemmon's.
    {fluid::PropaneHa, 399.4812L, 9352.64L, 0, 0, "57 %"},
    // Younglove and Ely (1987) against Buecker and Wagner (2006): 1.03 Tc and 1.2 Pc.
    {fluid::NButaneHa, 437.8788L, 4555.2L, 0, 0, "68 %"},
    // Equations older than, or other than, the reference equations of today, which no
    // table covers next to the critical point (ethylene's rows there lie 5 to 10 K apart;
    // the cp of Jahangiri et al. (1986) is 2 % below Smukala et al.'s at them): Propane_ha's
    // band, the widest measured, in their own reduced terms.
    {fluid::Isobutane, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::Nitrogen, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::Helium, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::Neon, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::IsoPentane, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::Ethylene, 0, 0, 1.08L, 2.2L, "2 % at its rows (not measured between)"},
    {fluid::Propylene, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::RC318, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::R152a, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::Ethane, 0, 0, 1.08L, 2.2L, kNotMeasured},
    {fluid::R23, 0, 0, 1.08L, 2.2L, kNotMeasured},
};

// The reference equations of today (Oxygen, R32, Methane, Argon, CarbonDioxide): the
// band of R134a_ha, whose deviation there is the difference quotient's alone, in their
// own reduced terms (argon holds its table's rows within 0.05 % from 0.85 Tc).
constexpr Extended kDifferenceTFactor = 1.0009L, kDifferencePFactor = 1.012L;

}  // namespace

bool NearCriticalBandOf(int32_t substance, Extended tCritical, Extended pCritical, TNearCriticalBand& band) {
    if (substance == fluid::AmmoniaHa || substance == fluid::SteamIAPWS) return false;
    band.TLow = 0.95L * tCritical;
    band.PLow = 0.75L * pCritical;
    band.THigh = kDifferenceTFactor * tCritical;
    band.PHigh = kDifferencePFactor * pCritical;
    band.worst = "5.1 % (as R134a_ha's, not measured)";
    for (const TBandRow& row : kBands) {
        if (row.substance != substance) continue;
        band.THigh = row.tHigh > 0 ? row.tHigh : row.tFactor * tCritical;
        band.PHigh = row.pHigh > 0 ? row.pHigh : row.pFactor * pCritical;
        band.worst = row.worst;
    }
    return true;
}

std::optional<std::string> NearCriticalWarning(const TNearCriticalBand& band, const std::string& name, Extended T,
                                               Extended P) {
    if (!(T >= band.TLow && T < band.THigh && P >= band.PLow && P < band.PHigh)) return std::nullopt;
    // The edges to the digits of the table rows they were set at.
    const TNumberFormat kelvin{FormatFixed, 4}, kilopascal{FormatFixed, 2};
    const std::string range = "T " + FormatNumber(band.TLow, kelvin) + " to " + FormatNumber(band.THigh, kelvin) +
                              " K, P " + FormatNumber(band.PLow, kilopascal) + " to " +
                              FormatNumber(band.PHigh, kilopascal) + " kPa";
    return FaultText(TFault(WarnNearCriticalSpecHeat, {name, range, band.worst}));
}

}  // namespace qel
