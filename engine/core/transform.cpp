#include "engine/core/transform.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// Most nodes turn about z only (the 2D scenes, the UI): their matrices keep
// x and y apart from z. For them the products below drop terms that are zero
// and keep the order of the rest, so they give the values of the general
// Matrix4x4::TRS and operator* (a zero may keep another sign) with a
// fraction of the work.
bool InPlane(const Matrix4x4& m) { return m.m[2] == 0 && m.m[6] == 0 && m.m[8] == 0 && m.m[9] == 0; }

// The turned and scaled x and y columns of a node that turns about z only,
// as TRS's quaternion products give them.
struct PlaneColumns {
  float xx, xy, yx, yy;
};
PlaneColumns TurnInPlane(Quaternion r, Vector3 s) {
  const float tx = (r.z * s.x) * 2.0f;
  const float ty = -(r.z * s.y) * 2.0f;
  return {s.x - r.z * tx, tx * r.w, ty * r.w, s.y + r.z * ty};
}

// parent * local for two node matrices, whose last rows are always 0 0 0 1:
// those rows' terms are zero or one and are left out.
void MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& out) {
  for (int c = 0; c < 4; ++c) {
    const float b0 = b.m[c * 4], b1 = b.m[c * 4 + 1], b2 = b.m[c * 4 + 2];
    for (int row = 0; row < 3; ++row) {
      float s = a.m[row] * b0 + a.m[4 + row] * b1 + a.m[8 + row] * b2;
      if (c == 3) s += a.m[12 + row];
      out.m[c * 4 + row] = s;
    }
    out.m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
  }
}

// The general case, out of line so that the registers it needs do not weigh
// on the common path in the plane.
[[gnu::noinline]] bool ComputeGeneral(const Matrix4x4* parent, Vector3 t, Quaternion r, Vector3 s, Matrix4x4& out) {
  if (parent) MultiplyAffine(*parent, Matrix4x4::TRS(t, r, s), out);
  else out = Matrix4x4::TRS(t, r, s);
  return InPlane(out);
}

// The world versions of every node, in pages that never move, so a cell's
// address holds for its node's life. A freed cell counts on when another
// node takes it, so what was seen of the old node never matches the new one
// (which may sit at the old one's address too). Nodes are made and
// destroyed on the main thread only. The table is never destroyed, so nodes
// that outlive static destruction still give their cells back safely.
class VersionCells {
 public:
  std::uint32_t* Take() {
    if (!_free.empty()) {
      std::uint32_t* cell = _free.back();
      _free.pop_back();
      ++*cell;
      return cell;
    }
    if (_pages.empty() || _usedInLastPage == kPageCells) {
      _pages.push_back(std::make_unique<std::uint32_t[]>(kPageCells));
      _usedInLastPage = 0;
      // Room to take back every cell there is, so destroying nodes never allocates.
      _free.reserve(_pages.size() * kPageCells);
    }
    return &_pages.back()[_usedInLastPage++];
  }
  void Give(std::uint32_t* cell) { _free.push_back(cell); }

  static VersionCells& Get() {
    static VersionCells* cells = new VersionCells;
    return *cells;
  }

 private:
  static constexpr std::size_t kPageCells = 4096;
  std::vector<std::unique_ptr<std::uint32_t[]>> _pages;
  std::size_t _usedInLastPage = 0;
  std::vector<std::uint32_t*> _free;
};

}  // namespace

Transform::Transform(GameObject& owner) : _gameObject(&owner), _worldVersion(VersionCells::Get().Take()) {}

Transform::~Transform() { VersionCells::Get().Give(_worldVersion); }

const Matrix4x4& Transform::ComputeLocalToWorld() const {
  const Matrix4x4* parent = _parent ? &_parent->LocalToWorldMatrix() : nullptr;
  const Quaternion r = _localRotation;
  if (r.x != 0 || r.y != 0 || (parent && !_parent->_worldInPlane)) {
    _worldInPlane = ComputeGeneral(parent, _localPosition, r, _localScale, _localToWorld);
    _worldValid = true;
    return _localToWorld;
  }
  const Vector3 t = _localPosition, s = _localScale;
  const PlaneColumns l = TurnInPlane(r, s);
  float xx = l.xx, xy = l.xy, yx = l.yx, yy = l.yy, zz = s.z, px = t.x, py = t.y, pz = t.z;
  if (parent) {
    // Read into locals first: the matrix written below could otherwise be the parent's for all the compiler knows.
    const float* p = parent->m;
    const float p0 = p[0], p1 = p[1], p4 = p[4], p5 = p[5], p10 = p[10], p12 = p[12], p13 = p[13], p14 = p[14];
    xx = p0 * l.xx + p4 * l.xy;
    xy = p1 * l.xx + p5 * l.xy;
    yx = p0 * l.yx + p4 * l.yy;
    yy = p1 * l.yx + p5 * l.yy;
    zz = p10 * s.z;
    px = (p0 * t.x + p4 * t.y) + p12;
    py = (p1 * t.x + p5 * t.y) + p13;
    pz = p10 * t.z + p14;
  }
  _localToWorld = Matrix4x4{{xx, xy, 0, 0, yx, yy, 0, 0, 0, 0, zz, 0, px, py, pz, 1}};
  _worldInPlane = true;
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
