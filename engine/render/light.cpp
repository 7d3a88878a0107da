/*
 * Registers the light with the current render system while it is enabled and removes it when
 * disabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Current().AddLight(*this); }
void Light::OnDisable() { RenderSystem::Current().RemoveLight(*this); }

}  // namespace engine
