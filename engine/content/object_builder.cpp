/*
 * Builds game objects depth first from JSON entries. Build settles the name, has Create make the
 * object or instantiate a prefab, then applies tag, layer and active, the node fields, the
 * components and the children, in that order. ReadChildren calls Build again one level deeper. The
 * shared ReadContext carries the location for errors: an object path set for each entry and field
 * segments opened around the value being read.
 */
#include "engine/content/object_builder.h"

#include <algorithm>
#include <array>

#include "engine/content/content_error.h"
#include "engine/content/field_codec.h"
#include "engine/content/prefab.h"
#include "engine/content/type_registry.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 8> kObjectKeys{"name", "tag",        "layer",    "active",
                                                      "node", "components", "children", "prefab"};
constexpr int kLayerCount = 32;

using detail::DescribeJson;

}  // namespace

GameObject& ObjectBuilder::Build(const nlohmann::json& entry, Transform* parent, const std::string& parentPath,
                                 const std::string& listField, int depth) {
  std::string name = "GameObject";
  bool hasName = false;
  {
    // The entry has no path of its own yet, so its first errors are placed on the parent: a bad
    // name in the first child of "Panel" is reported at object "Panel", field "children[0].name".
    _ctx.SetObjectPath(parentPath);
    ReadContext::Scope scope(_ctx, listField);
    // Checked before anything is created. The limit itself is accepted: depth 64 builds, 65 fails.
    if (depth > kMaxDepth) _ctx.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!entry.is_object()) _ctx.Fail("expected an object, got " + DescribeJson(entry));
    if (auto it = entry.find("name"); it != entry.end()) {
      ReadContext::Scope nameScope(_ctx, ".name");
      FieldCodec<std::string>::Read(*it, name, _ctx);
      // ReadContext::FindObject splits paths at '/' and refuses empty segments, so an object with
      // such a name could not be referred to.
      if (name.empty() || name.find('/') != std::string::npos)
        _ctx.Fail("an object name is not empty and holds no '/', got \"" + name + "\"");
      hasName = true;
    }
  }
  // Provisional path for errors inside Create. An entry without a name goes by its list position,
  // such as "Panel/children[0]".
  _ctx.SetObjectPath(parentPath.empty() ? (hasName ? name : listField)
                                        : parentPath + "/" + (hasName ? name : listField));
  GameObject& object = Create(entry, parent, name, hasName);
  // The name is read back from the object because Create sets none on a prefab instance whose
  // entry leaves it out.
  std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
  _ctx.SetObjectPath(path);
  // Object references are looked up from the top objects down; children are reached through their
  // parents' transforms.
  if (!parent) _ctx.AddTopObject(object);

  // A misspelt key fails here instead of being silently ignored.
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
      ReadContext::Scope scope(_ctx, it.key());
      _ctx.Fail("unknown key '" + it.key() +
                "' (an object has name, tag, layer, active, node, components, children, prefab)");
    }
  if (auto it = entry.find("tag"); it != entry.end()) {
    ReadContext::Scope scope(_ctx, "tag");
    std::string tag;
    FieldCodec<std::string>::Read(*it, tag, _ctx);
    object.SetTag(std::move(tag));
  }
  if (auto it = entry.find("layer"); it != entry.end()) {
    ReadContext::Scope scope(_ctx, "layer");
    object.SetLayer(static_cast<int>(detail::ReadSigned(*it, _ctx, 0, kLayerCount - 1)));
  }
  if (auto it = entry.find("active"); it != entry.end()) {
    ReadContext::Scope scope(_ctx, "active");
    bool active = true;
    FieldCodec<bool>::Read(*it, active, _ctx);
    object.SetActive(active);
  }
  bool isInstance = entry.contains("prefab");
  ReadNode(entry, object, isInstance);
  if (auto it = entry.find("components"); it != entry.end()) ReadComponents(*it, object, isInstance);
  // Children come last because each nested Build moves the context's object path and does not put
  // it back; reading anything of this object afterwards would report errors under a descendant's
  // path.
  if (auto it = entry.find("children"); it != entry.end()) ReadChildren(*it, object, path, depth);
  return object;
}

GameObject& ObjectBuilder::Create(const nlohmann::json& entry, Transform* parent, const std::string& name,
                                  bool hasName) {
  if (auto it = entry.find("prefab"); it != entry.end()) {
    ReadContext::Scope scope(_ctx, "prefab");
    std::string path;
    FieldCodec<std::string>::Read(*it, path, _ctx);
    GameObject& object = _scene.Instantiate(detail::LoadPrefabRoot(_ctx, path), parent);
    if (hasName) object.SetName(name);
    return object;
  }
  std::string kind = "Transform";
  // The kind is needed before the object exists, as the type creates both together. A "node" that
  // is not an object is passed over here and refused by ReadNode.
  if (auto node = entry.find("node"); node != entry.end() && node->is_object())
    if (auto it = node->find("kind"); it != node->end()) {
      ReadContext::Scope scope(_ctx, "node.kind");
      FieldCodec<std::string>::Read(*it, kind, _ctx);
    }
  const TypeInfo* type = _ctx.Types().Find(kind);
  if (!type || type->Kind() != TypeKind::Node || !type->CanCreate()) {
    ReadContext::Scope scope(_ctx, "node.kind");
    _ctx.Fail("unknown node kind '" + kind + "'");
  }
  return type->CreateObject(_scene, name, parent);
}

void ObjectBuilder::ReadNode(const nlohmann::json& entry, GameObject& object, bool isInstance) {
  auto it = entry.find("node");
  if (it == entry.end()) return;
  ReadContext::Scope scope(_ctx, "node");
  if (!it->is_object()) _ctx.Fail("expected an object of node fields, got " + DescribeJson(*it));
  Transform& node = object.GetTransform();
  // The type is taken from the node the object really has, since an instance's node comes from its
  // prefab and not from this entry.
  const TypeInfo* type = _ctx.Types().Find(typeid(node));
  if (!type) _ctx.Fail("node kind " + DemangledTypeName(typeid(node)) + " is not registered");
  // Repeating the prefab's own kind is allowed; a different one fails because the node already
  // exists. For other objects Create has already used the kind.
  if (auto kind = it->find("kind"); isInstance && kind != it->end() && *kind != type->Name())
    _ctx.Fail("a prefab instance keeps its prefab's node kind '" + type->Name() + "'");
  type->ReadFields(*it, &node, _ctx);
}

void ObjectBuilder::ReadComponents(const nlohmann::json& list, GameObject& object, bool isInstance) {
  {
    ReadContext::Scope scope(_ctx, "components");
    if (!list.is_array()) _ctx.Fail("expected an array of components, got " + DescribeJson(list));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const TypeInfo* type = nullptr;
    {
      // Errors go by list index until the type is known, as in "components[0].type"; after that
      // they go by type name, as in "Image.enabled".
      ReadContext::Scope scope(_ctx, "components[" + std::to_string(i) + "]");
      if (!entry.is_object()) _ctx.Fail("expected an object, got " + DescribeJson(entry));
      ReadContext::Scope typeScope(_ctx, ".type");
      auto it = entry.find("type");
      if (it == entry.end()) _ctx.Fail("missing: a component names its type");
      std::string name;
      FieldCodec<std::string>::Read(*it, name, _ctx);
      type = _ctx.Types().Find(name);
      if (!type || type->Kind() != TypeKind::Component) _ctx.Fail("unknown component type '" + name + "'");
      if (!type->CanCreate()) _ctx.Fail(name + " is abstract: name one of its derived types");
    }
    Component* component = nullptr;
    // On an instance the first component of exactly this type is reused; a derived type does not
    // match. Two entries naming the same type therefore both write to that one component, while on
    // a plain object each entry adds its own.
    if (isInstance)
      for (const auto& owned : object.Components()) {
        Component& existing = *owned;
        if (std::type_index(typeid(existing)) == type->Type()) {
          component = &existing;
          break;
        }
      }
    if (!component) component = &type->AddTo(object);
    ReadContext::Scope scope(_ctx, type->Name());
    type->ReadFields(entry, component, _ctx);
    // Without the key the component's state is left alone, so an instance keeps what its prefab
    // set.
    if (auto it = entry.find("enabled"); it != entry.end()) {
      ReadContext::Scope enabledScope(_ctx, ".enabled");
      bool enabled = true;
      FieldCodec<bool>::Read(*it, enabled, _ctx);
      component->SetEnabled(enabled);
    }
  }
}

void ObjectBuilder::ReadChildren(const nlohmann::json& list, GameObject& object, const std::string& path, int depth) {
  {
    ReadContext::Scope scope(_ctx, "children");
    if (!list.is_array()) _ctx.Fail("expected an array of objects, got " + DescribeJson(list));
  }
  // The "children" scope is closed by now because Build opens one with the full list field; still
  // open, it would give "childrenchildren[0]".
  for (std::size_t i = 0; i < list.size(); ++i)
    Build(list[i], &object.GetTransform(), path, "children[" + std::to_string(i) + "]", depth + 1);
}

}  // namespace engine
