/*
 * Sorts a copy's original-to-copy pairs once, so that each reference held in the copy can be
 * looked up by binary search. The fixup builds the whole table before it walks the copies, so a
 * reference resolves whichever of the two objects was copied first.
 */
#include "engine/content/copy_map.h"

#include <algorithm>
#include <functional>

#include "engine/content/content.h"
#include "engine/content/type_registry.h"
#include "engine/core/context.h"

namespace engine {

namespace {
bool ByOriginal(const std::pair<const Object*, Object*>& a, const std::pair<const Object*, Object*>& b) {
  // std::less orders unrelated pointers, which the built-in < need not do.
  return std::less<const Object*>()(a.first, b.first);
}
}  // namespace

CopyMap::CopyMap(const CopyPairs& pairs, const TypeRegistry& types) : _sorted(pairs), _types(types) {
  std::sort(_sorted.begin(), _sorted.end(), ByOriginal);
}

Object* CopyMap::Find(const Object* original) const {
  if (!original) return nullptr;
  // The null copy in the probe plays no part: ByOriginal compares the originals only.
  auto it = std::lower_bound(_sorted.begin(), _sorted.end(), std::pair<const Object*, Object*>(original, nullptr),
                             ByOriginal);
  return it != _sorted.end() && it->first == original ? it->second : nullptr;
}

void RemapCopiedReferences(const CopyPairs& copies) {
  if (!Context::HasCurrent()) return;
  Content* content = Context::Current().Find<Content>();
  if (!content) return;
  const TypeRegistry& types = content->Types();
  CopyMap map(copies, types);
  for (const auto& pair : copies) {
    auto* component = dynamic_cast<Component*>(pair.second);
    if (!component) continue;
    if (const TypeInfo* info = types.Find(typeid(*component))) info->RemapFields(component, map);
  }
}

}  // namespace engine
