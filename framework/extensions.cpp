#include "framework/extensions.h"

#include "engine/core/random_source.h"
#include "engine/core/scene.h"

namespace GameSystem {

engine::GameObject& Extensions::Clone(const engine::GameObject& obj) {
  const engine::Transform& source = obj.GetTransform();
  engine::GameObject& copy = engine::Instantiate(obj, source.Parent());
  copy.GetTransform().SetLocalPosition(source.LocalPosition());
  copy.GetTransform().SetLocalScale(source.LocalScale());
  return copy;
}

engine::GameObject& Extensions::GetChild(const engine::GameObject& self, int index) {
  return self.GetTransform().GetChild(index).GetGameObject();
}

void Extensions::SetX(engine::Transform& transform, float x) {
  engine::Vector3 p = transform.Position();
  transform.SetPosition({x, p.y, p.z});
}

void Extensions::SetY(engine::Transform& transform, float y) {
  engine::Vector3 p = transform.Position();
  transform.SetPosition({p.x, y, p.z});
}

int Extensions::GetRandom(int self) { return engine::Random::Range(0, self); }

}  // namespace GameSystem
