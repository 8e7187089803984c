// The stored forms of the module and variable records: the fixed-offset head of each
// record that documents hold byte for byte.
#pragma once
#include <cstddef>
#include "core/base/BinaryCodec.h"
#include "core/model/ModelRecords.h"

namespace qel {

inline constexpr std::size_t ModuleHeaderSize = 133;
inline constexpr std::size_t VariableRecordSize = 122;

// Writes exactly ModuleHeaderSize bytes.
void EncodeModuleHeader(ByteWriter& w, const TModuleRecord& m);
// Reads the stored head into m. False (m unchanged) when the input ends early.
// The counts are taken as stored; the caller checks them against its limits.
bool DecodeModuleHeader(ByteReader& r, TModuleRecord& m);

// Writes exactly VariableRecordSize bytes.
void EncodeVariableRecord(ByteWriter& w, const TVariableRecord& v);
// Reads the stored head into v; the in-memory fields are left alone. False (v
// unchanged) when the input ends early.
bool DecodeVariableRecord(ByteReader& r, TVariableRecord& v);

}  // namespace qel
