#pragma once
// Reading files that come from outside the program (data files, input
// scripts, content) without trusting what they are: only a regular file is
// read, never past a size limit, and opening it never blocks, so a FIFO, a
// device or a link to one is a clear problem instead of a hang or a read
// without end. The JSON nesting check lets a reader refuse a document before
// anything recursive (a serialiser, a builder) walks it.
//
// It sits in core because the storage, content and app layers all read such
// files, and none of them should need another's library for it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct BoundedFileRead {
  enum class Result { Read, Missing, Refused };
  Result result = Result::Missing;
  std::string text;     // the bytes, when Read
  std::string problem;  // what is wrong, when Refused: "is a FIFO, not a regular file"
};

namespace detail {

inline const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

inline std::string Limit(std::size_t maxBytes) {
  if (maxBytes % (1024 * 1024) == 0) return std::to_string(maxBytes / (1024 * 1024)) + " MiB";
  return std::to_string(maxBytes) + " bytes";
}

}  // namespace detail

// Reads `path` (links followed) when it is a regular file of at most `maxBytes`.
inline BoundedFileRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
  BoundedFileRead out;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return out;
    out.result = BoundedFileRead::Result::Refused;
    out.problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return out;
  }
  out.result = BoundedFileRead::Result::Refused;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    out.problem = std::string("cannot be examined (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    out.problem = std::string("is ") + detail::KindOf(info.st_mode) + ", not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    out.problem = "is larger than the limit of " + detail::Limit(maxBytes);
  } else {
    out.text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    // The file may grow while it is read: one byte past the limit is enough to know.
    while (true) {
      if (used == out.text.size()) {
        if (used > maxBytes) break;
        out.text.resize(std::min(maxBytes + 1, used * 2 + 4096));
      }
      const ssize_t n = ::read(fd, out.text.data() + used, out.text.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) {
        out.text.resize(used);
        out.result = BoundedFileRead::Result::Read;
        break;
      }
      used += static_cast<std::size_t>(n);
    }
    if (out.result != BoundedFileRead::Result::Read && out.problem.empty())
      out.problem = "is larger than the limit of " + detail::Limit(maxBytes);
  }
  ::close(fd);
  if (out.result != BoundedFileRead::Result::Read) out.text.clear();
  return out;
}

// How deeply the arrays and objects of a JSON text nest (0 for a bare value),
// counted without parsing; brackets inside strings do not count.
inline std::size_t DeepestJsonNesting(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// ReadBoundedFile for a JSON text, refused too when its arrays and objects
// nest deeper than `maxNesting`: "nests deeper than 64 levels".
inline BoundedFileRead ReadBoundedJsonFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::size_t maxNesting) {
  BoundedFileRead out = ReadBoundedFile(path, maxBytes);
  if (out.result == BoundedFileRead::Result::Read && DeepestJsonNesting(out.text) > maxNesting) {
    out.result = BoundedFileRead::Result::Refused;
    out.problem = "nests deeper than " + std::to_string(maxNesting) + " levels";
    out.text.clear();
  }
  return out;
}

}  // namespace engine
