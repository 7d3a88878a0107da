#pragma once
// The privacy settings asset, resources/Settings/PrivacySettings.asset.json:
// the address of the maker's privacy-policy page that the consent dialogs
// open. Read from the resources on each use, so content decides it alone.
#include <string>

#include "engine/content/asset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class PrivacySettings : public engine::Asset {
 public:
  static constexpr const char* kResourcePath = "Settings/PrivacySettings";

  // Only an http or https address is ever opened.
  std::string PrivacyPolicyUrl;

  // The settings asset; std::out_of_range naming the path when it is missing.
  static const PrivacySettings& Get();
  static void Register(engine::TypeRegistry& types);
};

}  // namespace Tavrin::SDKManagement::Runtime
