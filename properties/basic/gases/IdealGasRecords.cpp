/*
 * Serves the fixed viscosity and conductivity fits of the built-in gases as shared records. The
 * rows of one table are copied into a static array the first time an empty cache slot is met, and
 * the address of the requested record is then kept in IdealGasRecordCache. Later calls return that
 * address without touching the table, so all users of a gas read the same object.
 */
#include "properties/basic/gases/IdealGasRecords.h"

#include "properties/basic/PropertyCaches.h"

namespace qel {

namespace {

// Viscosity c0..c5 (kg/m-s) and conductivity k0..k6 (W/m-K), polynomials in T (K),
// with the temperature range of each fit.
struct TTransportFit {
    int32_t RecordId;
    // Shorter fits fill the upper places with zeros, so one polynomial length serves each gas.
    std::array<Extended, 6> Viscosity;
    Extended ViscosityLow, ViscosityHigh;
    std::array<Extended, 7> Conductivity;
    Extended ConductivityLow, ConductivityHigh;
};

// Rows are placed by RecordId, not by position, so their order is free. Each id must lie in 201 to
// 214, since it becomes an array index without a check; an id with no row would keep a record of
// zeros.
const TTransportFit kTransportFits[] = {
    {201, {4.1235e-7L, 7.6922e-8L, -6.7903e-11L, 4.7573e-14L, -1.7497e-17L, 2.2677e-21L}, 250, 1050,
     {-0.002276501L, 1.2598485e-4L, -1.4815235e-7L, 1.73550646e-10L, -1.066657e-13L, 2.47663035e-17L, 0}, 250, 1400},
    // CH4
    {202, {2.968267e-7L, 3.711201e-8L, 1.218298e-11L, -7.02426e-14L, 7.543269e-17L, -2.7237166e-20L}, 200, 1000,
     {-0.013401499L, 3.6630706e-4L, -1.82248608e-6L, 5.93987998e-9L, -9.1405505e-12L, 6.7896889e-15L,
      -1.95048736e-18L}, 200, 1000},
    // C2H6
    {203, {-5.107728e-7L, 3.76582e-8L, -1.59412113e-11L, 3.906e-15L, 0, 0}, 200, 1000,
     {-0.0383815197L, 5.47282126e-4L, -2.80760648e-6L, 8.74854603e-9L, -1.369896e-11L, 1.05765043e-14L,
      -3.16347435e-18L}, 200, 1000},
    // C3H8
    {204, {-3.543711e-7L, 3.080096e-8L, -6.99723e-12L, 0, 0, 0}, 270, 600,
     {-0.0107682209L, 8.38590352e-5L, 4.22059864e-8L, 0, 0, 0, 0}, 270, 600},
    // C4H10
    {205, {-1.099487e-8L, 2.634504e-8L, -3.54700854e-12L, 0, 0, 0}, 270, 520,
     {0.00379912L, -3.38011396e-5L, 3.15886537e-7L, -2.25600514e-10L, 0, 0, 0}, 270, 520},
    // N2
    {206, {2.5465e-8L, 7.5336535e-8L, -6.51566245e-11L, 4.34945e-14L, -1.5622457e-17L, 2.249666e-21L}, 250, 1050,
     {-0.0015231785L, 1.18879965e-4L, -1.2092845e-7L, 1.15567802e-10L, -6.36537349e-14L, 1.47167023e-17L, 0},
     250, 1050},
    // O2
    {207, {-3.97863e-7L, 8.7605894e-8L, -7.064124e-11L, 4.6287e-14L, -1.690435e-17L, 2.534147e-21L}, 250, 1050,
     {-0.0012638L, 1.076e-4L, -5.7739e-8L, 2.8941e-11L, -5.8123e-15L, 0, 0}, 250, 1050},
    // CO2
    {208, {-8.095191e-7L, 6.0395329e-8L, -2.824853e-11L, 9.843776e-15L, -1.47315277e-18L, 0}, 200, 1000,
     {-0.0011582L, 3.9174e-5L, 8.2396e-8L, -5.3105e-11L, 3.1368e-16L, 0, 0}, 200, 1000},
    // CO
    {209, {-5.24575e-7L, 7.9606e-8L, -7.82295e-11L, 6.2821488e-14L, -2.83747e-17L, 5.317831e-21L}, 250, 1050,
     {-7.41704398e-4L, 9.87435265e-5L, -3.77511167e-8L, -1.99334224e-11L, 3.65528473e-14L, -1.2427179e-17L, 0},
     250, 1050},
    // H2
    {210, {2.4653e-6L, 2.1927e-8L, 3.4161e-12L, -2.0679e-14L, 2.0092e-17L, -6.4981e-21L}, 250, 1050,
     {-0.011732L, 9.3595e-4L, -1.3194e-6L, 1.267e-9L, -4.4353e-13L, 0, 0}, 250, 1050},
    // H2O
    {211, {-4.5338e-6L, 4.8771e-8L, -1.1235e-11L, 0, 0, 0}, 270, 700,
     {0.0054305L, 3.4521e-5L, 4.4585e-8L, 0, 0, 0, 0}, 270, 700},
    // NO2: no transport data (its Viscosity and Conductivity refuse).
    {212, {0, 0, 0, 0, 0, 0}, 0, 0, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
    // SO2
    {213, {-1.141748e-6L, 5.1281456e-8L, -1.3886282e-11L, 2.15266e-15L, 0, 0}, 290, 1100,
     {-0.0186270694L, 3.19110134e-4L, -1.73644245e-6L, 5.09847985e-9L, -7.53585825e-12L, 5.48078289e-15L,
      -1.56355469e-18L}, 290, 900},
    // NO: an empty range, so every transport call is refused as out of range.
    {214, {0, 0, 1, 0, 0, 0}, 0, 0, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
};

TIdealGasRecord MakeRecord(const TTransportFit& fit) {
    // Everything but the transport data keeps its default of zero, so molar mass, specific-heat
    // terms and reference state must not be taken from these records.
    TIdealGasRecord record;
    record.Viscosity = fit.Viscosity;
    record.ViscosityLow = fit.ViscosityLow;
    record.ViscosityHigh = fit.ViscosityHigh;
    record.Conductivity = fit.Conductivity;
    record.ConductivityLow = fit.ConductivityLow;
    record.ConductivityHigh = fit.ConductivityHigh;
    return record;
}

}  // namespace

const TIdealGasRecord* BuildIdealGasRecord(int32_t recordId) {
    if (recordId < AirRecordId || recordId > LastBuiltinRecordId) return nullptr;
    // A reference to the slot, so the assignment below fills the cache itself. Record 201 uses
    // slot 200.
    void*& cached = IdealGasRecordCache[recordId - 1];
    if (!cached) {
        // Built once and alive until the program ends, which is what makes a cached address
        // lasting. A slot that has been cleared just gets the same address again.
        static const auto records = [] {
            std::array<TIdealGasRecord, LastBuiltinRecordId - AirRecordId + 1> all{};
            for (const TTransportFit& fit : kTransportFits) all[fit.RecordId - AirRecordId] = MakeRecord(fit);
            return all;
        }();
        // The slot holds a plain void*, so const is cast away for storage only; the record is a
        // const object and must not be written through this pointer. Id 206 gives element 5.
        cached = const_cast<TIdealGasRecord*>(&records[recordId - AirRecordId]);
    }
    return static_cast<const TIdealGasRecord*>(cached);
}

}  // namespace qel
