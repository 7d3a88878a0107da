/*
 * Looks for the first reason why a requested output file could not or should not be written.
 * CheckOutputPaths puts the four paths in one list and sends each that is set through ProblemOf.
 * That tests the path itself, then clashes with what the run reads and with the other outputs, and
 * last the folder. The folder check comes last because it changes the disk: it makes folders and a
 * short-lived file.
 */
#include "app/output_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/output_file.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// An empty path means the flag was not given.
struct Output {
  const char* flag;
  fs::path path;
};

// Whether `path` is `folder` or lies below it, compared as the file system resolves both.
bool LiesIn(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and keeps the rest, so an output that
  // is yet to be made can be compared too.
  const fs::path inside = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec || root.empty()) return false;
  auto p = inside.begin();
  // Whole path elements are compared, not characters, so /data/assets2 does not count as inside
  // /data/assets.
  for (auto r = root.begin(); r != root.end(); ++r, ++p)
    if (r->empty()) break;  // a trailing separator
    else if (p == inside.end() || *p != *r) return false;
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // A path that does not exist yet makes this false, so callers comparing new files need a second
  // test.
  return fs::equivalent(a, b, ec) && !ec;
}

// The folder's problem for a new file in it: made when missing, then tried with a file of our own.
std::optional<std::string> FolderProblem(const fs::path& folder) {
  std::error_code ec;
  // The nearest part of the path that exists must be a folder.
  for (fs::path part = folder; !part.empty(); part = part.parent_path()) {
    // Climbs to the nearest existing ancestor: for /tmp/a/b with only /tmp present, that is two
    // steps up.
    if (fs::exists(part, ec)) {
      if (!fs::is_directory(part, ec)) return "passes through the file " + part.string();
      break;
    }
    // The root is its own parent, so without this stop the climb would not end.
    if (part == part.parent_path()) break;
  }
  fs::create_directories(folder, ec);
  if (ec) return "cannot be written: the folder " + folder.string() + " cannot be made (" + ec.message() + ")";
  // Permissions alone do not tell (root, read-only mounts, /proc): a file is made and removed.
  std::string probe = (folder / ".prototypes-write-check.XXXXXX").string();
  // mkostemp writes the chosen name over the X's in probe, so the buffer must be writable and the
  // unlink below gets the real name.
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return "cannot be written: no file can be made in " + folder.string() + " (" + std::strerror(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// Returns only the words that follow the path; the caller puts the flag and path in front. `out`
// must be an element of `outputs` itself, since the loop tells it from the others by address.
std::optional<std::string> ProblemOf(const Output& out, const std::vector<Output>& outputs, const RunOptions& options,
                                     const fs::path& assetsDir, const fs::path& dataDir) {
  const fs::path& path = out.path;
  std::error_code ec;
  if (path.filename().empty() || fs::is_directory(path, ec)) return "is a folder; give a file such as out.json";
  if (auto target = engine::OutputTargetProblem(path)) return *target;
  if (!options.inputScript.empty() && SameFile(path, options.inputScript))
    return "is the input script; the run reads it";
  if (LiesIn(path, assetsDir)) return "lies among the assets the run reads (" + assetsDir.string() + ")";
  if (LiesIn(path, dataDir)) return "lies in the data folder the run keeps its files in (" + dataDir.string() + ")";
  // Two tests are needed: SameFile sees through links but needs existing files, while the
  // normalized text also matches new ones, such as out.json and ./out.json.
  for (const Output& other : outputs)
    if (&other != &out && !other.path.empty() &&
        (SameFile(path, other.path) || fs::absolute(path, ec).lexically_normal() ==
                                           fs::absolute(other.path, ec).lexically_normal()))
      return std::string("is also where ") + other.flag + " writes";
  // A bare file name has no parent path, so the current folder is checked instead.
  return FolderProblem(path.has_parent_path() ? path.parent_path() : fs::path("."));
}

}  // namespace

std::optional<OutputPathProblem> CheckOutputPaths(const RunOptions& options, const fs::path& assetsDir,
                                                  const fs::path& dataDir) {
  const std::vector<Output> outputs = {{"--trace", options.trace},
                                       {"--record", options.record},
                                       {"--screenshot", options.screenshot},
                                       {"--report", options.report}};
  for (const Output& out : outputs) {
    if (out.path.empty()) continue;
    if (auto problem = ProblemOf(out, outputs, options, assetsDir, dataDir))
      return OutputPathProblem{out.flag, std::string(out.flag) + ": " + out.path.string() + " " + *problem};
  }
  return std::nullopt;
}

}  // namespace app
