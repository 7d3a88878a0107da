/*
 * Carries out changes to an object's place and state in the scene tree: swapping its node,
 * attaching components and deriving the active flag from its ancestors. Such changes raise the
 * shared hierarchy version, so results derived from a tree can be seen to be stale. Activation and
 * re-parenting both end in RefreshAndNotify, which recomputes the flags of the whole subtree but
 * tells the scene only when this object's own derived flag has flipped.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : Object(std::move(name)), _scene(&scene), _transform(std::make_unique<Transform>(*this)) {}

// Defined here, where Transform is a complete type, because the unique_ptr must be able to delete
// it.
GameObject::~GameObject() = default;

GameObject& GameObject::GetChildObject(int index) const { return _transform->GetChild(index).GetGameObject(); }

const std::vector<Transform*>& GameObject::ChildNodes() const { return _transform->Children(); }

GameObject& GameObject::ObjectOf(const Transform& node) { return node.GetGameObject(); }

GameObject* GameObject::ParentObject() const {
  const Transform* parent = _transform->Parent();
  return parent ? &parent->GetGameObject() : nullptr;
}

void GameObject::ReplaceNode(std::unique_ptr<Transform> node) {
  // Only right after creation, before children exist: the new node takes the old one's parent.
  NoteHierarchyChange();
  Transform* parent = _transform->_parent;
  // Read before the detach, since the place among the siblings has to survive it: the middle child
  // of three has index 1, and the new node is inserted at 1.
  int index = parent ? _transform->GetSiblingIndex() : -1;
  _transform->DetachFromParent();
  _transform = std::move(node);
  if (parent) {
    _transform->_parent = parent;
    parent->_children.insert(parent->_children.begin() + index, _transform.get());
  }
}

void GameObject::AdoptNode(std::unique_ptr<Transform> node) {
  const Transform& old = *_transform;
  const Vector3 position = old.LocalPosition(), scale = old.LocalScale();
  const Quaternion rotation = old.LocalRotation();
  // Taken out before the swap, because ReplaceNode destroys the old node and its child list with
  // it.
  std::vector<Transform*> children = std::move(_transform->_children);
  _transform->_children.clear();
  ReplaceNode(std::move(node));
  for (Transform* child : children) child->_parent = _transform.get();
  _transform->_children = std::move(children);
  _transform->SetLocalRotation(rotation);
  _transform->SetLocalScale(scale);
  _transform->SetLocalPosition(position);
  // The children's cached world matrices were made under the old node.
  for (Transform* child : _transform->_children) child->Invalidate();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  NoteHierarchyChange();
  // Taken before the move, which leaves `component` null.
  Component& ref = *component;
  _components.push_back(std::move(component));
  _scene->OnComponentAttached(ref);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  NoteHierarchyChange();
  RefreshAndNotify();
}

void GameObject::RefreshAndNotify() {
  bool wasActive = _activeInHierarchy;
  RefreshActiveInHierarchy();
  // Under an inactive parent, SetActive(true) changes only _activeSelf: the derived flag stays
  // false and the scene is not told.
  if (wasActive == _activeInHierarchy) return;
  if (_activeInHierarchy) _scene->OnObjectActivated(*this);
  else _scene->OnObjectDeactivated(*this);
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = _transform->Parent();
  // Reads the parent's derived flag instead of walking up to the root, so a parent must be
  // refreshed before its children, as the recursion below does.
  _activeInHierarchy = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
  for (Transform* child : _transform->Children()) child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  NoteHierarchyChange();
  _scene->SetRoot(*this, _transform->Parent() == nullptr);
  RefreshAndNotify();
}

}  // namespace engine
