/*
 * Serves integer preferences from the Stores on the current context, looked up at each call, so
 * one must be provided there first.
 */
#include "engine/storage/preferences.h"

#include "engine/core/context.h"
#include "engine/storage/stores.h"

namespace engine {

namespace {
JsonFileStore& CurrentPreferences() { return Context::Current().Get<Stores>().preferences; }
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
  return CurrentPreferences().GetInteger<int>(key).value_or(defaultValue);
}

// Set queues a write of the whole file, even for an unchanged value.
void Preferences::SetInt(const std::string& key, int value) { CurrentPreferences().Set(key, value); }
bool Preferences::HasKey(const std::string& key) { return CurrentPreferences().Has(key); }

}  // namespace engine
