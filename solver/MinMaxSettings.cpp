#include "solver/MinMaxSettings.h"

#include <algorithm>
#include <limits>

namespace qel {

TMinMaxSettings MinMaxSettings;

void ResetMinMaxSettings() {
    // The reserved bytes travel with the document block; a reset leaves them alone.
    const auto reserved = MinMaxSettings.Reserved;
    MinMaxSettings = TMinMaxSettings{};
    MinMaxSettings.Reserved = reserved;
}

void EncodeMinMaxSettings(ByteWriter& w, const TMinMaxSettings& s) {
    w.U8(s.Maximize);
    w.I16(s.ObjectiveVar);
    // The 16-bit field holds at most 32767; a larger limit is written as that.
    w.I16(static_cast<int16_t>(std::clamp<int32_t>(s.MaxIterations, 0, std::numeric_limits<int16_t>::max())));
    w.Ext(s.Tolerance);
    w.I16(s.NumIndependent);
    for (int16_t v : s.Independent) w.I16(v);
    w.I16(s.Method);
    w.Bytes(s.Reserved.data(), s.Reserved.size());
}

TMinMaxSettings DecodeMinMaxSettings(ByteReader& r) {
    TMinMaxSettings s;
    s.Maximize = r.U8();
    s.ObjectiveVar = r.I16();
    // Read without sign: a limit above 32767 that an older writer stored in the
    // field's 16 bits comes back as the limit it was, not as a negative count.
    s.MaxIterations = r.U16();
    s.Tolerance = r.Ext();
    s.NumIndependent = r.I16();
    for (int16_t& v : s.Independent) v = r.I16();
    s.Method = r.I16();
    r.Bytes(s.Reserved.data(), s.Reserved.size());
    return s;
}

int32_t ClampFunctionCallLimit(int64_t limit) {
    return static_cast<int32_t>(std::clamp<int64_t>(limit, 1, MaxFunctionCallLimit));
}

}  // namespace qel
