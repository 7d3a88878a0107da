#pragma once
// One country as the privacy checks see it: its country code and the
// time-zone IDs that belong to it. Records are content, shared by the check
// tools that name them ("SDKUtility/Privacy/CountryData").
#include <string>
#include <vector>

#include "engine/content/asset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class CountryData : public engine::Asset {
 public:
  // Compared exactly, letter case included, with the device's locale country.
  std::string CountryCode;
  // Each compared exactly with the device's default time-zone ID.
  std::vector<std::string> TimeZones;

  static void Register(engine::TypeRegistry& types);
};

}  // namespace Tavrin::SDKManagement::Runtime
