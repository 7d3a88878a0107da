#pragma once
// A small fixture scene for the chain: a camera 10 units high over a
// 1080x1920 screen, the game manager with a few pieces, no gravity, and just
// enough UI for the game's fields (counters, texts, panels, floating texts).
// Tests place the pieces by hand after Play and drive them with fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "games/connect/connect_battle_game_manager.h"
#include "tests/games/connect/connect_test_support.h"
#include "tests/support/recording_sound_player.h"

namespace connect_test {

// `pieces` dropped at Play, `playTime` seconds per game, the drop point at `spawn` ("[x, y, z]").
inline std::string ChainFixture(int pieces = 6, float playTime = 60, const std::string& spawn = "[0, 0, 0]") {
  const std::string stretch =
      R"("kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0])";
  auto text = [&](const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "node": {)" + stretch +
           R"(}, "components": [{"type": "Text", "raycastTarget": false})" + extra + "]}";
  };
  auto group = [&](const std::string& name, float alpha, bool blocks, const std::string& children) {
    return R"({"name": ")" + name + R"(", "node": {)" + stretch +
           R"(}, "components": [{"type": "CanvasGroup", "alpha": )" + std::to_string(alpha) +
           R"(, "blocksRaycasts": )" + (blocks ? "true" : "false") + R"(}], "children": [)" + children + "]}";
  };
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "node": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Piece", "components": [
        {"type": "SpriteRenderer", "color": [0.5, 0.5, 0.5, 1]},
        {"type": "Rigidbody2D", "freezeRotation": true},
        {"type": "CircleCollider2D", "radius": 0.4},
        {"type": "ConnectObject", "_spriteRenderer": {"ref": "Templates/Piece"}, "_rigidbody2D": {"ref": "Templates/Piece"},
         "_letter": {"ref": "Templates/Piece/Letter"}}],
       "children": [{"name": "Letter", "components": [{"type": "SpriteRenderer"}]}]}]},
    {"name": "SpawnPoint", "node": {"position": )" +
         spawn + R"(}},
    {"name": "Line", "components": [{"type": "LineRenderer"}]},
    {"name": "Canvas", "node": {"kind": "RectTransform"}, "components": [
       {"type": "Canvas", "renderMode": 1, "worldCamera": {"ref": "Main Camera"}, "planeDistance": 5},
       {"type": "CanvasScaler"}], "children": [
      )" +
         text("Score", R"(, {"type": "NumberUI", "_text": {"ref": "Canvas/Score"}})") + "," +
         text("Time", R"(, {"type": "NumberUI", "_text": {"ref": "Canvas/Time"}})") + "," + text("CurrentScore") + "," +
         R"({"name": "Bar", "node": {"kind": "RectTransform"}, "components": [{"type": "Slider", "interactable": false}]},
      {"name": "Floating", "node": {)" +
         stretch + R"(}, "components": [{"type": "TextUIPanel", "_textTemplate": {"ref": "Canvas/Floating/Template"}}],
       "children": [{"name": "Template", "active": false, "node": {"kind": "RectTransform"},
                     "components": [{"type": "Text", "color": [1, 1, 1, 1], "raycastTarget": false}]}]},
      )" +
         group("Cover", 1, false, "") + "," +
         group("Title", 0.9f, true,
               R"({"name": "Backdrop", "node": {)" + stretch + R"(}, "components": [{"type": "Image"}]},)" +
                   text("Best")) +
         "," + group("Result", 0, false, text("Best")) + R"(]},
    {"name": "GameManager", "components": [{"type": "ConnectBattleGameManager", "_time": )" +
         std::to_string(playTime) + R"(,
      "_pointUI": {"ref": "Canvas/Score"}, "_timeUI": {"ref": "Canvas/Time"},
      "_alphabetTemplate": {"ref": "Templates/Piece"}, "_alphabetSpawnPoint": {"ref": "SpawnPoint"},
      "_lineRenderer": {"ref": "Line"}, "_canvasGroup": {"ref": "Canvas/Cover"}, "_slider": {"ref": "Canvas/Bar"},
      "_textUIPanel": {"ref": "Canvas/Floating"}, "_startAlphabetnum": )" +
         std::to_string(pieces) + R"(,
      "_titlePanel": {"ref": "Canvas/Title"}, "_resultPanel": {"ref": "Canvas/Result"},
      "_highScoreTexts": [{"ref": "Canvas/Title/Best"}, {"ref": "Canvas/Result/Best"}],
      "_currentScoreText": {"ref": "Canvas/CurrentScore"},
      "_connectClip": {"asset": "sounds/link_chime.wav"}}]}]})";
}

class ChainTest : public ::testing::Test {
 protected:
  explicit ChainTest(int pieces = 6, float playTime = 60) {
    engine::Physics2D::SetGravity({0, 0});
    app.LoadText(ChainFixture(pieces, playTime));
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step();
  }

  // Enters Play and returns the new pieces in the order they were made.
  std::vector<ConnectObject*> Play() {
    game->ChangeState(1);
    return Pieces();
  }
  std::vector<ConnectObject*> Pieces() {
    std::vector<ConnectObject*> pieces;
    app.Scene().FindObjectsOfType(pieces);
    return pieces;
  }
  // Puts a piece at rest at (x, y) with number `num`.
  static ConnectObject& Place(ConnectObject& piece, float x, float y, int num) {
    piece.GetTransform().SetPosition({x, y, 0});
    piece.GetGameObject().GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    piece.Initialize(num);
    return piece;
  }
  // Pieces not used by a test go far out of the way, where nothing touches them.
  void ParkTheRest(const std::vector<ConnectObject*>& pieces, std::size_t used) {
    for (std::size_t i = used; i < pieces.size(); ++i)
      Place(*pieces[i], 100.0f + 5.0f * static_cast<float>(i), 100, 20);
  }

  engine::Vector2 ScreenOf(const ConnectObject& piece) const {
    return engine::Camera::Main()->WorldToScreenPoint(piece.GetTransform().Position()).XY();
  }
  void Down(const ConnectObject& p) { app.Down(0, ScreenOf(p)), app.Step(); }
  void MoveTo(const ConnectObject& p) { app.Move(0, ScreenOf(p)), app.Step(); }
  void MoveTo(engine::Vector2 screen) { app.Move(0, screen), app.Step(); }
  void Up() {
    const auto& fingers = app.App().GetFingers().Active();
    app.Up(0, fingers.empty() ? engine::Vector2{} : fingers.front().ScreenPosition);
    app.Step();
  }

  // The chain's numbers, first to last.
  std::vector<int> ChainNumbers() const {
    std::vector<int> nums;
    for (const auto& p : game->GetChain()) nums.push_back(p ? p->Num : -1);
    return nums;
  }
  // The floating texts showing now, in the order they were made.
  std::vector<std::string> FloatingTexts() {
    std::vector<std::string> texts;
    engine::GameObject* panel = app.Scene().Find("Floating");
    for (engine::Transform* child : panel->GetTransform().Children())
      if (child->GetGameObject().ActiveSelf())
        texts.push_back(child->GetGameObject().GetComponent<engine::Text>()->GetText());
    return texts;
  }
  std::string TextOf(const char* name) { return app.Scene().Find(name)->GetComponent<engine::Text>()->GetText(); }

  ConnectApp app;
  test_support::RecordingSoundPlayer sounds;  // after the app: it joins the current app's player
  ConnectBattleGameManager* game = nullptr;
};

}  // namespace connect_test
