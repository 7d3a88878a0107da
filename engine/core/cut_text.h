#pragma once
// Text from a file quoted in an error or a log line (a value, a key), cut
// where it is long: one bad value makes one short line, whatever its size.
#include <cstddef>
#include <string>

namespace engine {

constexpr std::size_t kQuotedTextLimit = 40;

// `text` itself when at most `limit` characters; else its start, "...", and its length.
inline std::string CutText(std::string text, std::size_t limit = kQuotedTextLimit) {
  if (text.size() <= limit) return text;
  const std::size_t length = text.size();
  text.resize(limit);
  return text + "... (" + std::to_string(length) + " characters)";
}

}  // namespace engine
