// The transport records of Air (201) and the built-in ideal gases (202..214),
// shared by every object of a gas.
#pragma once
#include <cstdint>
#include "properties/basic/gases/IdealGasRecord.h"

namespace qel {

inline constexpr int32_t AirRecordId = 201;
inline constexpr int32_t LastBuiltinRecordId = 214;

// The record of recordId (201..214), entered in IdealGasRecordCache on first use;
// nullptr for any other id. The records are constant data and never freed.
const TIdealGasRecord* BuildIdealGasRecord(int32_t recordId);

}  // namespace qel
