#pragma once
// Durable, atomic file replacement: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over the
// target, so a crash at any moment leaves either the old file or the new one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The names the writes of one file go through, made once for a file written
// again and again, so that a write makes no names of its own.
struct AtomicFileNames {
  explicit AtomicFileNames(std::filesystem::path target);
  std::filesystem::path path;
  std::filesystem::path folder;     // "." for a bare file name
  std::filesystem::path temporary;  // ".<name>.tmp-<process id>" in that folder
};

// Throws std::runtime_error naming the file when any step fails; the old file stays.
void WriteFileAtomically(const AtomicFileNames& file, std::string_view bytes);

// Makes the file's folder if it is missing, then writes as above. Returns why
// the write failed, or an empty text when it succeeded.
std::string WriteFileIntoItsFolder(const AtomicFileNames& file, std::string_view bytes);

}  // namespace engine
