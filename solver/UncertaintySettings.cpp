/*
 * Holds the current uncertainty choices in one global record and moves such records to and from
 * the document's block. Encoding and decoding walk the same fields in the same order, so a change
 * to one needs the same change in the other. The integration step settings ride in the tail of the
 * block: WithIntegrationSettings lays them over a record before it is encoded, and
 * TakeIntegrationSettings lifts them out again after decoding.
 */
#include "solver/UncertaintySettings.h"

namespace qel {

TUncertaintySettings UncertaintySettings;

void ResetUncertaintySettings() {
    UncertaintySettings = TUncertaintySettings{};
}

namespace {

// Partials 26..30 carry the five step values; word 30 the check interval; the reader
// clears words 26..30.
constexpr std::size_t kFirstStepPartial = 26;
constexpr std::size_t kCheckIntervalWord = 30;
constexpr std::size_t kFirstClearedWord = 26;

}  // namespace

// No tags or lengths are written, so a field's place follows from the sizes before it: 2 + 4 + 4 +
// 8 + 124 bytes put Partials at 142, and 31 values of 10 bytes put Words at 452, so word 30 is at
// 572.
void EncodeUncertaintySettings(ByteWriter& w, const TUncertaintySettings& s) {
    w.Bytes(s.Reserved0.data(), s.Reserved0.size());
    w.I32(s.CalculatedVar);
    w.I32(s.NumMeasured);
    for (int32_t v : s.Reserved10) w.I32(v);
    for (int32_t v : s.MeasuredVars) w.I32(v);
    for (Extended v : s.Partials) w.Ext(v);
    for (int32_t v : s.Words) w.I32(v);
    w.Bytes(s.Flags.data(), s.Flags.size());
}

TUncertaintySettings DecodeUncertaintySettings(ByteReader& r) {
    TUncertaintySettings s;
    r.Bytes(s.Reserved0.data(), s.Reserved0.size());
    s.CalculatedVar = r.I32();
    s.NumMeasured = r.I32();
    for (int32_t& v : s.Reserved10) v = r.I32();
    for (int32_t& v : s.MeasuredVars) v = r.I32();
    for (Extended& v : s.Partials) v = r.Ext();
    for (int32_t& v : s.Words) v = r.I32();
    r.Bytes(s.Flags.data(), s.Flags.size());
    return s;
}

// Works on its own copy, so the caller's partials 26..30 survive a save.
TUncertaintySettings WithIntegrationSettings(TUncertaintySettings s, const TIntegrationSettings& integration) {
    const Extended steps[] = {integration.FixedStep, integration.SmallestStep, integration.LargestStep,
                              integration.HalveAbove, integration.DoubleBelow};
    for (std::size_t i = 0; i < 5; ++i) s.Partials[kFirstStepPartial + i] = steps[i];
    s.Words[kCheckIntervalWord] = integration.CheckInterval;
    return s;
}

void TakeIntegrationSettings(TUncertaintySettings& s, TIntegrationSettings& integration) {
    integration.FixedStep = s.Partials[kFirstStepPartial];
    integration.SmallestStep = s.Partials[kFirstStepPartial + 1];
    integration.LargestStep = s.Partials[kFirstStepPartial + 2];
    integration.HalveAbove = s.Partials[kFirstStepPartial + 3];
    integration.DoubleBelow = s.Partials[kFirstStepPartial + 4];
    integration.CheckInterval = s.Words[kCheckIntervalWord];
    // Clearing has to follow the reads above, which take their values from these same places.
    for (std::size_t i = kFirstStepPartial; i < s.Partials.size(); ++i) s.Partials[i] = 0;
    for (std::size_t i = kFirstClearedWord; i < s.Words.size(); ++i) s.Words[i] = 0;
}

}  // namespace qel
