/*
 * Loads a prefab file by building its single object into a scene the Prefab owns, then resolving
 * the references between the objects built.
 */
#include "engine/content/prefab.h"

#include "engine/content/field_codec.h"
#include "engine/content/object_builder.h"

namespace engine {

Prefab::Prefab(const std::string& file) : _scene(std::make_unique<Scene>(file, -1)) {}

std::shared_ptr<Prefab> Prefab::Load(ReadContext& file) {
  nlohmann::json value = file.ParseFile();
  {
    ReadContext::Scope scope(file, "object");
    if (!value.is_object() || value.size() != 1 || !value.contains("object"))
      file.Fail("a prefab file is {\"object\": {...}}, got " + detail::DescribeJson(value));
  }
  std::shared_ptr<Prefab> prefab(new Prefab(file.File()));
  file.AllowObjectReferences();
  ObjectBuilder builder(file, *prefab->_scene);
  prefab->_root = &builder.Build(value["object"], nullptr, {}, "object", 0);
  // Runs after the whole tree is built, since a reference may name an object that comes later.
  file.ResolveReferences();
  return prefab;
}

}  // namespace engine
