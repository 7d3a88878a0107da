#pragma once
// Calls a component hook and keeps a thrown exception from leaving it: the
// error goes to the log with the object and component names, and the frame
// goes on with the next component.
#include <exception>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

class ComponentCalls {
 public:
  template <class Hook, class... Args>
  static void Call(Component& c, const char* hookName, Hook hook, Args... args) {
    try {
      (c.*hook)(args...);
    } catch (...) {
      Report(c, hookName, std::current_exception());
    }
  }
  static void Awake(Component& c) { Call(c, "Awake", &Component::Awake); }
  static void OnEnable(Component& c) { Call(c, "OnEnable", &Component::OnEnable); }
  static void Start(Component& c) { Call(c, "Start", &Component::Start); }
  static void FixedUpdate(Component& c) { Call(c, "FixedUpdate", &Component::FixedUpdate); }
  static void Update(Component& c) { Call(c, "Update", &Component::Update); }
  static void LateUpdate(Component& c) { Call(c, "LateUpdate", &Component::LateUpdate); }
  static void OnDisable(Component& c) { Call(c, "OnDisable", &Component::OnDisable); }
  static void OnDestroy(Component& c) { Call(c, "OnDestroy", &Component::OnDestroy); }
  static void Pause(Component& c, bool p) { Call(c, "OnApplicationPause", &Component::OnApplicationPause, p); }
  static void Focus(Component& c, bool f) { Call(c, "OnApplicationFocus", &Component::OnApplicationFocus, f); }
  static void Quit(Component& c) { Call(c, "OnApplicationQuit", &Component::OnApplicationQuit); }

 private:
  static void Report(const Component& c, const char* hookName, std::exception_ptr error);
};

}  // namespace engine
