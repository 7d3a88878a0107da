#pragma once
// A graphic that shows a whole texture (or a part of it, the UV rectangle)
// stretched over its rectangle, for pictures that are not sprites: a
// rendered view, a downloaded picture.
#include <memory>

#include "engine/core/math/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage&) = default;

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture);

  const Texture* MainTexture() const override { return _texture.get(); }

  static void Register(TypeRegistry& types);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture> _texture;
  // In texture coordinates: (0, 0, 1, 1) is the whole texture.
  Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
