// Opening web addresses: which addresses pass, that refusals never reach
// the browser, and that the desktop form hands the address to xdg-open as
// one argument without a shell (a stand-in xdg-open on PATH records it).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/web_browser.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/test_app.h"

namespace {

// Stands in for the system browser by overriding Launch, the step that Open takes once an address
// has passed. It reports success and keeps the address.
class RecordingBrowser : public engine::WebBrowser {
 public:
  std::vector<std::string> launched;

 protected:
  bool Launch(const std::string& url) override {
    launched.push_back(url);
    return true;
  }
};

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndNoBlanksPass) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Privacy?x=1#top", true},
      {"https://user@example.com:8443/p", true},
      {"https://example.com/$(reboot)", true},  // harmless without a shell: it is only ever one argument
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"http:example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"intent://scan/#Intent;end", false},
      {"-https://example.com", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::WebBrowser::IsWebAddress(c.url), c.web) << "'" << c.url << "'";
}

// The one accepted address must add no error, which is why the count at the end is still 1.
TEST(WebBrowser, RefusesAnythingElseWithAnErrorLineAndNeverLaunches) {
  test_support::TestApp app;
  RecordingBrowser browser;
  EXPECT_FALSE(browser.Open("file:///etc/passwd"));
  EXPECT_TRUE(browser.launched.empty());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "refused to open 'file:///etc/passwd'"));
  EXPECT_TRUE(browser.Open("https://example.com"));
  EXPECT_EQ(browser.launched, std::vector<std::string>{"https://example.com"});
  EXPECT_EQ(app.Log().ErrorCount(), 1);
}

// Control characters are written to the log as visible escapes, so an address with a line break in
// it still makes a single log line.
TEST(WebBrowser, ARefusedAddressCannotForgeALogLine) {
  test_support::TestApp app;
  RecordingBrowser browser;
  EXPECT_FALSE(browser.Open("javascript:x\n[error] ___ forged line\r\x1b[2K"));
  // The next line reads the first entry, so the test has to stop here if there is none.
  ASSERT_EQ(app.Log().Captured().size(), 1u);
  const std::string& line = app.Log().Captured()[0].text;
  EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
  // The doubled backslashes stand for the characters backslash and n in the log text, not for a
  // line break.
  EXPECT_NE(line.find("'javascript:x\\n[error] ___ forged line\\r\\x1b[2K'"), std::string::npos) << line;
}

class DesktopBrowser : public testing::Test {
 protected:
  DesktopBrowser() {
    std::string pattern = (std::filesystem::temp_directory_path() / "browser-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~DesktopBrowser() override { std::filesystem::remove_all(dir); }

  // An xdg-open that writes how many arguments it got and each of them to `record`.
  void InstallRecordingOpener() {
    const auto opener = dir / "xdg-open";
    // The script writes to a temporary name and renames it at the end. WaitForRecord takes the
    // file's existence as the sign that it is complete, so writing straight to the final name
    // could let it read half a record.
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "out='" << Record().string() << "'\n"
                          << "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                          << "mv \"$out.tmp\" \"$out\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }
  std::filesystem::path Record() const { return dir / "opened.txt"; }

  // The stand-in runs as its own process; give it a few seconds at most to write.
  std::string WaitForRecord() {
    // At most 500 waits of 10 ms, about 5 seconds. If the file never appears the stream below
    // fails to open and the result is an empty string, so the caller's comparison fails instead of
    // hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(Record()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(Record());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
  platform_test::ScopedEnv env;
  test_support::TestApp app;
};

TEST_F(DesktopBrowser, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
  InstallRecordingOpener();
  env.Set("PATH", dir.string() + ":/usr/bin:/bin");  // the stand-in first; the tools its script uses after it
  // A shell would run the $(...) part and create the file "pwned". ${IFS} would give it a blank
  // there without putting one in the address, which would otherwise be refused before it reached
  // the opener.
  const std::string url = "https://example.com/p?q=$(touch${IFS}" + (dir / "pwned").string() + ")&r=`id`;x";
  {
    engine::DesktopWebBrowser browser;
    EXPECT_TRUE(browser.Open(url));
    // The record starts with the number of arguments, so "1" shows that the address was not split
    // at '&', ';' or anywhere else.
    EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << "nothing in the address was run";
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(DesktopBrowser, AMissingXdgOpenIsAnErrorLineNotACrash) {
  // PATH holds this folder alone, so an xdg-open installed on the machine cannot be found either.
  env.Set("PATH", dir.string());  // holds no xdg-open
  engine::DesktopWebBrowser browser;
  EXPECT_FALSE(browser.Open("https://example.com"));
  EXPECT_TRUE(
      app.Log().Contains(engine::LogLevel::Error, "cannot open 'https://example.com': starting xdg-open failed"));
}

}  // namespace
