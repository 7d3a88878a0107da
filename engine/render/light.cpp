/*
 * Joins the render system's lights when enabled and leaves them when disabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Get().AddLight(*this); }
void Light::OnDisable() { RenderSystem::Get().RemoveLight(*this); }

}  // namespace engine
