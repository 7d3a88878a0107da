#pragma once
// Components: behaviour attached to a game object. The engine calls the
// protected hooks; game code overrides the ones it needs.
//
// Order: a scene load creates every object, runs every Awake (then OnEnable)
// in creation order, then every Start before the first frame. A component
// created during play gets Awake at once and Start before its first Update.
// Objects that are inactive wait with Awake until they first become active.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  // The demangled type name, used in error lines.
  std::string TypeName() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;
  // Copies are made only by Instantiate, which attaches them to the copy.
  Component(const Component& other)
      : Object(other), _enabled(other._enabled), _unusedFrameHooks(other._unusedFrameHooks) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults of the frame hooks note that the type leaves them alone, so
  // the scene stops calling them on this component (and on its copies).
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentCalls;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);
  enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

  GameObject* _gameObject = nullptr;
  CloneFn _clone = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool _started = false;
  bool _destroyRequested = false;
  std::uint8_t _unusedFrameHooks = 0;  // FrameHook bits whose default ran
};

}  // namespace engine
