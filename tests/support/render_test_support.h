#pragma once
// Helpers for the render tests: files in a temporary folder, and pixel
// checks that write the frame as a PNG next to the test binaries when they
// fail, so a broken picture can be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/image.h"

namespace render_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const {
    std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

 private:
  std::filesystem::path _path;
};

inline std::string Describe(engine::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

// Writes the frame at the first failed check of a test, named after the test.
inline std::string SaveForInspection(const engine::Image& frame) {
  static std::set<std::string> written;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
  std::filesystem::path file = std::filesystem::path(PROTOTYPES_TEST_BINARY_DIR) / name;
  if (written.insert(name).second) frame.WritePng(file);
  return file.string();
}

// Screen pixels, origin at the lower-left.
inline void ExpectPixel(const engine::Image& frame, int x, int y, engine::Color32 expected, int tolerance = 2) {
  engine::Color32 got = frame.Pixel(x, y);
  if (!Near(got, expected, tolerance))
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Describe(got) << ", expected " << Describe(expected)
                  << "; frame written to " << SaveForInspection(frame);
}

}  // namespace render_test
