// Which block of equations a failed solve was working on, told with the solver's
// message: on the desktop the block and its variables; in an unattended run, where
// nobody can open the Residuals window, also each variable's last value and each
// equation's relative residual.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"
#include "core/settings/Settings.h"

namespace qel {

// The error standing, when it is one a failed block or unknown is described with
// (not a cancel, not exhausted memory); 0 otherwise.
int32_t DescribableError();

// Sets the detail of message code for the block of the module that is being solved
// (TModuleRecord.CurrentBlock, its rows BlockFirst..BlockLast).
void DescribeFailedBlock(const TModuleRecord& module, int32_t code);

// Sets the detail of the message that equations stayed outside the tolerance: the
// variables a bound holds ("u is at its upper bound 1"), and in an unattended run each
// such equation of the module with its relative residual.
void DescribeEquationsOutsideTolerance(const TModuleRecord& module, const TStopCriteria& stop, int32_t code);

// Sets the detail of message code for an equation of one unknown that failed: the
// unknown with its last value, and the bound that holds it if one does.
void DescribeFailedUnknown(const TVariableRecord& v, int32_t code);

}  // namespace qel
