#pragma once
// The files a run writes for the person who started it (a trace, a recorded
// session, a screenshot, a run report). Each is written to a temporary file
// beside its target and renamed over the target only when it is complete,
// and only over a regular file or nothing: a FIFO, a device, a folder or a
// link found at the target's name is left as it is and the write fails
// naming it, so an output never waits on a reader, never replaces what is
// not a plain file, and a run that ends half-way leaves no half-written file.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What is at `target` that an output must not replace: "is a FIFO", "is a
// folder", "is a link"; nullopt when nothing is there or a regular file is.
std::optional<std::string> OutputTargetProblem(const std::filesystem::path& target);

class OutputFile {
 public:
  // Creates the temporary file; throws std::runtime_error naming the target
  // when the target may not be replaced or the temporary cannot be made.
  explicit OutputFile(std::filesystem::path target);
  // Removes the temporary file unless Commit() renamed it.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::filesystem::path& Target() const { return _target; }
  // Where the bytes go until Commit(); null after it.
  std::FILE* Stream() const { return _out; }
  // Flushes the bytes to disk and renames the temporary over the target.
  // Throws std::runtime_error naming the target when a write failed or the
  // target became something that may not be replaced; the target stays.
  void Commit();

 private:
  std::filesystem::path _target;
  std::filesystem::path _temporary;
  std::FILE* _out = nullptr;
};

// `bytes` as the whole of `target`, through an OutputFile.
void WriteOutputFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace engine
