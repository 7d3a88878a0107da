/*
 * Draws a texture directly, without a sprite, as one quad tinted with the graphic's colour.
 */
#include "engine/ui/raw_image.h"

#include "engine/content/type_registry.h"
#include "engine/ui/image_mesh.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (_texture == texture) return;
  _texture = std::move(texture);
  SetMaterialDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  // Simple wants two corners, not a size: a _uvRect at (0.5, 0) sized 0.5 by 1 becomes (0.5, 0, 1,
  // 1).
  image_mesh::Simple(vh, MeshRect(), {_uvRect.XMin(), _uvRect.YMin(), _uvRect.XMax(), _uvRect.YMax()},
                     Color32::From(GetColor()));
}

void RawImage::Register(TypeRegistry& types) {
  types.Component<RawImage>("RawImage")
      .Base<Graphic>()
      .Field("texture", &RawImage::_texture)
      .Field("uvRect", &RawImage::_uvRect);
}

}  // namespace engine
