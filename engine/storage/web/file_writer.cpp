// The page's file writer. A page without threads needs no cross-origin isolation headers, so it runs from any
// static host; and without threads a write cannot leave the frame. It need not: the data folder is in the page's
// memory (Emscripten's file system), where the whole atomic replacement (temporary file, rename) takes
// microseconds, so Write does it at once. What makes it durable is the page's copy of that folder on IndexedDB:
// Write then asks the page (page.js) to carry the folder there, which the browser does in one IndexedDB
// transaction on its own event loop, off the frame. A transaction is all or nothing, so a reload or a closed tab
// mid-way leaves the previous value, and the temporary file never reaches it (it is renamed within the call).
#include <emscripten.h>

#include "engine/storage/atomic_file.h"
#include "engine/storage/file_writer.h"

namespace engine {

namespace {

EM_JS(void, PagePersistData, (), {
  if (Module.persistData) Module.persistData();
});

}  // namespace

FileWriter::FileWriter() = default;
FileWriter::~FileWriter() = default;

// Nothing is kept between writes here.
void FileWriter::Reserve(Slot& /*slot*/, std::size_t /*bytes*/) {}

void FileWriter::Write(Slot& slot, std::string_view bytes, std::uint64_t number) {
  slot._queued = number;
  slot._finished = number;
  slot._problem = WriteFileIntoItsFolder(slot._file, bytes);
  PagePersistData();
}

void FileWriter::Wait(Slot&) {}

FileWriter::Outcome FileWriter::Finished(Slot& slot) { return {slot._finished, slot._problem}; }

bool FileWriter::TryFinished(Slot& slot, Outcome& outcome) {
  if (slot._finished != outcome.number) outcome = {slot._finished, slot._problem};
  return true;
}

void FileWriter::Forget(Slot&) {}

}  // namespace engine
