/*
 * Runs delayed, next-frame and repeating actions as coroutines started on a component, and wraps
 * short operations on scene objects, transforms and UI rectangles. The two one-shot calls check
 * their action before the routine starts, while the repeating one accepts an empty action and
 * returns its handle. The single-coordinate setters read the current value, replace one part and
 * write the whole back.
 */
#include "framework/extensions.h"

#include "engine/core/random_source.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/rect_transform.h"

namespace GameSystem {

namespace {

// The routines take what they need by value: it lives in the coroutine frame.
engine::Task<void> DelayThenCall(float delay, std::function<void()> action) {
  co_await engine::WaitSeconds(delay);
  action();
}

engine::Task<void> NextFrameThenCall(std::function<void()> action) {
  co_await engine::NextFrame();
  action();
}

engine::Task<void> CallEveryInterval(float interval, std::function<void()> action) {
  for (;;) {
    // Tested on each pass, since calling an empty std::function throws std::bad_function_call. The
    // wait comes after the call, so the first call has no delay.
    if (action) action();
    co_await engine::WaitSeconds(interval);
  }
}

// Fails while the caller is still running; without it an empty action would throw only later,
// inside the coroutine after its wait.
void RequireAction(const std::function<void()>& action, const char* operation) {
  if (!action) throw std::invalid_argument(std::string(operation) + ": no action given");
}

}  // namespace

void Extensions::ExecWithDelay(engine::Component& self, float delay, std::function<void()> action) {
  RequireAction(action, "ExecWithDelay");
  engine::StartRoutine(self, DelayThenCall(delay, std::move(action)));
}

void Extensions::ExecNextFrame(engine::Component& self, std::function<void()> action) {
  RequireAction(action, "ExecNextFrame");
  engine::StartRoutine(self, NextFrameThenCall(std::move(action)));
}

engine::Routine Extensions::ExecWithInterval(engine::Component& self, float interval, std::function<void()> action) {
  return engine::StartRoutine(self, CallEveryInterval(interval, std::move(action)));
}

engine::GameObject& Extensions::Clone(const engine::GameObject& obj) {
  const engine::Transform& source = obj.GetTransform();
  engine::GameObject& copy = engine::Instantiate(obj, source.Parent());
  // Local values fit because the copy has the same parent as the source.
  copy.GetTransform().SetLocalPosition(source.LocalPosition());
  copy.GetTransform().SetLocalScale(source.LocalScale());
  return copy;
}

engine::GameObject& Extensions::GetChild(const engine::GameObject& self, int index) {
  return self.GetTransform().GetChild(index).GetGameObject();
}

void Extensions::SetX(engine::Transform& transform, float x) {
  engine::Vector3 p = transform.Position();
  transform.SetPosition({x, p.y, p.z});
}

void Extensions::SetY(engine::Transform& transform, float y) {
  engine::Vector3 p = transform.Position();
  transform.SetPosition({p.x, y, p.z});
}

void Extensions::SetLeft(engine::RectTransform& rt, float left) { rt.SetOffsetMin({left, rt.OffsetMin().y}); }
void Extensions::SetRight(engine::RectTransform& rt, float right) { rt.SetOffsetMax({-right, rt.OffsetMax().y}); }
void Extensions::SetTop(engine::RectTransform& rt, float top) { rt.SetOffsetMax({rt.OffsetMax().x, -top}); }
void Extensions::SetBottom(engine::RectTransform& rt, float bottom) { rt.SetOffsetMin({rt.OffsetMin().x, bottom}); }

// For example left 10, top 20, bottom 30, right 40 gives a lower-left offset of (10, 30) and an
// upper-right offset of (-40, -20).
void Extensions::SetOffsets(engine::RectTransform& rt, float left, float top, float bottom, float right) {
  rt.SetOffsetMin({left, bottom});
  rt.SetOffsetMax({-right, -top});
}

// The upper bound is excluded, so Shuffle passes i + 1 to let an element stay in place.
int Extensions::GetRandom(int self) { return engine::Random::Range(0, self); }

}  // namespace GameSystem
