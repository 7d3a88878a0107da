/*
 * Gathers a frame's geometry into shared buffers and turns it into sorted batches. The order of
 * calls is Clear, BeginPass, the adds of that pass, further passes, then Finish. An add writes its
 * vertices already transformed, rebases its indices and records an item with a sort key. Finish
 * reorders indices, never vertices. Flat and lit vertices have separate buffers but share the
 * index buffer, so a batch has to say which kind it draws.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

// The sorted keys, pass counts and draw order are left alone on purpose: the next Finish compares
// against them to skip sorting.
void DrawList::Clear() {
  _passes.clear();
  _items.clear();
  _keys.clear();
  _batches.clear();
  _vertexCount = 0;
  _litVertexCount = 0;
  _indexCount = 0;
  _sortedIndexCount = 0;
}

void DrawList::BeginPass(const PassSettings& settings) {
  DrawPass& pass = _passes.emplace_back();
  pass.settings = settings;
  // A pass owns a contiguous run of items from here, because Submit counts each new item on the
  // last pass.
  pass.firstItem = static_cast<std::uint32_t>(_items.size());
}

std::uint32_t DrawList::AppendIndices(std::span<const std::uint32_t> indices, std::uint32_t base) {
  const auto first = static_cast<std::uint32_t>(_indexCount);
  std::uint32_t* out = Grow(_indices, _indexCount, indices.size());
  // Rebasing lets one draw call span several items: with 4 vertices already stored, indices 0, 1,
  // 2 become 4, 5, 6.
  for (std::size_t i = 0; i < indices.size(); ++i) out[i] = base + indices[i];
  return first;
}

void DrawList::Check(const DrawSettings& settings) const {
  if (_passes.empty()) throw std::logic_error("DrawList::Add before any BeginPass");
  if (!settings.material) throw std::invalid_argument("DrawList::Add without a material");
}

void DrawList::Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   const DrawSettings& settings) {
  // Checked before anything is appended, so a throw leaves the list as it was; Submit also relies
  // on there being a pass.
  Check(settings);
  if (indices.empty()) return;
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
  if (normals.size() != vertices.size())
    throw std::invalid_argument("DrawList::AddLit with " + std::to_string(normals.size()) + " normals for " +
                                std::to_string(vertices.size()) + " vertices");
  if (indices.empty()) return;
  // Normals go through the inverse transpose of the upper 3x3: n'_i = sum_k inverse(k, i) n_k.
  const Matrix4x4 inverse = toWorld.Inverse();
  // Swapping row and column in At does the transpose. With a scale of (2, 1, 1), the normal (1, 1,
  // 0) becomes (0.5, 1, 0) before normalising, leaning away from the stretched axis.
  const float n00 = inverse.At(0, 0), n01 = inverse.At(1, 0), n02 = inverse.At(2, 0);
  const float n10 = inverse.At(0, 1), n11 = inverse.At(1, 1), n12 = inverse.At(2, 1);
  const float n20 = inverse.At(0, 2), n21 = inverse.At(1, 2), n22 = inverse.At(2, 2);
  // Counted in lit vertices, since these indices refer to the lit buffer.
  const auto base = static_cast<std::uint32_t>(_litVertexCount);
  LitVertex* out = Grow(_litVertices, _litVertexCount, vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i, ++out) {
    const Vertex& v = vertices[i];
    const Vector3 n = normals[i];
    out->position = toWorld.MultiplyPoint(v.position);
    out->color = v.color;
    out->uv = v.uv;
    out->normal =
        Vector3{n00 * n.x + n01 * n.y + n02 * n.z, n10 * n.x + n11 * n.y + n12 * n.z, n20 * n.x + n21 * n.y + n22 * n.z}
            .Normalized();
  }
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()), true);
}

// Pass counts matter as well as keys: the same four keys split 3 and 1 instead of 2 and 2 need
// another order. Materials and textures are not compared, because they don't affect the order and
// Finish rebuilds the batches anyway.
bool DrawList::SameKeysAsSorted() const {
  if (_sortedPassItems.size() != _passes.size() || _sortedKeys != _keys) return false;
  for (std::size_t p = 0; p < _passes.size(); ++p)
    if (_sortedPassItems[p] != _passes[p].itemCount) return false;
  return true;
}

void DrawList::SortPasses() {
  _drawOrder.resize(_items.size());
  _sortedPassItems.clear();
  // Holds for the whole list: one pass out of order sends all passes through the sorted copy.
  _inSubmissionOrder = true;
  for (const DrawPass& pass : _passes) {
    // Sorting order, then farther first, then submission, packed into one
    // key per item so the sort moves and compares small plain values;
    // std::sort does not allocate (std::stable_sort may), the item number keeps it stable.
    _sortScratch.clear();
    for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i)
      _sortScratch.push_back({_keys[i], i});
    if (!std::is_sorted(_sortScratch.begin(), _sortScratch.end())) {
      std::sort(_sortScratch.begin(), _sortScratch.end());
      _inSubmissionOrder = false;
    }
    // Slot k of the pass gets the number of the item drawn k-th. Three items of equal depth with
    // sorting orders 1, 0, 0 give 1, 2, 0.
    for (std::size_t k = 0; k < _sortScratch.size(); ++k) _drawOrder[pass.firstItem + k] = _sortScratch[k].item;
    _sortedPassItems.push_back(pass.itemCount);
  }
  _sortedKeys.assign(_keys.begin(), _keys.end());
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

void DrawList::Finish() {
  if (!SameKeysAsSorted()) SortPasses();
  _batches.clear();
  // Sized up front because CopyIndices writes through a raw pointer and cannot grow the buffer.
  if (!_inSubmissionOrder && _sortedIndices.size() < _indexCount) _sortedIndices.resize(_indexCount);
  _sortedIndexCount = 0;
  for (DrawPass& pass : _passes) {
    pass.firstBatch = static_cast<std::uint32_t>(_batches.size());
    for (std::uint32_t k = pass.firstItem; k < pass.firstItem + pass.itemCount; ++k) {
      const Item& it = _inSubmissionOrder ? _items[k] : _items[_drawOrder[k]];
      auto first = it.firstIndex;
      if (!_inSubmissionOrder) {
        first = static_cast<std::uint32_t>(_sortedIndexCount);
        CopyIndices(_sortedIndices.data() + first, _indices.data() + it.firstIndex, it.indexCount);
        _sortedIndexCount += it.indexCount;
      }
      // Looks no further back than this pass's own batches, so an item never joins a batch of the
      // previous pass, which has other settings.
      DrawBatch* last = _batches.size() > pass.firstBatch ? &_batches.back() : nullptr;
      // Extending the count is enough because neighbouring items have adjacent indices, either as
      // appended or as just copied. Three quads alike make one batch of 18 indices; another
      // texture on the middle one makes three batches of 6.
      if (last && last->material == it.settings.material && last->mainTexture == it.settings.mainTexture &&
          last->lit == it.lit)
        last->indexCount += it.indexCount;
      else _batches.push_back({it.settings.material, it.settings.mainTexture, first, it.indexCount, it.lit});
    }
    pass.batchCount = static_cast<std::uint32_t>(_batches.size()) - pass.firstBatch;
  }
}

}  // namespace engine
