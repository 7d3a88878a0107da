/*
 * Replaces a file by writing a temporary one, flushing it and renaming it over the target.
 * WriteFileIntoItsFolder makes the folder, calls WriteFileAtomically and turns its exceptions into
 * text. A failed write, flush or rename unlinks the temporary file, then throws through Fail.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
[[noreturn]] void Fail(const std::filesystem::path& path, const char* step) {
  throw std::runtime_error(path.string() + ": " + step + ": " + std::strerror(errno));
}
}  // namespace

// Members initialize in declaration order, so path must stay declared before folder, and folder
// before temporary. For "a.json" in process 42, temporary is "./.a.json.tmp-42".
AtomicFileNames::AtomicFileNames(std::filesystem::path target)
    : path(std::move(target)),
      folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path(".")),
      temporary(folder / ("." + path.filename().string() + ".tmp-" + std::to_string(getpid()))) {}

void WriteFileAtomically(const AtomicFileNames& file, std::string_view bytes) {
  const std::filesystem::path& path = file.path;
  const std::filesystem::path& dir = file.folder;
  const std::filesystem::path& temp = file.temporary;

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(temp, "cannot create");
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(temp.c_str());
      Fail(temp, "cannot write");
    }
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next pass sends the
    // remaining 6.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Flushed before the rename, or a crash could leave the target's name on incomplete content.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(temp, "cannot flush");
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    Fail(path, "cannot replace");
  }
  // The rename itself is durable only once the folder is flushed.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

std::string WriteFileIntoItsFolder(const AtomicFileNames& file, std::string_view bytes) {
  try {
    std::filesystem::create_directories(file.folder);
    WriteFileAtomically(file, bytes);
  } catch (const std::exception& e) {
    std::string problem = e.what();
    // Empty text means success to callers, so an exception without a message still needs words.
    return problem.empty() ? "unknown failure" : problem;
  }
  return {};
}

}  // namespace engine
