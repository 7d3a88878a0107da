#pragma once
// The player's system options, offered to game code; it goes into the save
// store as {"IsMute": false, "IsVibration": true}.
#include <nlohmann/json.hpp>

namespace GameSystem {

struct SystemData {
  SystemData(bool isMute, bool isVibration) : IsMute(isMute), IsVibration(isVibration) {}
  SystemData(const SystemData& other) = default;
  SystemData& operator=(const SystemData& other) = default;

  bool IsMute;
  bool IsVibration;
};

}  // namespace GameSystem

template <>
struct nlohmann::adl_serializer<GameSystem::SystemData> {
  static void to_json(nlohmann::json& j, const GameSystem::SystemData& d) {
    j = {{"IsMute", d.IsMute}, {"IsVibration", d.IsVibration}};
  }
  static GameSystem::SystemData from_json(const nlohmann::json& j) {
    return {j.at("IsMute").get<bool>(), j.at("IsVibration").get<bool>()};
  }
};
