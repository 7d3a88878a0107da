#pragma once
// TextUIPanel: a UI rectangle where short-lived texts (the points of each
// cashed piece) appear, rise a little and fade out. The texts come from a
// pool of copies of a template, children of the panel.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"
#include "games/connect/text_ui_object_pool.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

class TextUIPanel : public engine::Component {
 public:
  const engine::RectTransform& GetRectTransform() const { return *_rectTransform; }

  // Shows `text` at `position`, in the panel's local space.
  void GenerateParticle(engine::Vector3 position, const std::string& text);

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Handle<engine::Text> _textTemplate;
  std::unique_ptr<TextUIObjectPool> _pool;
  engine::RectTransform* _rectTransform = nullptr;  // the panel's own node, which lives as long as the panel
};
