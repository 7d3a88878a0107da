#include "engine/storage/save_store.h"

#include "engine/core/app.h"

namespace engine {

JsonFileStore& CurrentSaveFile() { return App::Current().GetSaveFile(); }

}  // namespace engine
