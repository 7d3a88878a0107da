#pragma once
// FileWriter: one thread that makes whole-file replacements durable
// (WriteFileAtomically: temporary file, flush, rename, flush of the folder)
// away from the thread that asks for them, so a save never holds up a frame
// for the disk. Each file has a Slot, owned by whoever writes that file:
// the slot holds the newest content not yet written, and what became of the
// last write. Files are written in the order they were first queued; a file
// queued again before its write starts only gets newer content, since only
// the newest matters.
//
// The caller keeps the values itself and reads them from memory, so a read
// after a write sees the new value at once. Wait(slot) blocks until what
// was queued for the file is on disk (or failed); the destructor finishes
// every queued write before the thread stops, so nothing queued is lost
// when the app ends.
//
// The web build has no threads (desktop/ holds the threaded form): there the
// write happens in the call, into the page's memory, and the page carries it
// to IndexedDB off the frame (web/file_writer.cpp says why and how).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/storage/atomic_file.h"

namespace engine {

class FileWriter {
 public:
  // Kept by the owner of one file; guarded by the writer's lock, read through Finished().
  class Slot {
   public:
    explicit Slot(std::filesystem::path path) : _file(std::move(path)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    friend class FileWriter;
    AtomicFileNames _file;        // never changes; the slot outlives its writes
    std::string _bytes;           // the newest content not yet taken by the thread
    std::uint64_t _queued = 0;    // number of the newest content given
    std::uint64_t _finished = 0;  // number of the newest content whose write ended
    std::string _problem;         // why that write failed; empty when it succeeded
    bool _inQueue = false;
  };

  // What became of the latest write that ended: its number (0: none yet) and the problem, empty on success.
  struct Outcome {
    std::uint64_t number = 0;
    std::string problem;
  };

  FileWriter();
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues `bytes` as content number `number` (rising with each call for a
  // slot) of the slot's file. Copied into the slot's own buffer, which keeps
  // its room from write to write (Reserve makes it ahead), as the thread's
  // does: a save made in a frame allocates nothing.
  void Write(Slot& slot, std::string_view bytes, std::uint64_t number);
  // Makes that room now, in the slot, for writes of its file of up to `bytes` bytes.
  void Reserve(Slot& slot, std::size_t bytes);
  // Blocks until the slot's newest content is written or has failed.
  void Wait(Slot& slot);
  // The latest write of the slot that ended.
  Outcome Finished(Slot& slot);
  // The same without ever blocking, for the frame: false, and `outcome`
  // untouched, while the writer's thread holds the lock for a moment.
  bool TryFinished(Slot& slot, Outcome& outcome);
  // Takes the slot off the queue for good; call before the slot goes. Waits for its write first.
  void Forget(Slot& slot);

 private:
  void Run();

  std::mutex _lock;
  std::condition_variable _work;  // the thread waits here for queued files
  std::condition_variable _done;  // Wait waits here for writes to end
  // In queueing order. A vector, not a deque: a deque takes and gives back a
  // block of memory as its queue moves on, which would make every few dozen saves allocate.
  std::vector<Slot*> _queue;
  // The content the thread writes, copied from the slot's; room for files of the usual size is made as the thread starts.
  static constexpr std::size_t kWritingRoom = 4096;
  static constexpr std::size_t kQueueRoom = 8;  // files: an app has a couple
  std::string _writing;
  bool _stopping = false;
  bool _running = false;  // the thread has started
  std::thread _thread;    // last: starts once everything above exists
};

}  // namespace engine
