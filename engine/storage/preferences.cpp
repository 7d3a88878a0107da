#include "engine/storage/preferences.h"

#include "engine/core/app.h"

namespace engine {

int Preferences::GetInt(const std::string& key, int defaultValue) {
  return App::Current().GetPreferences().GetInteger<int>(key).value_or(defaultValue);
}

void Preferences::SetInt(const std::string& key, int value) { App::Current().GetPreferences().Set(key, value); }
bool Preferences::HasKey(const std::string& key) { return App::Current().GetPreferences().Has(key); }

}  // namespace engine
