#pragma once
// Calls that scene files wire to UI events ("on click, call ChangeState(1)
// on the game manager"): a target component, a method name and a fixed
// argument, or the event's own value. The methods a file may name are
// registered once, next to the types they belong to:
//
//   CallableMethods::Register("ChangeState", &ConnectBattleGameManager::ChangeState);  // void(int)
//   CallableMethods::Register("PressPlay", &GDPRDialog::PressPlay);                    // void()
//
// Methods take nothing, or one int, float, bool or string. In files:
//
//   "onClick": [{"target": {"ref": "GameManager", "component": "ConnectBattleGameManager"},
//                "method": "ChangeState", "intArgument": 1}]
//
// The table is the process's, like the code it describes: registering the
// same name on the same type again replaces the entry.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class TypeRegistry;

struct PersistentCall {
  Handle<Component> target;
  std::string method;
  int intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  bool boolArgument = false;
  // Pass the event's own value (a toggle's state, a slider's value) instead of the fixed argument.
  bool dynamic = false;

  static void Register(TypeRegistry& types);
};

enum class CallArgument { None, Int, Float, Bool, String };

// An argument on its way to a method.
struct CallValue {
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string_view stringValue;
};

class CallableMethods {
 public:
  struct Method {
    std::string name;
    CallArgument argument;
    bool (*accepts)(const Component& target);
    std::function<void(Component& target, const CallValue& value)> invoke;
  };

  template <class C, class... A>
  static void Register(std::string name, void (C::*method)(A...)) {
    static_assert(std::is_base_of_v<Component, C>, "scene calls reach methods of components");
    static_assert(sizeof...(A) <= 1, "scene calls pass at most one argument");
    CallArgument argument = CallArgument::None;
    if constexpr (sizeof...(A) == 1) argument = Kind<std::remove_cvref_t<A>...>();
    Add({std::move(name), argument, [](const Component& target) { return dynamic_cast<const C*>(&target) != nullptr; },
         [method](Component& target, const CallValue& value) {
           (dynamic_cast<C&>(target).*method)(Get<std::remove_cvref_t<A>>(value)...);
         }});
  }

  // The method `name` registered for the target's type (or a base of it), or null.
  static const Method* Find(const Component& target, std::string_view name);

 private:
  static void Add(Method method);

  template <class T>
  static constexpr CallArgument Kind() {
    if constexpr (std::is_same_v<T, int>) return CallArgument::Int;
    else if constexpr (std::is_same_v<T, float>) return CallArgument::Float;
    else if constexpr (std::is_same_v<T, bool>) return CallArgument::Bool;
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
      return CallArgument::String;
    else static_assert(sizeof(T) == 0, "scene calls pass int, float, bool or string arguments");
  }
  template <class T>
  static T Get(const CallValue& v) {
    if constexpr (std::is_same_v<T, int>) return v.intValue;
    else if constexpr (std::is_same_v<T, float>) return v.floatValue;
    else if constexpr (std::is_same_v<T, bool>) return v.boolValue;
    else return T(v.stringValue);
  }
};

}  // namespace engine
