// CALL JANAF('Substance', T : Cp, H, S): ideal-gas properties from the JANAF data
// file, in kJ/kmol-K and kJ/kmol whatever the user's unit system.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ExternalArgs.h"

namespace qel {

inline constexpr const char* JanafHelpText = "CALL JANAF('Substance',T:CP,H,S)";

// The procedure form of an external routine. On entry text holds the substance
// name; on return it is empty on success or holds the error text. Mode -1 asks for
// the help text. The data file is the JANAF.DLP of the folder (empty: the current
// folder, which the caller makes the procedure's own).
void RunJanafProcedure(std::string& text, int32_t mode, TExternalArgNode* inputs, TExternalArgNode* outputs,
                       const std::string& folder = {});

}  // namespace qel
