#pragma once
// The SDK package's test app: an assets root the test writes (resource
// folders, settings, scenes), the engine's, the package's and the tests'
// types registered, and every platform service replaced by a double the
// test steers. A data folder may be handed in, so a second app can start
// where a first one stopped.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "tests/sdk/sdk_doubles.h"
#include "tests/support/test_app.h"

namespace sdk_test {

// A temporary assets root, removed with the object.
class TestAssets {
 public:
  TestAssets();
  ~TestAssets();
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;

  const std::filesystem::path& Root() const { return _root; }
  // Writes `text` to `path` below the root, making its folders.
  TestAssets& Write(std::string_view path, std::string_view text);

 private:
  std::filesystem::path _root;
};

// A temporary folder for preferences that outlives the apps using it.
class TestDataDir {
 public:
  TestDataDir();
  ~TestDataDir();
  TestDataDir(const TestDataDir&) = delete;
  TestDataDir& operator=(const TestDataDir&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The settings asset every dialog test needs; `url` is the privacy-policy address.
void WritePrivacySettings(TestAssets& assets, std::string_view url = "https://example.com/privacy");

class SdkApp : public test_support::TestApp {
 public:
  explicit SdkApp(const std::filesystem::path& assetsRoot, const std::filesystem::path& dataDir = {});

  FixedLocale& Locale() { return *_locale; }
  SwitchNetwork& Network() { return *_network; }
  RecordingBrowser& Browser() { return *_browser; }
  RecordingFacebook& Facebook() { return *_facebook; }
  engine::Content& Content() { return App().Get<engine::Content>(); }

  // How many captured log lines of `level` equal `text`.
  int CountLines(engine::LogLevel level, std::string_view text);

 private:
  FixedLocale* _locale;
  SwitchNetwork* _network;
  RecordingBrowser* _browser;
  RecordingFacebook* _facebook;
};

}  // namespace sdk_test
