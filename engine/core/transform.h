#pragma once
// The node of a game object: local position, rotation and scale under a
// parent, children in order, and conversions between local and world space.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);
  virtual ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *_gameObject; }

  // Local values, relative to the parent. Setting the value a node already
  // has changes nothing, so layouts that place every node every frame leave
  // the world matrices (and what is kept from them) alone.
  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    Invalidate();
  }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) {
    if (q.x == _localRotation.x && q.y == _localRotation.y && q.z == _localRotation.z && q.w == _localRotation.w)
      return;
    _localRotation = q;
    Invalidate();
  }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) {
    if (s == _localScale) return;
    _localScale = s;
    Invalidate();
  }
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  // The world scale, exact without rotated non-uniform parents.
  Vector3 LossyScale() const;
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

  void Translate(Vector3 delta) { SetPosition(Position() + delta); }

  // Cached until this node or one above it changes.
  const Matrix4x4& LocalToWorldMatrix() const { return _worldValid ? _localToWorld : ComputeLocalToWorld(); }
  // Rises whenever the world matrix can have changed (this node's local
  // values, its parent, or any node above). Reading it brings the matrix up
  // to date, so what was derived from the matrix together with a version
  // stays right for as long as the version does: sprites keep their world
  // quads and physics tells game code's moves from its own this way.
  std::uint32_t WorldVersion() const {
    LocalToWorldMatrix();
    return *_worldVersion;
  }
  // Where the world version is kept, for code that checks many nodes every
  // frame: the versions of nodes made one after another sit side by side, so
  // a pass over resting nodes reads a few cache lines rather than one per
  // node. Reading it brings nothing up to date: a value other than the one
  // last seen through WorldVersion() means the node may have moved. The
  // address holds for as long as the node lives.
  const std::uint32_t& WorldVersionCell() const { return *_worldVersion; }
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
  Vector3 TransformVector(Vector3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }

  // Hierarchy. Children keep the order in which they were added unless moved.
  Transform* Parent() const { return _parent; }
  // Re-parents this node; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  // Throws std::out_of_range naming the index when there is no such child.
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->ChildCount() - 1 : 0); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // The direct child with this name, or null.
  Transform* Find(std::string_view name) const;
  Transform& Root();

  // A node of the same kind with the same local values, for a copied object.
  virtual std::unique_ptr<Transform> CopyFor(GameObject& owner) const;

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  const Matrix4x4& ComputeLocalToWorld() const;
  // Marks the cached world matrix of this node and every node below it stale.
  // A node with a fresh cache always has fresh ancestors, so a node that is
  // already stale has a stale subtree and the walk can stop there.
  void Invalidate() {
    if (!_worldValid) return;
    _worldValid = false;
    ++*_worldVersion;
    for (Transform* child : _children) child->Invalidate();
  }

  GameObject* _gameObject;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
  mutable Matrix4x4 _localToWorld;
  mutable bool _worldValid = false;
  // The cached matrix keeps x and y apart from z (the node and all above it
  // turn about z only), so children in the plane take the short product.
  mutable bool _worldInPlane = false;
  std::uint32_t* _worldVersion;  // a cell of a table shared by all nodes
};

}  // namespace engine
