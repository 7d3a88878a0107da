/*
 * Tallies every drawn list afresh, so the counts describe only the latest Draw.
 */
#include "engine/render/null_backend.h"

#include <stdexcept>

namespace engine {

void NullBackend::Draw(const DrawList& list) {
  _lastBatches = list.Batches().size();
  _lastDrawCalls = 0;
  // A mesh batch of 3 calls plus two plain batches counts 5.
  for (const DrawBatch& batch : list.Batches()) _lastDrawCalls += batch.DrawsMeshes() ? batch.meshCallCount : 1;
  _lastInstances = list.Instances().size();
}

void NullBackend::ReadPixels(Image&) {
  throw std::logic_error("the null render backend draws no pixels to read; use the GL backend");
}

}  // namespace engine
