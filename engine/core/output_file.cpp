/*
 * Turns a stream of bytes into a finished file by way of a temporary one. The constructor checks
 * the target and opens a dot-named temporary in the same folder, the caller writes through
 * Stream(), and Commit() flushes, checks the target again and renames. Until that rename the
 * target is untouched. _out doubles as the state: non-null means the temporary is still open and
 * uncommitted, and the destructor then deletes it.
 */
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a link";
  return "not a regular file";
}

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& problem) {
  throw std::runtime_error(target.string() + ": " + problem);
}

}  // namespace

std::optional<std::string> OutputTargetProblem(const std::filesystem::path& target) {
  struct stat info {};
  // lstat: a rename replaces a link itself, not what it points at.
  if (::lstat(target.c_str(), &info) != 0) return std::nullopt;
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return "is " + KindOf(info.st_mode) + ", not a regular file";
}

OutputFile::OutputFile(std::filesystem::path target) : _target(std::move(target)) {
  // A path such as "out/" has an empty filename, and so does an empty path.
  if (_target.filename().empty()) Fail(_target, "names a folder, not a file");
  if (auto problem = OutputTargetProblem(_target)) Fail(_target, *problem);
  const std::filesystem::path dir = _target.has_parent_path() ? _target.parent_path() : std::filesystem::path(".");
  // Beside the target, so the rename stays within one file system; mkstemp's name is unique among runs.
  std::string pattern = (dir / ("." + _target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) Fail(_target, std::string("cannot be written (") + std::strerror(errno) + ")");
  ::fchmod(fd, 0644);
  // mkostemp has replaced the X's inside pattern, so this is the real name.
  _temporary = pattern;
  _out = ::fdopen(fd, "wb");
  // A constructor that throws runs no destructor, so the descriptor and the temporary are released
  // by hand.
  if (!_out) {
    ::close(fd);
    ::unlink(_temporary.c_str());
    Fail(_target, std::string("cannot be written (") + std::strerror(errno) + ")");
  }
}

OutputFile::~OutputFile() {
  if (!_out) return;
  std::fclose(_out);
  ::unlink(_temporary.c_str());
}

void OutputFile::Commit() {
  if (!_out) Fail(_target, "is already written");
  const bool written = std::fflush(_out) == 0 && std::ferror(_out) == 0 && ::fsync(::fileno(_out)) == 0;
  // Closed even when the flush failed. Nulling _out next keeps the destructor from closing it
  // again, so a failure below unlinks the temporary itself.
  const bool closed = std::fclose(_out) == 0;
  _out = nullptr;
  std::optional<std::string> problem;
  if (!written || !closed) problem = "could not be written in full";
  // What appeared at the name since the temporary was made is not replaced either.
  else if (auto target = OutputTargetProblem(_target)) problem = *target + "; it is not replaced";
  else if (::rename(_temporary.c_str(), _target.c_str()) != 0)
    problem = std::string("cannot be replaced (") + std::strerror(errno) + ")";
  if (problem) {
    ::unlink(_temporary.c_str());
    Fail(_target, *problem);
  }
}

void WriteOutputFile(const std::filesystem::path& target, std::string_view bytes) {
  OutputFile file(target);
  // Empty input skips fwrite and commits an empty file; on a short write the throw lets file's
  // destructor remove the temporary.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size())
    Fail(target, "could not be written in full");
  file.Commit();
}

}  // namespace engine
