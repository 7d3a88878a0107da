#pragma once
// Data assets: designer-authored records in "<name>.asset.json" files (found
// by folder through Resources, or named by fields as {"asset": "path"}).
// A file names its "type", a type registered with TypeRegistry::Asset that
// derives from engine::Asset, and sets its fields:
//
//   {"type": "CountryData", "CountryCode": "DE", "TimeZones": ["Europe/Berlin"]}
//
// Fields may refer to other assets (prefabs included) but not to scene objects.
// After the fields, the asset's CheckLoaded may still refuse the file.
#include <memory>

#include "engine/content/asset.h"
#include "engine/content/read_context.h"

namespace engine {

// The loader of ".asset.json" files; any kind whose files have this form may use it.
std::shared_ptr<Asset> LoadTypedAsset(ReadContext& file);

}  // namespace engine
