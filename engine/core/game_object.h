#pragma once
// A game object: name, tag, physics layer, active flag, a node (Transform or
// a subclass such as the UI's RectTransform), components and, through the
// node, children. Objects are owned by their scene.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& GetScene() const { return *_scene; }
  Transform& GetTransform() const { return *_transform; }
  template <class NodeT>
  NodeT* GetNode() const {
    return dynamic_cast<NodeT*>(_transform.get());
  }
  // The node as a `NodeT`: a node of another kind is swapped for one (a plain
  // object given a UI part gets its RectTransform this way), keeping the
  // parent, the place among siblings, the local position, rotation and scale,
  // and the children. A reference to the old node dies with it, so call this
  // before anything holds on to the node.
  template <class NodeT>
  NodeT& RequireNode() {
    if (auto* node = GetNode<NodeT>()) return *node;
    auto owned = std::make_unique<NodeT>(*this);
    NodeT& node = *owned;
    AdoptNode(std::move(owned));
    return node;
  }

  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    NoteHierarchyChange();
  }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Rises with every change to what any scene tree holds: an object
  // re-parented, reordered, activated, deactivated or destroyed, given a new
  // node or layer, a component added, removed, enabled or disabled. What is
  // derived from a tree (a canvas's list of touch targets, the layer each
  // sprite is drawn on) stays right while it holds still.
  static std::uint64_t HierarchyVersion() { return s_hierarchyVersion; }
  static void NoteHierarchyChange() { ++s_hierarchyVersion; }
  // The child's game object; throws std::out_of_range when there is none.
  GameObject& GetChildObject(int index) const;

 private:
  friend class Scene;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> component);
  void OnParentChanged();
  void RefreshActiveInHierarchy();
  // Refreshes the active-in-hierarchy flags and wakes or disables what changed.
  void RefreshAndNotify();
  void ReplaceNode(std::unique_ptr<Transform> node);
  // ReplaceNode for a node already in use: the local values and the children move over.
  void AdoptNode(std::unique_ptr<Transform> node);
  // What the walks of the hierarchy (GetComponentInChildren and the like)
  // need of the node, out of line so that this header needs only a
  // declaration of Transform.
  const std::vector<Transform*>& ChildNodes() const;
  static GameObject& ObjectOf(const Transform& node);
  GameObject* ParentObject() const;

  static inline std::uint64_t s_hierarchyVersion = 0;

  Scene* _scene;
  std::unique_ptr<Transform> _transform;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  if constexpr (std::is_copy_constructible_v<T>) {
    owned->_clone = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  AttachComponent(std::move(owned));
  return ref;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : ChildNodes())
    if (auto* t = ObjectOf(*child).GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents(out);
  for (Transform* child : ChildNodes()) ObjectOf(*child).GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->ParentObject())
    if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace engine
