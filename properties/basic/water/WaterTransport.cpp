#include "properties/basic/water/WaterTransport.h"

#include <cmath>

namespace qel {

namespace {

constexpr Extended ReferenceTemperatureK = 647.27L;
// 317.763 kg/m3 in lb/ft3.
constexpr Extended ReferenceDensityLbPerFt3 = 19.83687916697879991L;
constexpr Extended ViscosityScale = 0.13322721249L;     // lb/ft-hr
constexpr Extended ConductivityScale = 0.285717155L;    // Btu/hr-ft-R

constexpr Extended H[4] = {1.0L, 0.978197L, 0.579829L, -0.202354L};
constexpr Extended Hij[6][7] = {
    {0.5132047L, 0.2151778L, -0.2818107L, 0.1778064L, -0.0417661L, 0, 0},
    {0.3205656L, 0.7317883L, -1.070786L, 0.460504L, 0, -0.01578386L, 0},
    {0, 1.241044L, -1.263184L, 0.2340379L, 0, 0, 0},
    {0, 1.476783L, 0, -0.4924179L, 0.1600435L, 0, -0.003629481L},
    {-0.7782567L, 0, 0, 0, 0, 0, 0},
    {0.1885447L, 0, 0, 0, 0, 0, 0}};
constexpr Extended L[4] = {1.0L, 6.978267L, 2.599096L, -0.998254L};
constexpr Extended Lij[5][6] = {
    {1.3293046L, -0.40452437L, 0.2440949L, 0.018660751L, -0.12961068L, 0.044809953L},
    {1.7018363L, -2.2156845L, 1.6511057L, -0.76736002L, 0.37283344L, -0.1120316L},
    {5.2246158L, -10.124111L, 4.9874687L, -0.27297694L, -0.43083393L, 0.13333849L},
    {8.7127675L, -9.5000611L, 4.3786606L, -0.91783782L, 0, 0},
    {-1.8525999L, 0.9340469L, 0, 0, 0, 0}};

// The dilute-gas term sqrt(Tr) / sum c_i / Tr^i times the residual term
// exp(rhor sum c_ij (1/Tr - 1)^i (rhor - 1)^j).
template <int Rows, int Cols>
Extended ReducedProperty(const Extended (&dilute)[4], const Extended (&residual)[Rows][Cols], Extended tr,
                         Extended rhor) {
    Extended sum0 = 0;
    for (int i = 3; i >= 0; --i) sum0 = sum0 / tr + dilute[i];
    const Extended base = std::sqrt(tr) / sum0;
    const Extended a = 1 / tr - 1;
    const Extended b = rhor - 1;
    Extended sum = 0, ai = 1;
    for (int i = 0; i < Rows; ++i) {
        Extended bj = 1;
        for (int j = 0; j < Cols; ++j) {
            sum += residual[i][j] * ai * bj;
            bj *= b;
        }
        ai *= a;
    }
    return base * std::exp(rhor * sum);
}

}  // namespace

Extended WaterViscosityEnglish(Extended tK, Extended vFt3PerLb) {
    return ViscosityScale * ReducedProperty(H, Hij, tK / ReferenceTemperatureK,
                                            (1 / vFt3PerLb) / ReferenceDensityLbPerFt3);
}

Extended WaterConductivityEnglish(Extended tK, Extended vFt3PerLb) {
    return ConductivityScale * ReducedProperty(L, Lij, tK / ReferenceTemperatureK,
                                               (1 / vFt3PerLb) / ReferenceDensityLbPerFt3);
}

}  // namespace qel
