/*
 * Builds the world an SDK test runs in. TestAssets and TestDataDir each own a temporary folder
 * that goes when they do, so they must outlive the SdkApp started on them. SdkApp passes both
 * paths to its base as options, registers the types asset files may name, then hands its doubles
 * to the app and keeps plain pointers for steering them.
 */
#include "tests/sdk/sdk_test_app.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/platform/platform_services.h"
#include "engine/ui/ui_types.h"
#include "framework/framework_types.h"
#include "sdk/init/facebook_sdk.h"
#include "sdk/register_sdk_types.h"
#include "tests/sdk/sdk_test_types.h"
#include "tests/support/engine_types.h"
#include "widgets/widget_types.h"

namespace sdk_test {

namespace {

std::filesystem::path MakeTemporaryFolder(const char* prefix) {
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer; on success the pattern
  // holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  return pattern;
}

engine::AppOptions Options(const std::filesystem::path& assetsRoot, const std::filesystem::path& dataDir) {
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = assetsRoot;
  options.dataDir = dataDir;
  return options;
}

}  // namespace

TestAssets::TestAssets() : _root(MakeTemporaryFolder("sdk-assets")) {}

TestAssets::~TestAssets() {
  // With an error_code, remove_all reports failure instead of throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(_root, ec);
}

TestAssets& TestAssets::Write(std::string_view path, std::string_view text) {
  const std::filesystem::path file = _root / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  // A failed open shows up here too, since it leaves the stream in a failed state.
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return *this;
}

TestDataDir::TestDataDir() : _path(MakeTemporaryFolder("sdk-data")) {}

TestDataDir::~TestDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

void WritePrivacySettings(TestAssets& assets, std::string_view url) {
  assets.Write("resources/Settings/PrivacySettings.asset.json",
               R"({"type": "PrivacySettings", "PrivacyPolicyUrl": ")" + std::string(url) + R"("})");
}

SdkApp::SdkApp(const std::filesystem::path& assetsRoot, const std::filesystem::path& dataDir)
    : TestApp(Options(assetsRoot, dataDir)) {
  engine::TypeRegistry& types = Content().Types();
  test_support::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  GameSystem::RegisterFrameworkTypes(types);
  Tavrin::SDKManagement::Runtime::RegisterSdkTypes(types);
  widgets::RegisterWidgetTypes(types);  // the dialogs' buttons
  RegisterTestTypes(types);
  // The journal outlives each app, so building a second SdkApp in a test also drops the first
  // one's entries.
  Journal().clear();

  auto& services = App().Get<engine::PlatformServices>();
  auto locale = std::make_unique<FixedLocale>();
  auto network = std::make_unique<SwitchNetwork>();
  auto browser = std::make_unique<RecordingBrowser>();
  auto facebook = std::make_unique<RecordingFacebook>();
  // Taken before the moves below empty the unique_ptrs. These pointers own nothing and hold only
  // while the double stays installed.
  _locale = locale.get();
  _network = network.get();
  _browser = browser.get();
  _facebook = facebook.get();
  services.SetLocale(std::move(locale));
  services.SetNetwork(std::move(network));
  services.SetBrowser(std::move(browser));
  App().Get<Tavrin::SDKManagement::Runtime::FacebookSdks>().Set(std::move(facebook));
}

// Text must match in full: "___sdk (TestInitializer) initialize" does not count the line ending in
// "initialized".
int SdkApp::CountLines(engine::LogLevel level, std::string_view text) {
  int count = 0;
  for (const auto& line : Log().Captured())
    if (line.level == level && line.text == text) ++count;
  return count;
}

}  // namespace sdk_test
