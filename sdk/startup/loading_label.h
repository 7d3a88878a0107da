#pragma once
// Shows a loading screen's animated "Now Loading" text in a UI text: the
// loading screen changes its string every few tenths of a second, and the
// label copies it over only when it changed, so steady frames cost a compare.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "framework/load_screen.h"

namespace engine {
class TypeRegistry;
}

namespace Tavrin::SDKManagement::Runtime {

class LoadingLabel : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& types);

 protected:
  void LateUpdate() override;

 private:
  engine::Handle<GameSystem::LoadScreen> _loadScreen;
  engine::Handle<engine::Text> _text;
};

}  // namespace Tavrin::SDKManagement::Runtime
