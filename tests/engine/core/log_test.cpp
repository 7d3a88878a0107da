// Log lines: text from outside (addresses, file contents, names read from
// files) cannot start a line of its own or steer the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/test_app.h"

namespace {

TEST(LogLines, ControlCharactersFromOutsideAreEscaped) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"plain text, UTF-8 \u00e9 and \\ stay", "plain text, UTF-8 \u00e9 and \\ stay"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f esc\x1b[31m", "del\\x7f esc\\x1b[31m"},
      {"c1 \u0085 \u009b", "c1 \\u0085 \\u009b"},
  };
  for (const Case& c : cases) {
    test_support::TestApp app;
    engine::Log::Warning("{}", c.text);
    ASSERT_EQ(app.Log().Captured().size(), 1u);
    EXPECT_EQ(app.Log().Captured()[0].text, c.logged);
  }
}

}  // namespace
