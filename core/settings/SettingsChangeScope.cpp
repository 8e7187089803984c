/*
 * Compares the settings at the end of a write with a snapshot from its start; a shared count of
 * open scopes lets only the outermost one save and report.
 */
#include "core/settings/SettingsChangeScope.h"

#include "core/base/ModelEvents.h"

namespace qel {

namespace {

int32_t openScopes = 0;

}  // namespace

SettingsChangeScope::SettingsChangeScope() : outermost_(openScopes++ == 0) {
    if (!outermost_) return;
    units_ = UnitSettings;
    preferences_ = Preferences;
    stop_ = StopCriteria;
}

SettingsChangeScope::~SettingsChangeScope() {
    // Lowered before the events are raised, so a scope opened by a listener is again an outermost
    // one.
    --openScopes;
    if (!outermost_) return;
    if (!(UnitSettings == units_)) RaiseModelEvent(ModelEvent::UnitSystemChanged);
    int32_t records = 0;
    if (!(Preferences == preferences_)) records |= SettingsRecordPreferences;
    if (!(StopCriteria == stop_)) records |= SettingsRecordStopCriteria;
    if (records != 0) RaiseModelEvent(ModelEvent::PreferencesChanged, records);
}

}  // namespace qel
