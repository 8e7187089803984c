// The ranges the stored settings must keep. Settings come from files (QEL.DFT, a .DVI
// file, a distributable program) that may be damaged; a value out of range would give
// wrong answers without a word (a huge tolerance stops Newton at once, an angle factor
// of 0 makes every sine 0) or a run that never ends, so such a file is refused.
#pragma once
#include <string>
#include "core/settings/Settings.h"

namespace qel {

// Stop criteria: tolerances above 0 and at most this; iterations and seconds from 1 to
// these limits.
inline constexpr Extended MaxStopTolerance = 0.01L;
inline constexpr int32_t MaxStopIterations = 10000;
inline constexpr int32_t MaxStopSeconds = 86400;  // one day

// Each returns why the record cannot be used, or an empty text when it can.
// Every choice 0 or 1; the angle factor the one of the angle unit chosen.
std::string UnitSettingsFault(const TUnitSettings& s);
std::string StopCriteriaFault(const TStopCriteria& s);
// Whether both tolerances are in range, without the text: every solve asks it, a
// MODULE's at every call.
bool StopTolerancesUsable(const TStopCriteria& s);
// Guess and bounds numbers with lower <= guess <= upper, display kind 0 to 3, digits 0
// to 9, units of at most 30 characters (unitsLength is the stored length byte).
// letter names the record in the text.
std::string VarDefaultsFault(const TVarDefaults& d, uint8_t unitsLength, char letter);
// Steps as fractions of the interval: 0 < smallest <= largest <= 1, 0 < double-below <=
// halve-above, a fixed step of at most 1 (0 or less: none), a check interval of 1 to
// 1000 steps.
std::string IntegrationSettingsFault(const TIntegrationSettings& s);
// Complex mode and the imaginary unit's letter 0 or 1.
std::string PreferencesFault(const TPreferences& p);
// At most 11 ids, each one of the message table.
std::string StartupMessageListFault(const TStartupMessageList& s);

}  // namespace qel
