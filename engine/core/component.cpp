/*
 * Turns a component's enabled flag into OnEnable and OnDisable calls, and notes which frame hooks
 * a type leaves alone. An exception from a hook ends in Report, which builds the
 * "object/type.hook" label for the log line.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/component_calls.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is used instead.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string full = status == 0 && name ? name.get() : mangled;
  // Drop the namespace: "Board/Piece.Update" reads better than "Board/games::Piece.Update".
  auto template_start = full.find('<');
  // The search starts at the '<' so that a "::" inside template arguments is not taken:
  // "games::Pool<ui::Icon>" gives "Pool<ui::Icon>".
  auto cut = full.rfind("::", template_start);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

void Component::FixedUpdate() { _unusedFrameHooks |= kFixedUpdateHook; }
void Component::Update() { _unusedFrameHooks |= kUpdateHook; }
void Component::LateUpdate() { _unusedFrameHooks |= kLateUpdateHook; }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  GameObject::NoteHierarchyChange();
  if (!_awoken || !_gameObject->ActiveInHierarchy()) return;
  if (enabled && !_enabledCalled) {
    // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
    // OnDisable.
    _enabledCalled = true;
    ComponentCalls::OnEnable(*this);
  } else if (!enabled && _enabledCalled) {
    _enabledCalled = false;
    ComponentCalls::OnDisable(*this);
  }
}

void ComponentCalls::Report(const Component& c, const char* hookName, std::exception_ptr error) {
  LogCaughtException(c.GetGameObject().Name() + "/" + c.TypeName() + "." + hookName, error);
}

}  // namespace engine
