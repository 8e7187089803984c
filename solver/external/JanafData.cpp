/*
 * Stores substance records in a binary data file and computes heat capacity, enthalpy and entropy
 * from them. The file holds leading bytes, then records of fixed size, then a 4-byte offset to the
 * first record; writer and reader must agree on this layout. A lookup reads the whole file, finds
 * the name and evaluates its polynomials, returning an empty text on success.
 */
#include "solver/external/JanafData.h"

#include <cmath>
#include <cstdio>
#include "core/base/BinaryCodec.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

// The gas constant the polynomial coefficients were fitted with (McBride, Gordon
// and Reno, NASA TM-4513, 1993), in kJ/kmol-K. A rounder value such as 8.314 puts
// every result 6E-5 low, which shows in the last digit of the tabulated entropies.
constexpr Extended GasConstant = 8.31451L;

// Whole degrees padded to four places, so 200 becomes " 200".
std::string RangeText(Extended t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%4.0Lf", t);
    return buffer;
}

}  // namespace

std::vector<uint8_t> EncodeJanafRecord(const TJanafRecord& record) {
    ByteWriter out;
    out.ShortString(record.Name, JanafNameChars);
    out.Ext(record.LowestT);
    out.Ext(record.HighestT);
    // The upper set goes before the lower one, and DecodeJanafRecord must read them in the same
    // order.
    for (Extended a : record.High) out.Ext(a);
    for (Extended a : record.Low) out.Ext(a);
    return out.Data();
}

TJanafRecord DecodeJanafRecord(const uint8_t* bytes) {
    ByteReader in(bytes, JanafRecordSize);
    TJanafRecord record;
    record.Name = in.ShortString(JanafNameChars);
    record.LowestT = in.Ext();
    record.HighestT = in.Ext();
    for (Extended& a : record.High) a = in.Ext();
    for (Extended& a : record.Low) a = in.Ext();
    return record;
}

int WriteJanafFile(const std::string& path, const std::vector<uint8_t>& leading,
                   const std::vector<TJanafRecord>& records) {
    ByteWriter out;
    out.Bytes(leading.data(), leading.size());
    for (const TJanafRecord& record : records) {
        const std::vector<uint8_t> bytes = EncodeJanafRecord(record);
        out.Bytes(bytes.data(), bytes.size());
    }
    // The leading part's length is also the offset of the first record, which ReadJanafRecord
    // takes from the last four bytes.
    out.I32(static_cast<int32_t>(leading.size()));
    return WriteFileAtomically(path, out.Data());
}

std::string EvaluateJanafRecord(const TJanafRecord& record, Extended t, TJanafValues& values) {
    // The comparisons are written so that a temperature that is not a number fails them.
    if (!(t >= record.LowestT && t <= record.HighestT)) {
        return "The data for " + record.Name + " are valid for temperatures between " + RangeText(record.LowestT) +
               " and " + RangeText(record.HighestT) + " K";
    }
    // At exactly the switch temperature the upper set applies.
    const std::array<Extended, 7>& a = t >= JanafSwitchTemperature ? record.High : record.Low;
    const Extended cpR = a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4])));
    // The heat capacity polynomial integrated term by term, with a[5] as the constant; the entropy
    // integrates it divided by t, with a[6]. With a[0] = 2.5 and the rest 0, 300 K gives Cp =
    // 20.786 and H = 6235.9.
    const Extended hR = t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5)))) + a[5];
    const Extended sR = a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4))) + a[6];
    values.Cp = GasConstant * cpR;
    values.H = GasConstant * hR;
    values.S = GasConstant * sR;
    return {};
}

std::string ReadJanafRecord(const std::string& folder, const std::string& name, Extended t,
                            TJanafValues& values) {
    std::vector<uint8_t> file;
    const std::string path = platform::ResolveFileName(platform::JoinPath(folder, JanafFileName));
    if (!platform::FileExists(path) || !ReadWholeFile(path, file) || file.size() < 4) {
        return "JANAF.DLP was not found or unreadable. ";
    }
    const std::size_t end = file.size() - 4;
    ByteReader trailer(file.data() + end, 4);
    const int32_t offset = trailer.I32();
    // An offset equal to end is valid and means a file without records.
    if (offset < 0 || static_cast<std::size_t>(offset) > end) return "JANAF.DLP was not found or unreadable. ";
    const std::string wanted = UpperCaseText(name);
    // A damaged last record that does not fill its 181 bytes is never read.
    for (std::size_t pos = static_cast<std::size_t>(offset); pos + JanafRecordSize <= end; pos += JanafRecordSize) {
        const TJanafRecord record = DecodeJanafRecord(file.data() + pos);
        if (UpperCaseText(record.Name) == wanted) return EvaluateJanafRecord(record, t, values);
    }
    return wanted + " was not found in the database.";
}

}  // namespace qel
