#pragma once
// A record of the player's progress, offered to game code; it goes into the
// save store as {"progress": 3, "money": 120}.
#include <nlohmann/json.hpp>

namespace GameSystem {

struct SaveData {
  SaveData(int progress, int money) : progress(progress), money(money) {}

  int progress;
  int money;
};

}  // namespace GameSystem

// SaveData has no empty constructor, so it is read through the serializer rather than from_json.
template <>
struct nlohmann::adl_serializer<GameSystem::SaveData> {
  static void to_json(nlohmann::json& j, const GameSystem::SaveData& d) {
    j = {{"progress", d.progress}, {"money", d.money}};
  }
  static GameSystem::SaveData from_json(const nlohmann::json& j) {
    return {j.at("progress").get<int>(), j.at("money").get<int>()};
  }
};
