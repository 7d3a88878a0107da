#pragma once
// Types the content tests (and the scene-file fuzzer) load from the files
// under fixtures/: a component with a field of every kind, a small component
// to refer to, an abstract component, data assets with an abstract base, a
// registered struct, and two asset kinds of other modules' sort (a plain
// value and an Object).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/prefab.h"
#include "engine/core/handle.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector2_int.h"
#include "engine/core/math/vector3.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace fixtures {

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

struct Span {
  float from = 0;
  float to = 1;
  engine::Handle<engine::GameObject> marker;
  static void Register(engine::TypeRegistry& types);
};

class Region : public engine::Asset {
 public:
  std::string Code;
  std::vector<std::string> Zones;
  engine::Handle<engine::GameObject> Landmark;  // only prefabs: an asset file holds no objects
  // A region without a code cannot be told apart from the others.
  void CheckLoaded(engine::ReadContext& file) const override;
  static void Register(engine::TypeRegistry& types);
};

class Check : public engine::Asset {
 public:
  virtual std::string Kind() const = 0;
  static void Register(engine::TypeRegistry& types);
};

class CodeCheck : public Check {
 public:
  std::string Kind() const override { return "code"; }
  const std::vector<std::shared_ptr<Region>>& Regions() const { return _regions; }
  static void Register(engine::TypeRegistry& types);

 private:
  std::vector<std::shared_ptr<Region>> _regions;
};

class ZoneCheck : public Check {
 public:
  std::string Kind() const override { return "zone"; }
  static void Register(engine::TypeRegistry& types);
};

// A text file: an asset kind that is neither an engine Asset nor an Object.
struct Note {
  std::string text;
};

// A clip-like asset that is an Object, held by fields as a Handle.
class Beep : public engine::Object {
 public:
  explicit Beep(std::string name) : Object(std::move(name)) {}
};

class Label : public engine::Component {
 public:
  std::string Text;
  bool Awoken = false;
  static inline int AwakeCount = 0;  // across instances, for scenes that are gone
  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override {
    Awoken = true;
    ++AwakeCount;
  }
};

class Shape : public engine::Component {
 public:
  virtual int Corners() const = 0;
  static void Register(engine::TypeRegistry& types);
};

class Square : public Shape {
 public:
  int Corners() const override { return 4; }
  float Side = 1;
  static void Register(engine::TypeRegistry& types);
};

// A component that cannot work without its label and its region, with counts that size work.
class Rig : public engine::Component {
 public:
  engine::Handle<Label> Needed;
  std::shared_ptr<Region> Home;
  engine::Handle<Label> Optional;
  int Pool = 8;
  float Length = 1;
  static void Register(engine::TypeRegistry& types);
};

class Gauge : public engine::Component {
 public:
  int Count = 4;
  std::uint8_t Small = 0;
  std::uint64_t Big = 0;
  double Precise = 0;
  bool Flag = false;
  std::string Title;
  Mood Temper = Mood::Calm;
  engine::Vector2 V2;
  engine::Vector3 V3;
  engine::Vector2Int Cell;
  engine::Quaternion Turn;
  engine::Rect Area;
  engine::Color Tint = engine::Color::White();
  std::vector<int> Numbers;
  std::vector<bool> Flags;
  std::array<float, 3> Triple{};
  std::vector<std::vector<int>> Grid;
  std::vector<engine::Color> _colors;
  engine::Handle<engine::GameObject> Target;
  engine::Handle<Label> Text;
  engine::Handle<engine::Component> AnyPart;
  engine::Handle<Shape> Outline;
  std::vector<engine::Handle<Label>> Texts;
  engine::Handle<Label> TemplateLabel;
  std::shared_ptr<engine::Prefab> Template;
  std::shared_ptr<Region> Home;
  std::vector<std::shared_ptr<Check>> Checks;
  std::shared_ptr<const Note> Memo;
  engine::Handle<Beep> Sound;
  Span Range;
  std::vector<Span> Spans;
  bool Awoken = false;

  float Time() const { return _time; }
  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override { Awoken = true; }

 private:
  float _time = 0;
};

// Everything above, with the engine's own types and the two extra asset kinds
// (".txt" notes, ".beep" sounds).
void RegisterFixtureTypes(engine::TypeRegistry& types);

}  // namespace fixtures
