#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

void DrawList::Clear() {
  _passes.clear();
  _items.clear();
  _batches.clear();
  _vertices.clear();
  _indices.clear();
  _sortedIndices.clear();
}

void DrawList::BeginPass(const PassSettings& settings) {
  DrawPass& pass = _passes.emplace_back();
  pass.settings = settings;
  pass.firstItem = static_cast<std::uint32_t>(_items.size());
}

std::uint32_t DrawList::AppendIndices(std::span<const std::uint32_t> indices, std::uint32_t base) {
  const auto first = static_cast<std::uint32_t>(_indices.size());
  _indices.resize(first + indices.size());
  std::uint32_t* out = _indices.data() + first;
  for (std::size_t i = 0; i < indices.size(); ++i) out[i] = base + indices[i];
  return first;
}

void DrawList::Check(const DrawSettings& settings) const {
  if (_passes.empty()) throw std::logic_error("DrawList::Add before any BeginPass");
  if (!settings.material) throw std::invalid_argument("DrawList::Add without a material");
}

void DrawList::Submit(const DrawSettings& settings, std::uint32_t firstIndex, std::uint32_t count) {
  _items.push_back({settings, static_cast<std::uint32_t>(_items.size()), firstIndex, count});
  _passes.back().itemCount += 1;
}

void DrawList::Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const DrawSettings& settings) {
  Check(settings);
  if (indices.empty()) return;
  const auto base = static_cast<std::uint32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()));
}

void DrawList::Add(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   const Matrix4x4& toPassSpace, const DrawSettings& settings) {
  Check(settings);
  if (indices.empty()) return;
  const auto base = static_cast<std::uint32_t>(_vertices.size());
  for (const Vertex& v : vertices) {
    Vertex& out = _vertices.emplace_back(v);
    out.position = toPassSpace.MultiplyPoint(v.position);
  }
  Submit(settings, AppendIndices(indices, base), static_cast<std::uint32_t>(indices.size()));
}

std::uint64_t DrawList::SortKey(int sortingOrder, float depth) {
  // The order's bits flipped in sign so they rise with it; the depth's bits
  // made to rise with the float, then inverted, so farther comes first.
  const std::uint64_t order = static_cast<std::uint32_t>(sortingOrder) ^ 0x80000000u;
  std::uint32_t bits;
  std::memcpy(&bits, &depth, sizeof bits);
  bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return order << 32 | static_cast<std::uint32_t>(~bits);
}

void DrawList::Finish() {
  _batches.clear();
  _sortedIndices.clear();
  for (DrawPass& pass : _passes) {
    // Sorting order, then farther first, then submission, packed into one
    // key per item so the sort moves and compares small plain values;
    // std::sort does not allocate (std::stable_sort may), the sequence keeps it stable.
    _order.clear();
    for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
      const Item& item = _items[i];
      _order.push_back({SortKey(item.settings.sortingOrder, item.settings.depth), item.sequence, i});
    }
    if (!std::is_sorted(_order.begin(), _order.end()))
      std::sort(_order.begin(), _order.end());
    pass.firstBatch = static_cast<std::uint32_t>(_batches.size());
    for (const Ordered& o : _order) {
      const Item* it = &_items[o.item];
      const auto first = static_cast<std::uint32_t>(_sortedIndices.size());
      _sortedIndices.resize(first + it->indexCount);
      std::memcpy(_sortedIndices.data() + first, _indices.data() + it->firstIndex, it->indexCount * sizeof(std::uint32_t));
      bool joins = _batches.size() > pass.firstBatch && _batches.back().material == it->settings.material &&
                   _batches.back().mainTexture == it->settings.mainTexture;
      if (joins)
        _batches.back().indexCount += it->indexCount;
      else
        _batches.push_back({it->settings.material, it->settings.mainTexture, first, it->indexCount});
    }
    pass.batchCount = static_cast<std::uint32_t>(_batches.size()) - pass.firstBatch;
  }
}

}  // namespace engine
