// Checks the committed sprites and sounds for what their users rely on:
// sprite settings that match their textures, nine-slice borders whose middle
// stretches without distortion, tintable sprites free of colour, and sounds
// in the one WAV format the player reads that start and end in silence.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/app.h"
#include "tests/support/test_app.h"

namespace {

std::filesystem::path AssetsRoot() {
  engine::App app(test_support::QuietOptions());
  return app.AssetsDir();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, as stored

  // Pixel with the origin at the lower-left, as sprite rectangles count.
  const std::uint8_t* At(int x, int y) const {
    return &rgba[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
  }
};

Picture LoadPicture(const std::filesystem::path& file) {
  Picture p;
  std::uint8_t* data = stbi_load(file.string().c_str(), &p.width, &p.height, &p.channelsInFile, 4);
  if (data == nullptr) return p;
  p.rgba.assign(data, data + static_cast<std::size_t>(p.width * p.height * 4));
  stbi_image_free(data);
  return p;
}

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) { return std::equal(a, a + 4, b); }

int ColouredPixels(const Picture& picture) {
  int coloured = 0;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    const std::uint8_t* px = &picture.rgba[i];
    if (px[3] != 0 && (px[0] != px[1] || px[1] != px[2])) ++coloured;
  }
  return coloured;
}

struct SpriteCase {
  const char* name;
  bool tintable;
};

// Every sprite the scenes refer to; the tintable ones take their colour from the scene.
constexpr SpriteCase kSprites[] = {
    {"white", true},          {"panel", true},           {"button", true},        {"slider_background", false},
    {"slider_fill", false},   {"slider_handle", false},  {"checkbox", false},     {"checkmark", false},
    {"piece_disc", true},     {"bag_tile", true},        {"item_tile", true},     {"grid_cell", true},
    {"joystick_ring", false}, {"joystick_knob", false},  {"fruit", false},        {"ball", false},
    {"ship", false},          {"loading_spinner", true}, {"backpack_slot", true}, {"bag_satchel", false},
    {"bag_pouch", false},     {"bag_quiver", false},     {"bag_pack", false},     {"item_sword", false},
    {"item_shield", false},   {"item_potion", false},    {"item_bow", false},     {"item_gem", false},
    {"item_dagger", false},
};

TEST(GeneratedSprites, SettingsMatchTheirTexturesAndBordersStretchCleanly) {
  const std::filesystem::path folder = AssetsRoot() / "sprites";
  for (const SpriteCase& sprite : kSprites) {
    SCOPED_TRACE(sprite.name);
    const std::filesystem::path settingsFile = folder / (std::string(sprite.name) + ".sprite.json");
    ASSERT_TRUE(std::filesystem::exists(settingsFile));
    const nlohmann::json settings = nlohmann::json::parse(std::ifstream(settingsFile));
    EXPECT_EQ(settings.size(), 7u);
    EXPECT_EQ(settings.at("type"), "Sprite");
    EXPECT_EQ(settings.at("texture"), std::string(sprite.name) + ".png");
    EXPECT_EQ(settings.at("pivot"), nlohmann::json::parse("[0.5, 0.5]"));
    EXPECT_EQ(settings.at("pixelsPerUnit"), 100);
    EXPECT_EQ(settings.at("meshType"), "FullRect");

    const Picture picture = LoadPicture(folder / settings.at("texture").get<std::string>());
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_EQ(picture.channelsInFile, 4);
    const auto rect = settings.at("rect").get<std::vector<int>>();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_EQ(rect, (std::vector<int>{0, 0, picture.width, picture.height}));

    const auto border = settings.at("border").get<std::vector<int>>();
    ASSERT_EQ(border.size(), 4u);
    const int left = border[0], bottom = border[1], right = border[2], top = border[3];
    ASSERT_TRUE(left >= 0 && bottom >= 0 && right >= 0 && top >= 0);
    ASSERT_LT(left + right, picture.width);
    ASSERT_LT(bottom + top, picture.height);
    // The columns between the left and right borders are stretched sideways,
    // the rows between the bottom and top borders upwards: each must be one
    // repeated pixel along its stretch, or stretching would smear a detail.
    int smeared = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const bool stretchedSideways = left + right > 0 && x >= left && x < picture.width - right;
        const bool stretchedUpwards = bottom + top > 0 && y >= bottom && y < picture.height - top;
        if (stretchedSideways && !SamePixel(picture.At(x, y), picture.At(left, y))) ++smeared;
        if (stretchedUpwards && !SamePixel(picture.At(x, y), picture.At(x, bottom))) ++smeared;
      }
    }
    EXPECT_EQ(smeared, 0) << "pixels in the stretched middle that differ along the stretch";

    if (sprite.tintable) {
      EXPECT_EQ(ColouredPixels(picture), 0) << "a sprite that scenes tint must be grey";
    }
  }
}

TEST(GeneratedSprites, PieceDiscIsLightEnoughToTakeATint) {
  const Picture disc = LoadPicture(AssetsRoot() / "sprites" / "piece_disc.png");
  ASSERT_FALSE(disc.rgba.empty());
  const std::uint8_t* centre = disc.At(disc.width / 2, disc.height / 2);
  EXPECT_EQ(centre[3], 255);
  EXPECT_GE(centre[0], 220);
  // Round, with an anti-aliased edge: the corners are empty, and going up the
  // middle column the first covered pixel is only partly covered.
  EXPECT_EQ(disc.At(0, 0)[3], 0);
  int y = 0;
  while (y < disc.height && disc.At(disc.width / 2, y)[3] == 0) ++y;
  ASSERT_LT(y, disc.height / 2);
  EXPECT_LT(disc.At(disc.width / 2, y)[3], 255);
}

// Every bag and item sprite is drawn to its shape: 100 pixels per cell of the
// shape's bounding box, its body cells painted and its empty cells clear.
TEST(GeneratedSprites, BackpackShapesShowTheirBodyCellsAndNothingElse) {
  const std::filesystem::path root = AssetsRoot();
  int shapes = 0;
  for (const char* folder : {"resources/Backpack/Bag", "resources/Backpack/Item"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      SCOPED_TRACE(entry.path().filename().string());
      const nlohmann::json shape = nlohmann::json::parse(std::ifstream(entry.path()));
      const int width = shape.at("Width"), height = shape.at("Height");
      const auto map = shape.at("SizeMap").get<std::vector<int>>();
      ASSERT_EQ(map.size(), static_cast<std::size_t>(width * height));
      // The shipped shapes fill their maps' bounding boxes, so the map is the box.
      const nlohmann::json settings =
          nlohmann::json::parse(std::ifstream(root / shape.at("Sprite").at("asset").get<std::string>()));
      const Picture picture = LoadPicture(root / "sprites" / settings.at("texture").get<std::string>());
      ASSERT_EQ(picture.width, width * 100);
      ASSERT_EQ(picture.height, height * 100);
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
          const bool body = map[static_cast<std::size_t>(row * width + column)] == 1;
          int painted = 0;
          for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) painted += picture.At(column * 100 + x, (height - 1 - row) * 100 + y)[3] > 0;
          if (body) EXPECT_GT(painted, 7000) << "body cell (" << column << ", " << row << ") is not painted";
          else EXPECT_EQ(painted, 0) << "empty cell (" << column << ", " << row << ") is painted";
        }
      ++shapes;
    }
  }
  EXPECT_GE(shapes, 10);
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(GeneratedSounds, AreShortMonoPcmThatStartAndEndInSilence) {
  const std::filesystem::path folder = AssetsRoot() / "sounds";
  for (const char* name : {"click", "link_chime", "toggle_on", "toggle_off"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = ReadBytes(folder / (std::string(name) + ".wav"));
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(U32(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(file, 16), 16u);
    EXPECT_EQ(U16(file, 20), 1);  // PCM
    EXPECT_EQ(U16(file, 22), 1);  // mono
    EXPECT_EQ(U32(file, 24), 44100u);
    EXPECT_EQ(U32(file, 28), 88200u);
    EXPECT_EQ(U16(file, 32), 2);
    EXPECT_EQ(U16(file, 34), 16);
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    ASSERT_EQ(U32(file, 40), file.size() - 44);

    std::vector<int> samples;
    for (std::size_t at = 44; at + 1 < file.size(); at += 2)
      samples.push_back(static_cast<std::int16_t>(U16(file, at)));
    ASSERT_GT(samples.size(), 441u);    // longer than 10 ms
    EXPECT_LT(samples.size(), 44100u);  // shorter than a second
    int peak = 0;
    long long sum = 0;
    for (int s : samples) {
      peak = std::max(peak, std::abs(s));
      sum += s;
    }
    EXPECT_GT(peak, 32767 / 4);  // clearly audible
    EXPECT_LT(peak, 32767);      // never clipped
    EXPECT_LT(std::abs(static_cast<double>(sum) / static_cast<double>(samples.size())), peak * 0.02);
    // Soft edges: silent at both ends, fading in over the first quarter
    // millisecond and out over the last millisecond, so neither the start nor
    // the end of the sound is a step that clicks.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LE(std::abs(samples.back()), 8);
    int loudestAtStart = 0;
    int loudestAtEnd = 0;
    for (std::size_t i = 0; i < 44; ++i) {
      if (i < 11) loudestAtStart = std::max(loudestAtStart, std::abs(samples[i]));
      loudestAtEnd = std::max(loudestAtEnd, std::abs(samples[samples.size() - 1 - i]));
    }
    EXPECT_LT(loudestAtStart, peak / 4);
    EXPECT_LT(loudestAtEnd, peak / 8);
  }
}

}  // namespace
