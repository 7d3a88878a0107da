#include "engine/storage/file_writer.h"

#include <utility>

#include "engine/storage/atomic_file.h"

namespace engine {

FileWriter::FileWriter() : _thread([this] { Run(); }) {
  // A new thread sets itself up (its stack guard, thread-local storage, a
  // sanitizer's records) when it first runs, which may be frames later; it
  // does so now, so no frame is charged with allocations of its own.
  std::unique_lock guard(_lock);
  _done.wait(guard, [&] { return _running; });
}

FileWriter::~FileWriter() {
  {
    std::lock_guard guard(_lock);
    _stopping = true;
  }
  _work.notify_one();
  _thread.join();
}

void FileWriter::Write(Slot& slot, std::string_view bytes, std::uint64_t number) {
  {
    std::lock_guard guard(_lock);
    slot._bytes.assign(bytes);
    slot._queued = number;
    if (slot._inQueue) return;  // the queued write takes the newer content
    slot._inQueue = true;
    _queue.push_back(&slot);
  }
  _work.notify_one();
}

void FileWriter::Reserve(Slot& slot, std::size_t bytes) {
  std::lock_guard guard(_lock);
  slot._bytes.reserve(bytes);
}

void FileWriter::Wait(Slot& slot) {
  std::unique_lock guard(_lock);
  _done.wait(guard, [&] { return slot._finished == slot._queued; });
}

FileWriter::Outcome FileWriter::Finished(Slot& slot) {
  std::lock_guard guard(_lock);
  return {slot._finished, slot._problem};
}

bool FileWriter::TryFinished(Slot& slot, Outcome& outcome) {
  std::unique_lock guard(_lock, std::try_to_lock);
  if (!guard.owns_lock()) return false;
  if (slot._finished != outcome.number) outcome = {slot._finished, slot._problem};
  return true;
}

void FileWriter::Forget(Slot& slot) {
  Wait(slot);
  std::lock_guard guard(_lock);
  std::erase(_queue, &slot);
}

void FileWriter::Run() {
  std::unique_lock guard(_lock);
  // While the constructor waits, so not in a frame.
  _queue.reserve(kQueueRoom);
  _writing.reserve(kWritingRoom);
  _running = true;
  _done.notify_all();
  for (;;) {
    _work.wait(guard, [&] { return _stopping || !_queue.empty(); });
    // Stopping still writes whatever is queued: the app must not lose a save by quitting.
    if (_queue.empty()) return;
    Slot& slot = *_queue.front();
    _queue.erase(_queue.begin());
    slot._inQueue = false;
    _writing.assign(slot._bytes);  // each keeps its room for the next
    slot._bytes.clear();
    const std::uint64_t number = slot._queued;
    guard.unlock();
    std::string problem = WriteFileIntoItsFolder(slot._file, _writing);
    guard.lock();
    slot._finished = number;
    slot._problem = std::move(problem);
    _done.notify_all();
  }
}

}  // namespace engine
