/*
 * Gathers key changes by name as pending flags, which BeginFrame turns into the state the queries
 * read. A change made through SetKey stays unseen until then. Input forwards to the Keyboard of
 * the current context.
 */
#include "engine/input/keyboard.h"

#include "engine/core/context.h"

namespace engine {

void Keyboard::SetKey(const std::string& key, bool down) {
  for (auto& k : _keys)
    if (k.name == key) {
      (down ? k.pendingDown : k.pendingUp) = true;
      return;
    }
  KeyState k;
  k.name = key;
  (down ? k.pendingDown : k.pendingUp) = true;
  _keys.push_back(std::move(k));
}

void Keyboard::BeginFrame() {
  for (auto& k : _keys) {
    // Worked out before held changes, so a repeated press of a held key gives no new down. A key
    // tapped within one frame reports down and up together and ends not held.
    k.down = k.pendingDown && !k.held;
    k.up = k.pendingUp && (k.held || k.pendingDown);
    if (k.pendingDown) k.held = true;
    if (k.pendingUp) k.held = false;
    k.pendingDown = k.pendingUp = false;
  }
}

const Keyboard::KeyState* Keyboard::Find(std::string_view key) const {
  for (auto& k : _keys)
    if (k.name == key) return &k;
  return nullptr;
}

bool Keyboard::IsHeld(std::string_view key) const {
  auto* k = Find(key);
  return k && k->held;
}
bool Keyboard::WentDown(std::string_view key) const {
  auto* k = Find(key);
  return k && k->down;
}
bool Keyboard::WentUp(std::string_view key) const {
  auto* k = Find(key);
  return k && k->up;
}

bool Input::GetKey(std::string_view key) { return Keyboard::Current().IsHeld(key); }
bool Input::GetKeyDown(std::string_view key) { return Keyboard::Current().WentDown(key); }
bool Input::GetKeyUp(std::string_view key) { return Keyboard::Current().WentUp(key); }

Keyboard& Keyboard::Current() { return Context::Current().Get<Keyboard>(); }

}  // namespace engine
