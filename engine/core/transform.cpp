#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

const Matrix4x4& Transform::ComputeLocalToWorld() const {
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
  _worldValid = true;
  return _localToWorld;
}

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * q).Normalized() : q);
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this)
      throw std::invalid_argument("SetParent: '" + _gameObject->Name() + "' cannot become its own descendant");
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  _gameObject->OnParentChanged();
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range("GetChild: '" + _gameObject->Name() + "' has no child " + std::to_string(index) +
                            " (it has " + std::to_string(ChildCount()) + ")");
  return *_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return _gameObject->GetScene().RootIndexOf(*_gameObject);
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  GameObject::NoteHierarchyChange();
  if (!_parent) {
    _gameObject->GetScene().MoveRoot(*_gameObject, index);
    return;
  }
  auto& s = _parent->_children;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : _children)
    if (child->_gameObject->Name() == name) return child;
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

std::unique_ptr<Transform> Transform::CopyFor(GameObject& owner) const {
  auto copy = std::make_unique<Transform>(owner);
  copy->_localPosition = _localPosition;
  copy->_localRotation = _localRotation;
  copy->_localScale = _localScale;
  return copy;
}

}  // namespace engine
