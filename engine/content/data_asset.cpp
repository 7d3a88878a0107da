/*
 * Builds one data asset from a parsed file. The type name is checked first, then the object is
 * created and its fields are read; the asset's own check runs last, so that it can judge the
 * values read.
 */
#include "engine/content/data_asset.h"

#include "engine/content/type_registry.h"

namespace engine {

std::shared_ptr<Asset> LoadTypedAsset(ReadContext& file) {
  nlohmann::json value = file.ParseFile();
  const TypeInfo* type = nullptr;
  {
    ReadContext::Scope scope(file, "type");
    if (!value.is_object()) file.Fail("expected an object with a \"type\", got " + detail::DescribeJson(value));
    auto it = value.find("type");
    if (it == value.end()) file.Fail("missing: a data asset names its type");
    if (!it->is_string()) file.Fail("expected a type name, got " + detail::DescribeJson(*it));
    const std::string& name = it->get_ref<const std::string&>();
    type = file.Types().Find(name);
    // Being registered is not enough: the name of a component or a struct is refused here too.
    if (!type || type->Kind() != TypeKind::Asset) file.Fail("unknown asset type '" + name + "'");
    if (!type->CanCreate()) file.Fail(name + " is abstract: name one of its derived types");
  }
  file.SetObjectPath(type->Name());
  std::shared_ptr<Asset> asset = type->CreateAsset();
  type->ReadFields(value, asset.get(), file);
  asset->CheckLoaded(file);
  return asset;
}

}  // namespace engine
