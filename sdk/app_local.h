#pragma once
// AppLocal<T>(): the state behind the SDK package's static classes (the
// consent record, the opt-in and opt-out lists, the facades' bindings, the
// start-up callbacks). Game code reaches them statically, yet they belong to
// the running App: an app that ends takes them along, so each test's app
// starts with empty lists and unbound facades.
#include <memory>

#include "engine/core/subsystem.h"
#include "engine/runtime/app.h"

namespace Tavrin::SDKManagement::Runtime {

namespace detail {
template <class T>
class AppLocalHolder : public engine::Subsystem {
 public:
  T value;
};
}  // namespace detail

// The current app's T, made (value-initialised) on first use.
template <class T>
T& AppLocal() {
  return engine::App::Current().Get<detail::AppLocalHolder<T>>().value;
}

}  // namespace Tavrin::SDKManagement::Runtime
