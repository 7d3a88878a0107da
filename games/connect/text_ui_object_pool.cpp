/*
 * Fills the pool by copying the template's whole object under the panel's node, throwing if the
 * template is gone.
 */
#include "games/connect/text_ui_object_pool.h"

#include <stdexcept>

#include "engine/core/scene.h"

engine::Text* TextUIObjectPool::CreateInstance() {
  if (!_textTemplate) throw std::logic_error("TextUIObjectPool: the text template is gone");
  return engine::Instantiate(_textTemplate->GetGameObject(), &_transform).GetComponent<engine::Text>();
}
