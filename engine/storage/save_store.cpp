/*
 * Finds the saves store on the current context at each call.
 */
#include "engine/storage/save_store.h"

#include "engine/core/context.h"
#include "engine/storage/stores.h"

namespace engine {

JsonFileStore& CurrentSaveFile() { return Context::Current().Get<Stores>().saves; }

}  // namespace engine
