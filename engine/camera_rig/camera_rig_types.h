#pragma once
// The camera rig module: virtual cameras with a priority and a lens, and the
// brain that makes a real camera follow the live one. Registers the
// components VirtualCamera (fields "priority", "lens" with "OrthographicSize",
// "FieldOfView", "NearClipPlane", "FarClipPlane") and CameraBrain.
namespace engine {

class TypeRegistry;

void RegisterCameraRigTypes(TypeRegistry& types);

}  // namespace engine
