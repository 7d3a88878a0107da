#pragma once
// The ready quads of the enabled sprite renderers, side by side. Collecting a
// frame of resting sprites then reads this one array and the nodes' world
// version cells, rather than every renderer, its object, node, sprite and
// material spread over the heap.
//
// A renderer takes a slot while it is enabled and marks it stale when what
// its quad is built from (sprite, colour, flips, material, sorting order)
// changes. A slot whose node moved (its world version rose) is placed again
// at collection. The node and layer of each slot are read again whenever a
// scene tree changes, since an object's node can be replaced and its layer
// set.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/draw_source.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class SpriteRenderer;
class Texture;
class Transform;

// One renderer's quad in world space and what drawing it takes.
struct SpriteQuad {
  std::array<Vertex, 4> vertices;
  Vector2 lo, hi;                      // the corners in the node's space, flips applied
  Vector3 position;                    // the node's origin, for the sorting depth
  const Material* material = nullptr;  // null: nothing to draw
  const Texture* texture = nullptr;
  int sortingOrder = 0;
  int layer = 0;
  const Transform* node = nullptr;
  const std::uint32_t* nodeVersionCell = nullptr;  // read every frame instead of the node itself
  std::uint32_t nodeVersion = 0;
  bool stale = true;                // the corners, UVs, colour and settings are to be built again
  bool placed = false;              // the positions follow the node at nodeVersion
  SpriteRenderer* owner = nullptr;  // null: a free slot
};

class SpritePool {
 public:
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  // A slot for the renderer, stale until its first collection.
  std::uint32_t Add(SpriteRenderer& owner);
  // Room for `count` more renderers than hold slots now, and for as many freed slots.
  void Reserve(std::size_t count);
  // Frees the renderer's slot; a slot another renderer holds is left alone.
  void Remove(std::uint32_t slot, const SpriteRenderer& owner);
  void MarkStale(std::uint32_t slot, const SpriteRenderer& owner) {
    if (slot < _quads.size() && _quads[slot].owner == &owner) _quads[slot].stale = true;
  }

  // Reads every slot's node and layer again when a scene tree changed since the last call.
  void FollowSceneTrees();
  int Layer(std::uint32_t slot) const { return _quads[slot].layer; }
  // Brings the slot's quad up to date and adds it to the pass. Call
  // FollowSceneTrees first in a frame. Inline, as it runs once per sprite.
  void Collect(std::uint32_t slot, DrawContext& context) {
    SpriteQuad& quad = _quads[slot];
    if (quad.stale) [[unlikely]]
      Build(quad);
    if (!quad.material) return;
    if (!quad.placed || *quad.nodeVersionCell != quad.nodeVersion) [[unlikely]]
      Place(quad);
    context.list.AddQuad(quad.vertices,
                         {quad.material, quad.texture, quad.sortingOrder, context.DepthOf(quad.position)});
  }

 private:
  static void Build(SpriteQuad& quad);
  static void Place(SpriteQuad& quad);

  std::vector<SpriteQuad> _quads;
  std::vector<std::uint32_t> _free;
  std::uint64_t _treeVersion = 0;
};

}  // namespace engine
