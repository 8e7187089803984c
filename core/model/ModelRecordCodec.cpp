/*
 * Translates module and variable records to and from their fixed-offset stored heads, field by
 * field. The bytes carry no field names or tags, so the order of the calls is the format: an
 * encoder and its decoder must change together and keep the offsets noted beside the encoder's
 * lines. Each decoder checks that a whole head is available before it touches the record, then
 * returns whether the reader got through without failing.
 */
#include "core/model/ModelRecordCodec.h"

#include "core/settings/Settings.h"

namespace qel {

namespace {
// A stored name takes 31 bytes whatever its length, one more than its characters, which is why the
// field after Name sits at offset 31.
constexpr std::size_t NameChars = 30;
}

void EncodeModuleHeader(ByteWriter& w, const TModuleRecord& m) {
    w.ShortString(m.Name, NameChars);  // 0
    w.U8(m.IsLibrary);                 // 31
    w.U8(m.IsUsed);                    // 32
    w.U8(m.HeaderHasColon);            // 33
    w.U8(m.IsInstanced);               // 34
    w.I16(m.Index);                    // 35
    w.I16(m.CallerIndex);              // 37
    w.I16(m.NumInputs);                // 39
    w.I16(m.NumOutputs);               // 41
    w.I16(m.NumEquations);             // 43
    w.I16(m.NumVariables);             // 45
    w.I32(m.FirstLine);                // 47
    w.I32(m.LastLine);                 // 51
    for (uint8_t f : m.Flags) w.U8(f);       // 55
    for (int16_t n : m.Numbers) w.I16(n);    // 61
    // Six values of 10 bytes from offset 73 end at 133, which is ModuleHeaderSize.
    for (Extended v : m.Values) w.Ext(v);    // 73
}

bool DecodeModuleHeader(ByteReader& r, TModuleRecord& m) {
    // Tested before the first assignment, so that short input leaves the record as it was.
    if (r.Remaining() < ModuleHeaderSize) return false;
    m.Name = r.ShortString(NameChars);
    m.IsLibrary = r.U8();
    m.IsUsed = r.U8();
    m.HeaderHasColon = r.U8();
    m.IsInstanced = r.U8();
    m.Index = r.I16();
    m.CallerIndex = r.I16();
    m.NumInputs = r.I16();
    m.NumOutputs = r.I16();
    m.NumEquations = r.I16();
    m.NumVariables = r.I16();
    m.FirstLine = r.I32();
    m.LastLine = r.I32();
    for (uint8_t& f : m.Flags) f = r.U8();
    for (int16_t& n : m.Numbers) n = r.I16();
    for (Extended& v : m.Values) v = r.Ext();
    return !r.Failed();
}

void EncodeVariableRecord(ByteWriter& w, const TVariableRecord& v) {
    w.ShortString(v.Name, NameChars);  // 0
    w.Ext(v.Value);                    // 31
    w.Ext(v.Guess);                    // 41
    w.Ext(v.Lower);                    // 51
    w.Ext(v.Upper);                    // 61
    w.U8(v.InRow);                     // 71
    w.I16(v.SolvePos);                 // 72
    // The format fills bytes 74 to 76, so its encoder must keep writing exactly three bytes for
    // Units to start at 77.
    EncodeNumberFormat(w, v.Format);   // 74
    w.ShortString(v.Units, NameChars); // 77
    w.I16(v.GuessVar);                 // 108
    w.I16(v.LowerVar);                 // 110
    w.I16(v.UpperVar);                 // 112
    w.I16(v.BlockNumber);              // 114
    w.I16(v.ArrayIndex);               // 116
    w.I16(v.Word118);                  // 118
    // Bytes 120 and 121 complete the 122 of VariableRecordSize.
    w.I16(v.Listed);                   // 120
}

bool DecodeVariableRecord(ByteReader& r, TVariableRecord& v) {
    if (r.Remaining() < VariableRecordSize) return false;
    v.Name = r.ShortString(NameChars);
    v.Value = r.Ext();
    v.Guess = r.Ext();
    v.Lower = r.Ext();
    v.Upper = r.Ext();
    v.InRow = r.U8();
    v.SolvePos = r.I16();
    v.Format = DecodeNumberFormat(r);
    v.Units = r.ShortString(NameChars);
    v.GuessVar = r.I16();
    v.LowerVar = r.I16();
    v.UpperVar = r.I16();
    v.BlockNumber = r.I16();
    v.ArrayIndex = r.I16();
    v.Word118 = r.I16();
    v.Listed = r.I16();
    return !r.Failed();
}

}  // namespace qel
