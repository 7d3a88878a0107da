#pragma once
// Small operations that game code uses as if they were members of the
// engine's types and of lists: delayed and repeated calls on a component,
// copying scene objects, setting one world coordinate, the edges of UI
// rectangles, layer masks, and a few list and random helpers. Each takes the thing it extends as its first
// argument.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/task/routine.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace GameSystem {

class Extensions {
 public:
  // Routines on `self`: they run on the main loop and end when `self` is
  // destroyed. The delayed action never runs within the calling frame, not
  // even with a delay of 0. Both throw std::invalid_argument without an action.
  static void ExecWithDelay(engine::Component& self, float delay, std::function<void()> action);
  static void ExecNextFrame(engine::Component& self, std::function<void()> action);
  // Calls `action` at once, then every `interval` seconds until the handle is
  // stopped or `self` is destroyed. A missing action makes a routine that only waits.
  static engine::Routine ExecWithInterval(engine::Component& self, float interval, std::function<void()> action);

  // A copy of `obj` (components and children) under `obj`'s parent, with its local position and scale.
  static engine::GameObject& Clone(const engine::GameObject& obj);
  // The `index`-th child in the engine's child order; throws std::out_of_range when there is none.
  static engine::GameObject& GetChild(const engine::GameObject& self, int index);
  // World coordinates; the other two stay.
  static void SetX(engine::Transform& transform, float x);
  static void SetY(engine::Transform& transform, float y);

  // A UI rectangle's edges as distances from its anchors: left and bottom
  // are the lower-left offset, right and top the upper-right offset negated.
  // Each setter changes one coordinate and leaves the other.
  static void SetLeft(engine::RectTransform& rt, float left);
  static void SetRight(engine::RectTransform& rt, float right);
  static void SetTop(engine::RectTransform& rt, float top);
  static void SetBottom(engine::RectTransform& rt, float bottom);
  // Lower-left offset (left, bottom), upper-right offset (-right, -top); note the argument order.
  static void SetOffsets(engine::RectTransform& rt, float left, float top, float bottom, float right);

  // Bit `layer` modulo 32 of the mask.
  static bool Contains(std::int32_t mask, int layer) {
    return ((static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(layer) & 31u)) & 1u) != 0;
  }
  // The vector seen from above: (x, z).
  static engine::Vector2 GetTopDownVector(engine::Vector3 self) { return {self.x, self.z}; }
  // 0 <= n < self, from the app's random generator.
  static int GetRandom(int self);
  static int ToZero(int& self) { return self = 0; }

  // Lists: anything with std::size and indexing (vectors, arrays, deques).
  template <class List>
  static decltype(auto) GetFirst(List& list) {
    CheckNotEmpty(std::size(list), "GetFirst");
    return list[0];
  }
  template <class List>
  static decltype(auto) GetLast(List& list) {
    CheckNotEmpty(std::size(list), "GetLast");
    return list[std::size(list) - 1];
  }
  template <class List>
  static decltype(auto) GetRandomOne(List& list) {
    CheckNotEmpty(std::size(list), "GetRandomOne");
    return list[static_cast<std::size_t>(GetRandom(static_cast<int>(std::size(list))))];
  }
  template <class List>
  static bool IsEmpty(const List& list) {
    return std::size(list) == 0;
  }
  // Fisher-Yates from the back (Durstenfeld): n - 1 draws for n elements,
  // the i-th from back swapping with a draw from 0 to i inclusive.
  template <class List>
  static void Shuffle(List& list) {
    for (int i = static_cast<int>(std::size(list)) - 1; i >= 1; --i) {
      const int j = GetRandom(i + 1);
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

 private:
  static void CheckNotEmpty(std::size_t count, const char* operation) {
    if (count == 0) throw std::out_of_range(std::string(operation) + ": the list is empty (index out of range)");
  }
};

}  // namespace GameSystem
