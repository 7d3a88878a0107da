/*
 * Makes the notification forwarder's game object outlive scene changes as it awakes.
 */
#include "framework/application_handler.h"

#include "engine/core/scene.h"

namespace GameSystem {

void ApplicationHandler::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

}  // namespace GameSystem
