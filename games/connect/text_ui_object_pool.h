#pragma once
// TextUIObjectPool: the floating texts of a TextUIPanel, kept for reuse.
// New instances are copies of the template under the panel's node.
#include "engine/core/handle.h"
#include "engine/reactive/object_pool.h"
#include "engine/ui/text.h"

namespace engine {
class Transform;
}  // namespace engine

class TextUIObjectPool : public engine::ObjectPool<engine::Text> {
 public:
  TextUIObjectPool(engine::Handle<engine::Text> textTemplate, engine::Transform& transform)
      : _textTemplate(std::move(textTemplate)), _transform(transform) {}

 protected:
  engine::Text* CreateInstance() override;

 private:
  engine::Handle<engine::Text> _textTemplate;
  engine::Transform& _transform;
};
