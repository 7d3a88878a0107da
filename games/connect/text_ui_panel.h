#pragma once
// TextUIPanel: a UI rectangle where short-lived texts (the points of each
// cashed piece) appear, rise a little and fade out. The texts come from a
// pool of copies of a template, children of the panel. The panel fills its
// pool to a working size as the scene loads, each text laid out once with
// every character points are written in, so the first chain cashed in finds
// its texts made and its glyphs in the atlas instead of making them in the
// middle of play.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/color.h"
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

  // How many texts the pool holds from the start: more than a long chain shows at once.
  static constexpr int kWorkingSize = 16;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::Text> _textTemplate;
  std::unique_ptr<TextUIObjectPool> _pool;
  engine::RectTransform* _rectTransform = nullptr;  // the panel's own node, which lives as long as the panel
  // The texts rented at the start, shown see-through until one frame has laid them out.
  std::vector<engine::Handle<engine::Text>> _warming;
  int _warmFrames = 0;
  engine::Color _shownColor = engine::Color::White();
};
