// Tells the listeners above the model core when the unit system, the preferences or
// the stop criteria change. Every path that writes them (the $UNITS, $WARN, $ARRAY and
// $COMPLEX directives, the UNITS and STOPCRIT macro lines, QEL.DFT, a document read, a
// new model) holds one of these scopes while it writes; at the end of the outermost
// scope UnitSystemChanged and PreferencesChanged are raised for what differs from the
// start, once, so that a reset in between that is undone again raises nothing.
#pragma once
#include "core/settings/Settings.h"

namespace qel {

class SettingsChangeScope {
public:
    SettingsChangeScope();
    ~SettingsChangeScope();
    SettingsChangeScope(const SettingsChangeScope&) = delete;
    SettingsChangeScope& operator=(const SettingsChangeScope&) = delete;

private:
    bool outermost_ = false;
    TUnitSettings units_;
    TPreferences preferences_;
    TStopCriteria stop_;
};

}  // namespace qel
