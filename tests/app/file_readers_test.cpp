// Every reader of a file that comes from outside the program (the 3D physics
// settings, a consent string table, a render asset and a shader source, a
// font descriptor and a face, a sound, an image, the device's zone files), given a
// FIFO with no writer, a link to a device, a folder, a file one byte over its
// limit and a JSON text nested far too deep: each refuses it at once with one
// line naming the file, and the locale readers read it as absent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/wav_reader.h"
#include "engine/physics3d/physics_3d_settings.h"
#include "engine/platform/device_locale.h"
#include "engine/render/asset_json.h"
#include "engine/render/image.h"
#include "engine/render/shader.h"
#include "engine/ui/font.h"
#include "sdk/privacy/consent_strings.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, DeviceLink, Folder, Oversize, Deep };

struct KindCase {
  Kind kind;
  const char* name;
  const char* problem;  // what the error says of the file
};

const std::vector<KindCase> kKinds = {
    {Kind::Fifo, "a FIFO", "is a FIFO, not a regular file"},
    {Kind::DeviceLink, "a link to /dev/zero", "is a character device, not a regular file"},
    {Kind::Folder, "a folder", "is a folder, not a regular file"},
    {Kind::Oversize, "a file over the limit", "is larger than the limit of "},
    {Kind::Deep, "JSON nested 20000 deep", "nests deeper than "},
};

void Make(const fs::path& file, Kind kind, std::size_t limit) {
  fs::create_directories(file.parent_path());
  switch (kind) {
    case Kind::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); break;
    case Kind::DeviceLink: fs::create_symlink("/dev/zero", file); break;
    case Kind::Folder: fs::create_directories(file); break;
    case Kind::Oversize:
      std::ofstream(file) << "{}";
      fs::resize_file(file, limit + 1);  // sparse: nothing is written
      break;
    case Kind::Deep: std::ofstream(file) << std::string(20000, '[') << std::string(20000, ']'); break;
  }
}

// The message of what `read` throws; "read" when it throws nothing.
std::string ErrorOf(const std::function<void()>& read) {
  // A reader that blocks on the FIFO or reads /dev/zero for ever fails the test instead of hanging it.
  ::alarm(30);
  std::string outcome = "read";
  try {
    read();
  } catch (const std::exception& e) {
    outcome = e.what();
  }
  ::alarm(0);
  return outcome;
}

struct Reader {
  std::string name;
  fs::path file;       // below the test's folder: the one made hostile
  bool json;           // whether the deep case applies
  std::size_t limit;
  // Writes what the reader needs besides the hostile file, then reads; the outcome.
  std::function<std::string(const fs::path& root)> read;
  // The outcome of a reader that takes an unreadable file as absent; empty: an error naming the file.
  std::string absent;
};

class FileReaders : public ::testing::Test {
 protected:
  test_support::TemporaryFolder folder;
};

TEST_F(FileReaders, EveryReaderRefusesAFifoADeviceAFolderAnOversizeAndADeepFileAtOnceNamingIt) {
  const char* savedTz = std::getenv("TZ");
  const std::string tz = savedTz ? savedTz : "";
  ::unsetenv("TZ");
  const std::vector<Reader> readers = {
      {"3D physics settings", "settings/physics3d.json", true, engine::Physics3DSettings::kMaxFileBytes,
       [](const fs::path& root) { return ErrorOf([&] { engine::Physics3DSettings::Read(root); }); }},
      {"consent string table", "resources/Consent/Strings/fr.json", true,
       Tavrin::SDKManagement::Runtime::ConsentStrings::kMaxTableBytes,
       [](const fs::path& root) {
         engine::AppOptions options = test_support::QuietOptions();
         options.assetsDir = root;
         test_support::TestApp app(options);
         return ErrorOf([] { Tavrin::SDKManagement::Runtime::ConsentStrings::Text("fr", "gdpr.title"); });
       }},
      {"render asset", "Hostile.shader.json", true, engine::asset_json::kMaxFileBytes,
       [](const fs::path& root) { return ErrorOf([&] { engine::Shader::Load(root / "Hostile.shader.json", "H"); }); }},
      {"shader source", "hostile.vert", false, engine::asset_json::kMaxFileBytes,
       [](const fs::path& root) {
         std::ofstream(root / "Good.shader.json")
             << R"({"type": "Shader", "vertex": "hostile.vert", "fragment": "good.frag"})";
         std::ofstream(root / "good.frag") << "#version 300 es\nvoid main() {}\n";
         return ErrorOf([&] { engine::Shader::Load(root / "Good.shader.json", "Good"); });
       }},
      {"font descriptor", "Hostile.font.json", true, engine::Font::kMaxDescriptorBytes,
       [](const fs::path& root) { return ErrorOf([&] { engine::Font::Load(root / "Hostile.font.json"); }); }},
      {"font face", "hostile.ttf", false, engine::Font::kMaxFaceBytes,
       [](const fs::path& root) {
         std::ofstream(root / "Good.font.json") << R"({"type": "Font", "file": "hostile.ttf"})";
         return ErrorOf([&] { engine::Font::Load(root / "Good.font.json"); });
       }},
      {"sound", "hostile.wav", false, engine::kMaxWavFileBytes,
       [](const fs::path& root) { return ErrorOf([&] { engine::ReadWavFile(root / "hostile.wav"); }); }},
      {"image", "hostile.png", false, engine::Image::kMaxFileBytes,
       [](const fs::path& root) { return ErrorOf([&] { engine::Image::LoadPng(root / "hostile.png"); }); }},
      {"zone file", "Hostile/Zone", false, 1024 * 1024,
       [](const fs::path& root) {
         std::optional<bool> known;
         std::string error = ErrorOf([&] { known = engine::IsKnownTimeZone("Hostile/Zone", root); });
         return error != "read" ? error : known.value_or(true) ? "known" : "not a zone";
       },
       "not a zone"},
      {"time-zone setting", "etc/timezone", false, 64 * 1024,
       [](const fs::path& root) {
         std::string zone;
         std::string error = ErrorOf([&] { zone = engine::SystemTimeZone(root); });
         return error != "read" ? error : zone;
       },
       "UTC"},
  };
  for (const Reader& reader : readers)
    for (const KindCase& kind : kKinds) {
      if (kind.kind == Kind::Deep && !reader.json) continue;
      SCOPED_TRACE(reader.name + " as " + kind.name);
      const fs::path root = folder.Path() / "case";
      fs::remove_all(root);
      Make(root / reader.file, kind.kind, reader.limit);
      const std::string outcome = reader.read(root);
      if (!reader.absent.empty()) {
        EXPECT_EQ(outcome, reader.absent);
        continue;
      }
      EXPECT_NE(outcome.find(reader.file.string()), std::string::npos) << outcome;
      EXPECT_NE(outcome.find(kind.problem), std::string::npos) << outcome;
      EXPECT_EQ(outcome.find('\n'), std::string::npos) << outcome;
    }
  if (savedTz) ::setenv("TZ", tz.c_str(), 1);
}

TEST(FloatFields, AValueInfiniteAsAFloatIsOutOfRangeInTheSettingsAndTheRenderAssetsToo) {
  struct Case {
    const char* field;
    std::function<void(const char* value)> read;
  };
  const std::vector<Case> fields = {
      {"gravity[1]",
       [](const char* v) {
         engine::Physics3DSettings::Parse(std::string(R"({"gravity": [0, )") + v + ", 0]}", "f");
       }},
      {"properties._Scale",
       [](const char* v) {
         engine::Shader::Parse(nlohmann::json::parse(std::string(R"({"type": "Shader", "vertex": "v", "fragment": "f",
                                                               "properties": {"_Scale": )") + v + "}}"),
                               "S", [](const std::string&) { return std::string("#version 300 es\n"); });
       }},
      {"properties._Tint[2]",
       [](const char* v) {
         engine::Shader::Parse(nlohmann::json::parse(std::string(R"({"type": "Shader", "vertex": "v", "fragment": "f",
                                                               "properties": {"_Tint": [1, 1, )") + v + ", 1]}}"),
                               "S", [](const std::string&) { return std::string("#version 300 es\n"); });
       }},
  };
  // The largest int and a negative number are finite and taken; past the largest float is not.
  for (const Case& f : fields)
    for (const char* value : {"1e39", "-1e39", "2147483647", "-1"}) {
      SCOPED_TRACE(std::string(f.field) + " = " + value);
      const std::string outcome = ErrorOf([&] { f.read(value); });
      if (value[0] == '2' || std::string(value) == "-1") {
        EXPECT_EQ(outcome, "read");
      } else {
        EXPECT_NE(outcome.find(std::string(f.field) + ": " + (value[0] == '-' ? "-1e+39" : "1e+39") +
                               " is out of range"),
                  std::string::npos)
            << outcome;
      }
    }
}

}  // namespace
