/*
 * Builds an app without loading a scene, fills its type registry through the shared registration,
 * and prints descriptions from it.
 */
#include "app/type_listing.h"

#include <cstdio>

#include "app/registration.h"
#include "engine/content/content.h"
#include "engine/content/type_description.h"
#include "engine/core/log.h"

namespace app {

int ListTypes(const std::string& typeName) {
  engine::AppOptions options;
  options.consoleLog = false;  // the listing alone on stdout
  engine::App app(options);
  // Must run before the registry is read, or the app's own types would be missing.
  RegisterAllTypes(app);
  const engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  if (typeName.empty()) {
    std::fputs(engine::DescribeTypes(types).c_str(), stdout);
    return 0;
  }
  // Empty for an unknown name, which ends in status 2 with stdout left blank.
  const std::optional<std::string> text = engine::DescribeType(types, typeName);
  if (!text) {
    // The name is outside text: one reason stays one line.
    std::fprintf(stderr, "prototypes: --list-types: no registered type or enumeration '%s' (see --list-types)\n",
                 engine::EscapeControlCharacters(typeName).c_str());
    return 2;
  }
  std::fputs(text->c_str(), stdout);
  return 0;
}

}  // namespace app
