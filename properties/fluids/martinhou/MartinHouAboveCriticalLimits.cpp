#include "properties/fluids/martinhou/MartinHouAboveCriticalLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"

namespace qel {

namespace {

using PropertyUnitFactors::PsiaPerKPaEnglishModels;
using PropertyUnitFactors::RankinePerKelvin;
using TRecordKey = std::array<double, martinhou::MartinHouCurrentElements>;

struct TKeptTemperature {
    TRecordKey record;
    Extended TMax = 0;
    Extended temperature = 0;
};

// By data set; a user fluid's slot is read again when its file is, so the record
// itself is the key.
std::map<int32_t, TKeptTemperature> KeptTemperatures;

std::string Formatted(Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); }

// A temperature in R as K to 0.01 K, rounded so that the range said holds no state:
// down at its start, up at its end.
std::string Kelvin(Extended rankine, bool up) {
    const Extended hundredths = rankine / RankinePerKelvin * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>((up ? std::ceil(hundredths - 1e-6L) : std::floor(hundredths + 1e-6L)) / 100));
    return text;
}

}  // namespace

martinhou::TMartinHouAboveCriticalLimits MartinHouAboveCriticalLimitsOf(int32_t dataSet, const double* record,
                                                                        const TMartinHouRange& range) {
    martinhou::TMartinHouAboveCriticalLimits limits;
    limits.TMin = range.TMin * RankinePerKelvin;
    limits.TMax = range.TMax * RankinePerKelvin;
    limits.PMax = range.PMax * PsiaPerKPaEnglishModels;
    limits.LiquidEnd = martinhou::LiquidAboveCriticalEndInTc * record[martinhou::mhTc];
    TRecordKey key{};
    std::copy(record, record + key.size(), key.begin());
    TKeptTemperature& kept = KeptTemperatures[dataSet];
    // Compared bit by bit: a record that holds a NaN is still the same record.
    if (std::memcmp(kept.record.data(), key.data(), sizeof key) != 0 || kept.TMax != limits.TMax ||
        kept.temperature <= 0) {
        martinhou::TMartinHouContext k;
        k.DataSet = dataSet;
        k.C = record;
        kept.record = key;
        kept.TMax = limits.TMax;
        // Scanned beyond the range where the range ends early, so that the message can
        // say where the equation's single root begins (R410A: past its 500 K).
        const Extended top = std::max(limits.TMax, 1.6L * record[martinhou::mhTc]);
        kept.temperature = martinhou::MartinHouSingleRootTemperature(k, top, limits.PMax);
    }
    limits.EquationFrom = kept.temperature;
    return limits;
}

void SetNearCriticalMessage(const martinhou::TMartinHouAboveCriticalLimits& limits, const double* record,
                            const std::string& fluid) {
    SetMessageParam(1, fluid);
    SetMessageParam(2, Formatted(record[martinhou::mhPc] / PsiaPerKPaEnglishModels));
    SetMessageParam(3, Kelvin(limits.LiquidEnd, false));
    SetMessageParam(4, Kelvin(limits.EquationFrom, true));
    ErrorCode = ErrNearCriticalState;
}

}  // namespace qel
