// The maker's tools on the real program, headless: the debug overlay drawn
// over the connect game (kept as build/screenshots/overlay-connect.png) and
// leaving the rest of the frame as it was, and a trace of 100 frames.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class MakerTools : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prototypes-tools-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(std::vector<std::string> args) {
    const fs::path program = fs::path(PROTOTYPES_TEST_BINARY_DIR) / "prototypes";
    args.insert(args.begin(), {program.string(), "--headless", "--data-dir", (dir / "data").string(), "--scene",
                               "ConnectBattle", "--size", "540x960"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(MakerTools, TheOverlayDrawsOverTheConnectGameAtTheTopLeftAndNowhereElse) {
  const fs::path plain = dir / "plain.png", overlaid = dir / "overlaid.png";
  ASSERT_EQ(Run({"--frames", "90", "--screenshot", plain.string()}), 0);
  ASSERT_EQ(Run({"--frames", "90", "--overlay", "--screenshot", overlaid.string()}), 0);
  const fs::path kept = fs::path(PROTOTYPES_ASSETS_DIR).parent_path() / "build" / "screenshots";
  fs::create_directories(kept);
  fs::copy_file(overlaid, kept / "overlay-connect.png", fs::copy_options::overwrite_existing);

  const engine::Image a = engine::Image::LoadPng(plain), b = engine::Image::LoadPng(overlaid);
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  // The panel's box: where the two frames differ.
  int minX = a.Width(), minY = a.Height(), maxX = -1, maxY = -1;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "the overlay changed nothing";
  // At the top left (rows bottom up), within the left two thirds and the top half, with text and a graph in it.
  EXPECT_LT(minX, a.Width() / 20);
  EXPECT_GT(maxY, a.Height() * 19 / 20);
  EXPECT_LT(maxX, a.Width() * 2 / 3);
  EXPECT_GT(minY, a.Height() / 2);
  EXPECT_GT(maxX - minX, a.Width() / 4);
  EXPECT_GT(maxY - minY, a.Height() / 10);
}

TEST_F(MakerTools, ATraceOfAHundredFramesHoldsOneEventPerPhasePerFrame) {
  const fs::path trace = dir / "trace.json";
  ASSERT_EQ(Run({"--frames", "100", "--trace", trace.string()}), 0);
  const nlohmann::json doc = nlohmann::json::parse(std::ifstream(trace));
  std::map<std::string, int> perPhase;
  std::map<long, int> perFrame;
  for (const auto& e : doc.at("traceEvents")) {
    if (e.at("ph") != "X") continue;
    ++perPhase[e.at("name").get<std::string>()];
    ++perFrame[e.at("args").at("frame").get<long>()];
    EXPECT_GE(e.at("dur").get<double>(), 0);
    EXPECT_TRUE(e.at("args").at("allocations").is_number_integer());
  }
  EXPECT_EQ(perPhase.size(), 8u);
  for (const auto& [name, count] : perPhase) EXPECT_EQ(count, 100) << name;
  EXPECT_EQ(perFrame.size(), 100u);
  for (const auto& [frame, count] : perFrame) EXPECT_EQ(count, 8) << frame;
  // A trace that cannot be written stops the run before it starts, naming the flag.
  EXPECT_EQ(Run({"--frames", "1", "--trace", "/proc/no/such/place/trace.json"}), 2);
}

}  // namespace
