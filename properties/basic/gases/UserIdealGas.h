// Ideal gases of the user's own, read from .IDG text files: a specific heat of up to
// ten power terms, reference data and transport polynomials. The first object of a
// gas reads its file; later objects copy the cached record.
#pragma once
#include <memory>
#include <string>
#include "properties/basic/gases/AirFluid.h"

namespace qel {

class TUserIdealGasFluid : public TAirFluid {
public:
    Extended IdealGasEnthalpy(Extended temperature) override;
    Extended IdealGasEntropy(Extended temperature) override;

    // The object's own copy of the gas's record.
    TIdealGasRecord OwnRecord;
    std::string GasName;

protected:
    const TIdealGasRecord* Record() const override { return &OwnRecord; }
    void FitRange(Extended& low, Extended& high) const override;
};

// The object of the user gas registered as substance index. An unreadable file
// leaves ErrorCode 355 (cannot open) or 336 (line that cannot be used) with the
// object returned, unusable; the cache stays empty so the next use reads again.
std::unique_ptr<TFluidObject> InitIdealGasUserFluid(int32_t index);

// Reads the .IDG file fileName into gas (constants and record). Sets ErrorCode
// 355 or 336 (file name and line number in the message) on failure.
void ReadIdealGasFile(const std::string& fileName, TUserIdealGasFluid& gas);

// The content of a .IDG file (its first line, the name, passed over) into record:
// 0 when read whole, else the number of the line that cannot be used.
int32_t ParseIdealGasText(const std::string& text, TIdealGasRecord& record);

// Forgets the cached records (a new substance table, or a substance registered
// anew at index).
void ForgetUserGasRecords();
void ForgetUserGasRecord(int32_t index);

}  // namespace qel
