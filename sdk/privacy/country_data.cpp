/*
 * Ties a country record's code and time zones to the field names under which content supplies
 * them.
 */
#include "sdk/privacy/country_data.h"

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void CountryData::Register(engine::TypeRegistry& types) {
  types.Asset<CountryData>("CountryData")
      .Field("CountryCode", &CountryData::CountryCode)
      .Field("TimeZones", &CountryData::TimeZones);
}

}  // namespace Tavrin::SDKManagement::Runtime
