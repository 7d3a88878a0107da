/*
 * Collects one frame's geometry into shared buffers, puts each pass's items in drawing order and
 * merges neighbours into batches. A frame runs Clear, then BeginPass and the adding methods, then
 * Finish; each add checks its settings, writes its data and records an item with a sort key on the
 * newest pass. Plain and lit vertices have separate buffers but share one index buffer, while mesh
 * copies store only a placement and a group. Finish sorts when the keys, mesh groups or pass sizes
 * differ from those last sorted, then walks the order to build batches, mesh calls and instances.
 * The Reserve methods enlarge the buffers ahead of need, partly from counts that Clear and Finish
 * keep.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

void DrawList::Clear() {
  // Saved before the counts are zeroed below, because ReserveSpareQuads sizes its room from them.
  _lastItemCount = _items.size();
  _lastVertexCount = _vertexCount;
  _lastIndexCount = _indexCount;
  _passes.clear();
  _items.clear();
  _keys.clear();
  _batches.clear();
  // Only the count goes back to zero; the elements stay in the vector, so Grow can hand out places
  // already built. _drawOrder and the _sorted vectors are left alone too, for the next Finish to
  // compare with.
  _vertexCount = 0;
  _litVertexCount = 0;
  _indexCount = 0;
  _sortedIndexCount = 0;
  _placementCount = 0;
  _meshGroups.clear();
  _instanceCount = 0;
  _meshCalls.clear();
}

// Columns lie four floats apart in m, so every fourth element is skipped. For a scale of (2, 1,
// 1), b x c is (1, 0, 0) and the determinant 2, which gives a first normal column of (0.5, 0, 0)
// and leaves the other two at unit length.
MeshInstance MeshInstance::Of(const Matrix4x4& toWorld) {
  // The inverse transpose of a 3x3 with columns a, b, c has the columns
  // b x c, c x a and a x b over its determinant; the sign of the
  // determinant matters, a mirrored node turns its normals round.
  const Vector3 a{toWorld.m[0], toWorld.m[1], toWorld.m[2]};
  const Vector3 b{toWorld.m[4], toWorld.m[5], toWorld.m[6]};
  const Vector3 c{toWorld.m[8], toWorld.m[9], toWorld.m[10]};
  const Vector3 bc = Vector3::Cross(b, c);
  const float det = Vector3::Dot(a, bc);
  // Tested before the division: a node flattened to zero on one axis has no inverse.
  if (det == 0) return {toWorld, {Vector3::Right(), Vector3::Up(), Vector3::Forward()}};
  const float inv = 1 / det;
  return {toWorld, {bc * inv, Vector3::Cross(c, a) * inv, Vector3::Cross(a, b) * inv}};
}

void DrawList::BeginPass(const PassSettings& settings) {
  DrawPass& pass = _passes.emplace_back();
  pass.settings = settings;
  // Submit raises itemCount on the newest pass only, so a pass's items are one unbroken range
  // starting here.
  pass.firstItem = static_cast<std::uint32_t>(_items.size());
}

// Shifts indices that count from the caller's first vertex to count from the start of the shared
// buffer: with 4 vertices already held, 0, 1, 2 become 4, 5, 6. Returns where the run begins in
// _indices.
std::uint32_t DrawList::AppendIndices(std::span<const std::uint32_t> indices, std::uint32_t base) {
  const auto first = static_cast<std::uint32_t>(_indexCount);
  std::uint32_t* out = Grow(_indices, _indexCount, indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) out[i] = base + indices[i];
  return first;
}

// Called before anything is written, so a throw leaves the list as it was. Submit relies on a pass
// being there, and sorting reads mesh items' materials.
void DrawList::Check(const DrawSettings& settings) const {
  if (_passes.empty()) throw std::logic_error("DrawList::Add before any BeginPass");
  if (!settings.material) throw std::invalid_argument("DrawList::Add without a material");
}

void DrawList::Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   const DrawSettings& settings) {
  Check(settings);
  // Leaves before the vertices are copied, so geometry without triangles adds neither vertices nor
  // an item.
  if (indices.empty()) return;
  // Must be read before Grow, which moves the count past the new vertices.
  const auto base = static_cast<std::uint32_t>(_vertexCount);
  std::copy(vertices.begin(), vertices.end(), Grow(_vertices, _vertexCount, vertices.size()));
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()));
}

void DrawList::Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   const Matrix4x4& toPassSpace, const DrawSettings& settings) {
  Check(settings);
  if (indices.empty()) return;
  const auto base = static_cast<std::uint32_t>(_vertexCount);
  Vertex* out = Grow(_vertices, _vertexCount, vertices.size());
  for (const Vertex& v : vertices) {
    *out = v;
    out->position = toPassSpace.MultiplyPoint(v.position);
    ++out;
  }
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()));
}

void DrawList::AddLit(std::span<const Vertex> vertices, std::span<const Vector3> normals,
                      std::span<const std::uint32_t> indices, const Matrix4x4& toWorld, const DrawSettings& settings) {
  Check(settings);
  // Comes before the test for empty indices, so a mismatch throws even when there is nothing to
  // draw.
  if (normals.size() != vertices.size())
    throw std::invalid_argument("DrawList::AddLit with " + std::to_string(normals.size()) + " normals for " +
                                std::to_string(vertices.size()) + " vertices");
  if (indices.empty()) return;
  const auto [nx, ny, nz] = MeshInstance::Of(toWorld).normalToWorld;
  // Counts in _litVertices, although the indices go to the same _indices as unlit ones; the item's
  // lit flag tells the two apart.
  const auto base = static_cast<std::uint32_t>(_litVertexCount);
  LitVertex* out = Grow(_litVertices, _litVertexCount, vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i, ++out) {
    const Vertex& v = vertices[i];
    const Vector3 n = normals[i];
    out->position = toWorld.MultiplyPoint(v.position);
    out->color = v.color;
    out->uv = v.uv;
    // The inverse transpose changes lengths, so the result is brought back to one: under a uniform
    // scale of 2 a unit normal comes out 0.5 long.
    out->normal = (nx * n.x + ny * n.y + nz * n.z).Normalized();
  }
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()), true);
}

void DrawList::AddMesh(const Mesh& mesh, const MeshInstance& placement, const DrawSettings& settings) {
  Check(settings);
  if (!mesh.HasNormals()) throw std::invalid_argument("DrawList::AddMesh with a mesh without normals");
  if (mesh.TriangleIndexCount() == 0) return;
  // Clear does not reset this, so ReserveMeshCopies keeps making room in later frames without
  // meshes.
  _heldMeshes = true;
  // The slot takes the place of firstIndex in the item and finds both the placement and the group,
  // so _placements and _meshGroups must gain one entry each per mesh item.
  const auto slot = static_cast<std::uint32_t>(_placementCount);
  *Grow(_placements, _placementCount, 1) = placement;
  _meshGroups.push_back({settings.material->Id(), settings.mainTexture ? settings.mainTexture->Id() : 0, mesh.Id()});
  Submit(settings, slot, static_cast<std::uint32_t>(mesh.TriangleIndexCount()), true, &mesh);
}

namespace {

// Grown with room to spare, so a count that creeps up now and then (an
// effect or a piece added in play) does not reallocate each time.
std::size_t RoomFor(std::size_t count, std::size_t now) { return std::max(count + count / 2 + 16, 2 * now); }
// For vectors filled by push_back or assigned whole, where capacity is what counts. A count of 100
// against a capacity of 80 asks for 166, the larger of 166 and 160.
template <class T>
void ReserveAtLeast(std::vector<T>& buffer, std::size_t count) {
  if (buffer.capacity() < count) buffer.reserve(RoomFor(count, buffer.capacity()));
}
// For buffers written through Grow or by position, whose elements must exist already, so size is
// compared instead of capacity. It never shrinks one.
template <class T>
void ResizeAtLeast(std::vector<T>& buffer, std::size_t count) {
  if (buffer.size() < count) buffer.resize(RoomFor(count, buffer.size()));
}

}  // namespace

void DrawList::ReserveSpareQuads(std::size_t quads) {
  if (quads == 0) return;
  const std::size_t items = _lastItemCount + quads;
  ReserveAtLeast(_items, items);
  ReserveAtLeast(_keys, items);
  ReserveAtLeast(_drawOrder, items);
  ReserveAtLeast(_sortedKeys, items);
  ReserveAtLeast(_sortScratch, items);
  ReserveAtLeast(_batches, items);
  ResizeAtLeast(_vertices, _lastVertexCount + 4 * quads);
  ResizeAtLeast(_indices, _lastIndexCount + 6 * quads);
  // Sized even if the last frame needed no sorted copy, since one item out of order makes Finish
  // write every non-mesh index here.
  ResizeAtLeast(_sortedIndices, _lastIndexCount + 6 * quads);
}

void DrawList::ReserveMeshCopies(std::size_t copies) {
  // A list that never held a mesh (a 2D scene's) keeps to what its items need.
  if (!_heldMeshes) copies = 0;
  // Finish sets _itemsBesideMeshes, so this follows the last finished frame, not items added
  // since.
  const std::size_t items = _itemsBesideMeshes + copies;
  ReserveAtLeast(_items, items);
  ReserveAtLeast(_keys, items);
  ReserveAtLeast(_drawOrder, items);
  ReserveAtLeast(_sortedKeys, items);
  ReserveAtLeast(_sortScratch, items);
  ReserveAtLeast(_batches, items);  // each item starts a batch at most
  ReserveAtLeast(_meshGroups, copies);
  ReserveAtLeast(_sortedMeshGroups, copies);
  ReserveAtLeast(_meshCalls, copies);
  ResizeAtLeast(_placements, copies);
  ResizeAtLeast(_instances, copies);
}

void DrawList::ReserveGeometry(std::size_t vertices, std::size_t indices) {
  ResizeAtLeast(_vertices, _vertexCount + vertices);
  ResizeAtLeast(_indices, _indexCount + indices);
  ResizeAtLeast(_sortedIndices, _indexCount + indices);
}

// A call for 10 copies of a 24-vertex mesh adds 240.
std::size_t DrawList::LitVertexCount() const {
  std::size_t count = _litVertexCount;
  for (const MeshDrawCall& call : _meshCalls)
    count += static_cast<std::size_t>(call.mesh->VertexCount()) * call.instanceCount;
  return count;
}

bool DrawList::SameKeysAsSorted() const {
  if (_sortedPassItems.size() != _passes.size() || _sortedKeys != _keys || _sortedMeshGroups != _meshGroups)
    return false;
  // The keys of all passes lie end to end, so passes of 2 and 1 items can match passes of 1 and 2;
  // comparing the counts tells them apart.
  for (std::size_t p = 0; p < _passes.size(); ++p)
    if (_sortedPassItems[p] != _passes[p].itemCount) return false;
  return true;
}

void DrawList::SortPasses() {
  _drawOrder.resize(_items.size());
  _sortedPassItems.clear();
  _inSubmissionOrder = true;
  for (const DrawPass& pass : _passes) {
    // Sorting order, then farther first, then submission, packed into one
    // key per item so the sort moves and compares small plain values;
    // std::sort does not allocate (std::stable_sort may), the item number keeps it stable.
    _sortScratch.clear();
    for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i)
      _sortScratch.push_back({_keys[i], i});
    // Items go in by rising number, so this holds exactly when the keys never fall. One pass out
    // of order clears the flag for the whole frame.
    if (!std::is_sorted(_sortScratch.begin(), _sortScratch.end())) {
      std::sort(_sortScratch.begin(), _sortScratch.end());
      _inSubmissionOrder = false;
    }
    for (std::size_t k = 0; k < _sortScratch.size(); ++k) _drawOrder[pass.firstItem + k] = _sortScratch[k].item;
    // Needs this pass's part of _drawOrder filled in, as it rearranges that part in place.
    if (GroupOpaqueMeshRuns(pass.firstItem, pass.itemCount)) _inSubmissionOrder = false;
    _sortedPassItems.push_back(pass.itemCount);
  }
  // Despite the name, these are the keys in submission order: what the sort started from, for
  // SameKeysAsSorted to compare.
  _sortedKeys.assign(_keys.begin(), _keys.end());
  _sortedMeshGroups.assign(_meshGroups.begin(), _meshGroups.end());
}

// All three states are needed: blending makes the result depend on order, and without depth
// testing and writing a later draw could cover a nearer one.
bool DrawList::IsOpaqueMesh(const Item& item) const {
  if (!item.mesh) return false;
  const RenderState& state = item.settings.material->GetShader()->State();
  return state.blend == BlendMode::Off && state.depth && state.depthWrite;
}

// Within a run the group replaces the sort key, so meshes A, B, A of one material and texture
// become A, A, B and need two calls instead of three. Any other item ends the run and keeps its
// place.
bool DrawList::GroupOpaqueMeshRuns(std::uint32_t firstItem, std::uint32_t itemCount) {
  std::uint32_t* order = _drawOrder.data() + firstItem;
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    const MeshGroup ga = GroupOf(_items[a]), gb = GroupOf(_items[b]);
    // The item number breaks ties, so copies of one group stay in submission order although
    // std::sort is not stable.
    return ga != gb ? ga < gb : a < b;
  };
  bool moved = false;
  for (std::uint32_t k = 0; k < itemCount;) {
    if (!IsOpaqueMesh(_items[order[k]])) {
      ++k;
      continue;
    }
    std::uint32_t end = k + 1;
    while (end < itemCount && IsOpaqueMesh(_items[order[end]])) ++end;
    if (!std::is_sorted(order + k, order + end, before)) {
      std::sort(order + k, order + end, before);
      moved = true;
    }
    k = end;
  }
  return moved;
}

namespace {

// Most items are quads: their six indices are copied inline, not by a call per item.
void CopyIndices(std::uint32_t* to, const std::uint32_t* from, std::uint32_t count) {
  if (count == 6) {
    std::uint32_t quad[6];
    std::memcpy(quad, from, sizeof quad);
    std::memcpy(to, quad, sizeof quad);
    return;
  }
  std::memcpy(to, from, count * sizeof(std::uint32_t));
}

}  // namespace

// Runs once per Clear: _instanceCount and _meshCalls are not reset here, so a second run would
// append every mesh copy again.
void DrawList::Finish() {
  _itemsBesideMeshes = _items.size() - _placementCount;
  if (!SameKeysAsSorted()) SortPasses();
  _batches.clear();
  // Sized once for all indices before the loop, because CopyIndices writes through plain pointers
  // and does not grow the buffer.
  if (!_inSubmissionOrder && _sortedIndices.size() < _indexCount) _sortedIndices.resize(_indexCount);
  _sortedIndexCount = 0;
  for (DrawPass& pass : _passes) {
    pass.firstBatch = static_cast<std::uint32_t>(_batches.size());
    for (std::uint32_t k = pass.firstItem; k < pass.firstItem + pass.itemCount; ++k) {
      const Item& it = _inSubmissionOrder ? _items[k] : _items[_drawOrder[k]];
      if (it.mesh) {
        AddMeshToBatches(it, pass.firstBatch);
        continue;
      }
      auto first = it.firstIndex;
      if (!_inSubmissionOrder) {
        first = static_cast<std::uint32_t>(_sortedIndexCount);
        CopyIndices(_sortedIndices.data() + first, _indices.data() + it.firstIndex, it.indexCount);
        _sortedIndexCount += it.indexCount;
      }
      // Looks only at batches of this pass, so none spans two passes with their different
      // settings.
      DrawBatch* last = _batches.size() > pass.firstBatch ? &_batches.back() : nullptr;
      // Extending the count is enough because the indices of neighbouring items touch, either as
      // appended or as just copied. Two quads that share everything become one batch of 12
      // indices.
      if (last && !last->DrawsMeshes() && last->material == it.settings.material &&
          last->mainTexture == it.settings.mainTexture && last->lit == it.lit)
        last->indexCount += it.indexCount;
      else _batches.push_back({it.settings.material, it.settings.mainTexture, first, it.indexCount, it.lit});
    }
    pass.batchCount = static_cast<std::uint32_t>(_batches.size()) - pass.firstBatch;
  }
}

// Copies placements in drawing order, so each call's instances are contiguous. Meshes A, A, B with
// one material and texture give one batch with two calls: A from instance 0 for 2 copies, B from
// instance 2 for 1.
void DrawList::AddMeshToBatches(const Item& item, std::uint32_t firstBatchOfPass) {
  const auto instance = static_cast<std::uint32_t>(_instanceCount);
  *Grow(_instances, _instanceCount, 1) = _placements[item.firstIndex];
  DrawBatch* last = _batches.size() > firstBatchOfPass ? &_batches.back() : nullptr;
  if (last && last->DrawsMeshes() && last->material == item.settings.material &&
      last->mainTexture == item.settings.mainTexture) {
    // The last batch owns the newest calls, so the back of _meshCalls is its latest one.
    MeshDrawCall& call = _meshCalls.back();
    if (call.mesh == item.mesh) {
      ++call.instanceCount;
      return;
    }
    _meshCalls.push_back({item.mesh, instance, 1});
    ++last->meshCallCount;
    return;
  }
  // The call count of 1 marks this as a mesh batch, and the size is read before the push below, so
  // it names the call about to be added.
  _batches.push_back({item.settings.material, item.settings.mainTexture, 0, 0, true,
                      static_cast<std::uint32_t>(_meshCalls.size()), 1});
  _meshCalls.push_back({item.mesh, instance, 1});
}

}  // namespace engine
