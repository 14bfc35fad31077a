// The translation switches as the settings store holds them, read in one
// place for every face (the window, lirno-convert, the input method).
#pragma once

#include "translation/options.h"

namespace lirno {

class SettingsStore;

// Returns the stored switches; a value that is not set or cannot be read is
// left empty, so that OptionsFromStored gives its default.
StoredSwitches ReadStoredSwitches(const SettingsStore& store);

}  // namespace lirno
