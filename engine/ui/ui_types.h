#pragma once
// Registers the UI with the content system, so scene and prefab files can
// use it: the node kind RectTransform, the components Canvas, CanvasScaler,
// CanvasGroup, Image, RawImage, Text, Selectable, Button, Toggle,
// ToggleGroup, Slider, GridLayoutGroup and Joystick with their fields, the structs
// their fields hold, and the font asset kind ".font.json". Needs the
// engine's own types (Transform) registered first; calling it again does nothing.
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine
