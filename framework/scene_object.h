#pragma once
// A reference to a scene by name, set on a component in the scene file as
// {"m_SceneName": "Hub"}. It converts to and from a scene name, so a field of
// this type can go straight into a scene-loading call.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace GameSystem {

class SceneObject {
 public:
  SceneObject() = default;
  SceneObject(std::string sceneName) : m_SceneName(std::move(sceneName)) {}  // NOLINT: a scene name is a scene object

  operator std::string() const { return m_SceneName; }  // NOLINT: used wherever a scene name is
  // For calls that take a name as a string view, such as SceneManager::LoadScene.
  operator std::string_view() const { return m_SceneName; }  // NOLINT

  friend void to_json(nlohmann::json& j, const SceneObject& s) { j = {{"m_SceneName", s.m_SceneName}}; }
  friend void from_json(const nlohmann::json& j, SceneObject& s) { j.at("m_SceneName").get_to(s.m_SceneName); }

 private:
  std::string m_SceneName;
};

}  // namespace GameSystem
