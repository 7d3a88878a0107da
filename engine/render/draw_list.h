#pragma once
// What one frame draws, filled by renderers and drawn by a backend. The list
// holds passes (one per camera, then the screen overlay); each pass holds
// the geometry submitted to it with its material, main texture, sorting
// order and depth. Finish() sorts every pass (sorting order, then farther
// first, then submission order) and merges neighbours that share material
// and texture into batches. Clear() keeps every buffer's capacity, so a
// steady frame does not allocate, and a frame whose passes hold items of the
// same keys as the last frame's keeps the last frame's order without sorting.
//
// Lit meshes are not copied: a mesh item names the mesh, whose buffers the
// backend keeps on the GPU, and the copy's placement. Opaque mesh items
// that draw one after another may swap places, since the depth test decides
// between them: such a run is grouped by material, texture and mesh, so a
// batch draws many copies of one mesh in one instanced call.
#include <array>
#include <cstring>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace engine {

// A rectangle of the frame in pixels, origin at the lower-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The lighting of a pass: one directional light plus ambient. Lit shaders
// read them as _LightDirection, _LightColor and _AmbientColor.
struct PassLighting {
  Vector3 direction{0, -1, 0};   // the way the light travels, normalised (world)
  Color color = Color::Black();  // times its intensity; black when there is no light
  Color ambient{0.35f, 0.35f, 0.4f, 1};
};

struct PassSettings {
  Matrix4x4 viewProjection;  // from the pass's space (world or screen pixels) to clip space
  PixelRect viewport;
  bool clearColor = false;
  Color clearColorValue;
  bool clearDepth = false;
  PassLighting lighting;
};

struct DrawSettings {
  const Material* material = nullptr;    // required; must outlive the frame's drawing
  const Texture* mainTexture = nullptr;  // in place of the material's "_MainTex" when set
  int sortingOrder = 0;
  float depth = 0;  // distance along the view; within one sorting order farther draws first
};

class Mesh;

// Where a copy of a mesh is drawn: what the GPU reads for each instance
// (attributes 4 to 10 of shaders that take object space).
struct MeshInstance {
  Matrix4x4 toWorld;
  std::array<Vector3, 3> normalToWorld;  // columns of the inverse transpose of toWorld's upper 3x3

  // The placement by `toWorld` (an affine matrix; a singular one turns normals by the identity).
  static MeshInstance Of(const Matrix4x4& toWorld);
};

// One draw call of a mesh batch: copies of one mesh, Instances()[firstInstance] on.
struct MeshDrawCall {
  const Mesh* mesh;
  std::uint32_t firstInstance;
  std::uint32_t instanceCount;
};

struct DrawBatch {
  const Material* material;
  const Texture* mainTexture;
  std::uint32_t firstIndex;  // into Indices()
  std::uint32_t indexCount;
  bool lit = false;  // the indices count in LitVertices() rather than Vertices()
  // A batch of meshes drawn from their own buffers (lit, and no indices of
  // the list): these calls, MeshCalls()[firstMeshCall] on.
  std::uint32_t firstMeshCall = 0;
  std::uint32_t meshCallCount = 0;

  bool DrawsMeshes() const { return meshCallCount > 0; }
};

struct DrawPass {
  PassSettings settings;
  std::uint32_t firstBatch = 0;
  std::uint32_t batchCount = 0;
  std::uint32_t firstItem = 0;
  std::uint32_t itemCount = 0;
};

class DrawList {
 public:
  void Clear();
  void BeginPass(const PassSettings& settings);

  // Adds triangles to the current pass. `indices` count from the first of
  // `vertices`; positions are taken through `toPassSpace` when given.
  void Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const DrawSettings& settings);
  void Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Matrix4x4& toPassSpace,
           const DrawSettings& settings);

  // Adds a quad as two triangles, corners in order around it (the sprite's
  // lower-left, upper-left, upper-right, lower-right).
  // Inline: sprites add one each, so the call would cost as much as the copy.
  void AddQuad(const std::array<Vertex, 4>& corners, const DrawSettings& settings) {
    if (_passes.empty() || !settings.material) [[unlikely]]
      Check(settings);
    const auto base = static_cast<std::uint32_t>(_vertexCount);
    Vertex* vertices = Grow(_vertices, _vertexCount, corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) vertices[i] = corners[i];
    const auto first = static_cast<std::uint32_t>(_indexCount);
    std::uint32_t* out = Grow(_indices, _indexCount, 6);
    out[0] = base;
    out[1] = base + 1;
    out[2] = base + 2;
    out[3] = base + 2;
    out[4] = base + 3;
    out[5] = base;
    Submit(settings, first, 6);
  }

  // Adds lit triangles to the current pass: positions through `toWorld`,
  // normals through its inverse transpose (so scaled nodes shade right).
  // `normals` holds one per vertex.
  void AddLit(std::span<const Vertex> vertices, std::span<const Vector3> normals,
              std::span<const std::uint32_t> indices, const Matrix4x4& toWorld, const DrawSettings& settings);
  // Adds a copy of a mesh with normals, drawn from the mesh's own buffers,
  // for a material whose shader takes object space. The mesh must outlive
  // the frame's drawing.
  void AddMesh(const Mesh& mesh, const MeshInstance& placement, const DrawSettings& settings);

  // Makes room for this many mesh copies on top of what the last frame held
  // besides them, once any frame has held a mesh copy. Culling lets the
  // copies drawn vary from frame to frame; with room for every copy that may
  // show, a frame that sees more than any before it still allocates nothing.
  void ReserveMeshCopies(std::size_t copies);
  // Makes room for this many quads on top of what the last frame held, so a
  // frame that adds that many at once (a game's pieces appearing, a panel
  // drawn for the first time) still allocates nothing.
  void ReserveSpareQuads(std::size_t quads);
  // Makes room for this many vertices and indices more than the list holds
  // now (after Finish: room a later frame may need).
  void ReserveGeometry(std::size_t vertices, std::size_t indices);

  // Sorts and batches every pass; call once after the last Add.
  void Finish();

  const std::vector<DrawPass>& Passes() const { return _passes; }
  const std::vector<DrawBatch>& Batches() const { return _batches; }
  std::span<const Vertex> Vertices() const { return {_vertices.data(), _vertexCount}; }
  std::span<const LitVertex> LitVertices() const { return {_litVertices.data(), _litVertexCount}; }
  // Mesh draw calls of every mesh batch, and the instances they draw, in drawing order (valid after Finish).
  std::span<const MeshDrawCall> MeshCalls() const { return _meshCalls; }
  std::span<const MeshDrawCall> MeshCalls(const DrawBatch& batch) const {
    return MeshCalls().subspan(batch.firstMeshCall, batch.meshCallCount);
  }
  std::span<const MeshInstance> Instances() const { return {_instances.data(), _instanceCount}; }
  // Vertices drawn lit: those of LitVertices() and every drawn copy's mesh vertices (valid after Finish).
  std::size_t LitVertexCount() const;
  // Triangle indices in drawing order (valid after Finish).
  std::span<const std::uint32_t> Indices() const {
    if (_inSubmissionOrder) return {_indices.data(), _indexCount};
    return {_sortedIndices.data(), _sortedIndexCount};
  }
  // Submissions so far, across passes.
  std::size_t ItemCount() const { return _items.size(); }

 private:
  struct Item {
    DrawSettings settings;
    std::uint32_t firstIndex;  // into _indices; into _placements for a mesh
    std::uint32_t indexCount;
    bool lit;
    const Mesh* mesh = nullptr;  // set for a copy of a mesh drawn from its own buffers
  };
  // What an opaque mesh item is grouped by, in the order the fields compare.
  // Ids rather than addresses, so the order does not hang on where the heap put them.
  struct MeshGroup {
    std::uint64_t material, mainTexture, mesh;
    auto operator<=>(const MeshGroup&) const = default;
  };
  // A pass's drawing order: items by key, then submission.
  struct Ordered {
    std::uint64_t key;
    std::uint32_t item;  // into _items, which is submission order
    bool operator<(const Ordered& o) const { return key != o.key ? key < o.key : item < o.item; }
  };
  static std::uint64_t SortKey(int sortingOrder, float depth) {
    // The order's bits flipped in sign so they rise with it; the depth's bits
    // made to rise with the float, then inverted, so farther comes first.
    const std::uint64_t order = static_cast<std::uint32_t>(sortingOrder) ^ 0x80000000u;
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);  // std::bit_cast, which the web build's standard library lacks
    const std::uint32_t rising = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return order << 32 | static_cast<std::uint32_t>(~rising);
  }
  void Check(const DrawSettings& settings) const;
  std::uint32_t AppendIndices(std::span<const std::uint32_t> indices, std::uint32_t base);
  void Submit(const DrawSettings& settings, std::uint32_t firstIndex, std::uint32_t count, bool lit = false,
              const Mesh* mesh = nullptr) {
    _items.push_back({settings, firstIndex, count, lit, mesh});
    _keys.push_back(SortKey(settings.sortingOrder, settings.depth));
    _passes.back().itemCount += 1;
  }
  // Whether every pass holds as many items, with the same keys, as when the order was last sorted.
  bool SameKeysAsSorted() const;
  void SortPasses();
  // Groups each run of opaque mesh items in a pass's drawing order; whether any moved.
  bool GroupOpaqueMeshRuns(std::uint32_t firstItem, std::uint32_t itemCount);
  bool IsOpaqueMesh(const Item& item) const;
  MeshGroup GroupOf(const Item& item) const { return _meshGroups[item.firstIndex]; }
  // Appends a mesh item's instance in drawing order, to the last batch when it draws the same.
  void AddMeshToBatches(const Item& item, std::uint32_t firstBatchOfPass);

  std::vector<DrawPass> _passes;
  std::vector<Item> _items;
  std::vector<std::uint64_t> _keys;  // one per item
  std::vector<DrawBatch> _batches;
  // These buffers only grow: the counts say how much of them this frame uses,
  // so appending writes in place without clearing or shuffling memory first.
  template <class T>
  static T* Grow(std::vector<T>& buffer, std::size_t& count, std::size_t more) {
    const std::size_t first = count;
    count += more;
    if (buffer.size() < count) [[unlikely]]
      GrowTo(buffer, count);
    return buffer.data() + first;
  }
  template <class T>
  [[gnu::noinline]] static void GrowTo(std::vector<T>& buffer, std::size_t size) {
    // With room to spare: a frame that draws a little more than the one before (a score that gains a digit) fits.
    buffer.resize(size + size / 4);
  }
  std::vector<Vertex> _vertices;
  std::size_t _vertexCount = 0;
  std::vector<LitVertex> _litVertices;
  std::size_t _litVertexCount = 0;
  std::vector<std::uint32_t> _indices;
  std::size_t _indexCount = 0;
  std::vector<std::uint32_t> _sortedIndices;
  std::size_t _sortedIndexCount = 0;
  std::vector<MeshInstance> _placements;  // of mesh items, in submission order
  std::size_t _placementCount = 0;
  std::vector<MeshGroup> _meshGroups;     // of mesh items, in submission order
  std::vector<MeshInstance> _instances;   // in drawing order
  std::size_t _instanceCount = 0;
  std::vector<MeshDrawCall> _meshCalls;
  std::size_t _itemsBesideMeshes = 0;  // of the last finished frame
  bool _heldMeshes = false;            // whether any frame added a mesh copy
  // What the last frame held, for ReserveSpareQuads.
  std::size_t _lastItemCount = 0;
  std::size_t _lastVertexCount = 0;
  std::size_t _lastIndexCount = 0;

  // The drawing order as last sorted: items of each pass in order, and what it was sorted from.
  std::vector<std::uint32_t> _drawOrder;
  std::vector<std::uint64_t> _sortedKeys;
  std::vector<std::uint32_t> _sortedPassItems;  // item count of each pass
  std::vector<MeshGroup> _sortedMeshGroups;
  // Every pass draws in submission order (2D scenes mostly do), so the
  // indices are drawn as appended and need no sorted copy.
  bool _inSubmissionOrder = false;
  std::vector<Ordered> _sortScratch;
};

}  // namespace engine
