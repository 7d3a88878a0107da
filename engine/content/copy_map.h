#pragma once
// CopyMap: the originals of a copied hierarchy looked up to their copies, so
// that reference fields held inside the copy can be pointed at the copy's own
// objects. References to anything outside the copied subtree stay as they are.
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

class TypeRegistry;

class CopyMap {
 public:
  CopyMap(const CopyPairs& pairs, const TypeRegistry& types);

  // The copy of `original`, or null when it was not copied.
  Object* Find(const Object* original) const;
  const TypeRegistry& Types() const { return _types; }

 private:
  std::vector<std::pair<const Object*, Object*>> _sorted;
  const TypeRegistry& _types;
};

// The scene's copy fixup: walks the registered fields of every copied
// component of a registered type and remaps their references. Needs the
// current app's Content; without one there is nothing registered to remap.
void RemapCopiedReferences(const CopyPairs& copies);

}  // namespace engine
