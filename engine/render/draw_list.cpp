#include "engine/render/draw_list.h"

#include <algorithm>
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
  for (std::uint32_t i : indices) _indices.push_back(base + i);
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

void DrawList::Finish() {
  _batches.clear();
  _sortedIndices.clear();
  for (DrawPass& pass : _passes) {
    auto begin = _items.begin() + pass.firstItem;
    auto end = begin + pass.itemCount;
    // std::sort does not allocate (std::stable_sort may); the sequence keeps it stable.
    std::sort(begin, end, [](const Item& a, const Item& b) {
      if (a.settings.sortingOrder != b.settings.sortingOrder) return a.settings.sortingOrder < b.settings.sortingOrder;
      if (a.settings.depth != b.settings.depth) return a.settings.depth > b.settings.depth;
      return a.sequence < b.sequence;
    });
    pass.firstBatch = static_cast<std::uint32_t>(_batches.size());
    for (auto it = begin; it != end; ++it) {
      const auto first = static_cast<std::uint32_t>(_sortedIndices.size());
      _sortedIndices.insert(_sortedIndices.end(), _indices.begin() + it->firstIndex,
                            _indices.begin() + it->firstIndex + it->indexCount);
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
