#pragma once
// UIEvent: what controls raise (a button's onClick, a toggle's and a
// slider's onValueChanged). It holds the calls wired in the scene file
// (persistent_call.h), run first and in file order, and the listeners game
// code adds, run after them in the order they were added. A copied control
// keeps the scene's calls (pointed at the copy's own objects when they lie
// inside the copy) and starts without code listeners.
//
// An error thrown by a scene call goes to whoever raised the event (the
// event system logs it with the object's name); a listener that throws is
// logged and the others still run.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/core/log.h"
#include "engine/reactive/event_stream.h"
#include "engine/ui/persistent_call.h"

namespace engine {

template <class... Args>
class UIEvent {
  static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

 public:
  using Listener = typename EventStream<Args...>::Handler;

  Subscription AddListener(Listener listener) { return _listeners.Subscribe(std::move(listener)); }

  void Invoke(const Args&... args) {
    for (std::size_t i = 0; i < _calls.size(); ++i) Call(_calls[i], args...);
    _listeners.Emit(args...);
  }

  // Logs an error for every scene call whose target has no such method;
  // `where` names the event ("Play/Button.onClick").
  void Check(std::string_view where) const {
    for (const PersistentCall& call : _calls) {
      const Component* target = call.target.Get();
      if (target && !CallableMethods::Find(*target, call.method))
        Log::Error("{}: {} has no method '{}' that scene calls can reach", where, target->TypeName(), call.method);
    }
  }

 private:
  template <class, class>
  friend struct FieldCodec;

  static void Call(const PersistentCall& call, const Args&... args) {
    Component* target = call.target.Get();
    if (!target) return;  // its object is gone: nothing to call
    const CallableMethods::Method* method = CallableMethods::Find(*target, call.method);
    if (!method) {
      Log::Error("{}: no method '{}' that scene calls can reach", target->TypeName(), call.method);
      return;
    }
    CallValue value{call.intArgument, call.floatArgument, call.boolArgument, call.stringArgument};
    if constexpr (sizeof...(Args) == 1)
      if (call.dynamic) value = Dynamic(args...);
    method->invoke(*target, value);
  }

  template <class T>
  static CallValue Dynamic(const T& v) {
    CallValue value;
    if constexpr (std::is_same_v<T, bool>) value.boolValue = v;
    else if constexpr (std::is_same_v<T, int>) value.intValue = v;
    else if constexpr (std::is_same_v<T, float>) value.floatValue = v;
    else value.stringValue = v;
    return value;
  }

  std::vector<PersistentCall> _calls;
  EventStream<Args...> _listeners;
};

// In files a UI event is the array of its scene calls.
template <class... Args>
struct FieldCodec<UIEvent<Args...>, void> {
  using Calls = FieldCodec<std::vector<PersistentCall>>;
  static constexpr bool kMayReference = true;
  static void Check(const TypeRegistry& types, const std::string& where) { Calls::Check(types, where); }
  static void Read(const nlohmann::json& value, UIEvent<Args...>& field, ReadContext& ctx) {
    Calls::Read(value, field._calls, ctx);
  }
  static void Remap(UIEvent<Args...>& field, const CopyMap& copies) { Calls::Remap(field._calls, copies); }
  static std::string TypeName(const TypeRegistry& types) { return Calls::TypeName(types); }
  static nlohmann::json Write(const UIEvent<Args...>& field, const TypeRegistry& types) {
    return Calls::Write(field._calls, types);
  }
};

}  // namespace engine
