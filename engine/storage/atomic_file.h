#pragma once
// Durable, atomic file replacement: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over the
// target, so a crash at any moment leaves either the old file or the new one.
#include <filesystem>
#include <string_view>

namespace engine {

// Throws std::runtime_error naming the file when any step fails; the old file stays.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
