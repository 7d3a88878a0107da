#pragma once
// A small board for the in-process tests: an overlay canvas at scale 1
// (world units are screen pixels) with a 3 x 2 grid of plain cell images
// CellSize apart, a pile where the starting pieces appear, and the three
// layers. The starting list is the test's own; it names the shipped shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "games/backpack/game_manager.h"
#include "tests/games/backpack/backpack_test_support.h"

namespace backpack_test {

struct Start {
  int x, y;
  const char* shape;  // "Bag/Satchel", "Item/Bow", ...; null for an entry naming no shape
};

// `canvasExtra` adds components to the canvas (a scaler, say).
inline std::string BoardText(const std::vector<Start>& starts, const std::string& canvasExtra = "") {
  std::string list;
  for (const Start& s : starts) {
    if (!list.empty()) list += ", ";
    const std::string shape =
        s.shape ? std::string("{\"asset\": \"resources/Backpack/") + s.shape + ".asset.json\"}" : "null";
    list += "{\"Pos\": [" + std::to_string(s.x) + ", " + std::to_string(s.y) + "], \"BackpackObject\": " + shape + "}";
  }
  std::string cells;
  for (int i = 0; i < 6; ++i) {
    if (i) cells += ", ";
    cells +=
        "{\"name\": \"Cell" + std::to_string(i) +
        R"(", "node": {"kind": "RectTransform"}, "components": [{"type": "Image", "color": [1, 1, 1, 1]}, {"type": "UIPlaceCheck"}]})";
  }
  return R"({"objects": [
    {"name": "Board", "components": [{"type": "GameManager", "_startObjects": [)" +
         list + R"(],
      "_canvas": {"ref": "Canvas/Pile"}, "_grid": {"ref": "Canvas/Grid"}, "_bagLayer": {"ref": "Canvas/BagLayer"},
      "_itemLayer": {"ref": "Canvas/ItemLayer"}, "_handLayer": {"ref": "Canvas/HandLayer"}}]},
    {"name": "Canvas", "node": {"kind": "RectTransform"}, "components": [{"type": "Canvas", "renderMode": 0})" +
         canvasExtra + R"(],
     "children": [
      {"name": "Grid", "node": {"kind": "RectTransform", "sizeDelta": [300, 200]},
       "components": [{"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": 1, "constraintCount": 3}],
       "children": [)" +
         cells + R"(]},
      {"name": "Pile", "node": {"kind": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [0, 0]}},
      {"name": "BagLayer", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
      {"name": "ItemLayer", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
      {"name": "HandLayer", "node": {"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}
     ]}
  ]})";
}

class BoardTest : public ::testing::Test {
 protected:
  void LoadBoard(const std::vector<Start>& starts, const std::string& canvasExtra = "") {
    app.LoadText(BoardText(starts, canvasExtra));
    app.Step();  // Start has run and the canvas has laid the grid out
    board = app.Scene().FindObjectOfType<backpack::GameManager>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GridImages().size(), 6u);
  }

  engine::GameObject& Object(const char* path) { return *app.Scene().Find(path); }
  engine::GameObject& Layer(const char* name) {
    for (engine::Transform* child : app.Scene().Find("Canvas")->GetTransform().Children())
      if (child->GetGameObject().Name() == name) return child->GetGameObject();
    throw std::out_of_range(name);
  }
  std::vector<UIBackpackObject*> Pieces() {
    std::vector<UIBackpackObject*> pieces;
    for (engine::GameObject* root : app.Scene().RootObjects()) root->GetComponentsInChildren(pieces);
    return pieces;
  }
  UIBackpackObject& Piece(const std::string& name) {
    for (UIBackpackObject* p : Pieces())
      if (p->GetGameObject().Name() == name) return *p;
    throw std::out_of_range(name);
  }
  engine::GameObject& ParentOf(const UIBackpackObject& piece) { return piece.GetTransform().Parent()->GetGameObject(); }

  // The screen point of a cell's top-left corner (world units are pixels here).
  engine::Vector2 CellTopLeft(int index) {
    const auto corners = board->GridImages()[static_cast<std::size_t>(index)]->GetRectTransform()->GetWorldCorners();
    return {corners[1].x, corners[1].y};
  }
  // Where the finger goes so that the held piece's top-left corner lands on `topLeft`.
  engine::Vector2 FingerFor(const UIBackpackObject& piece, engine::Vector2 topLeft) {
    const engine::Vector2 size = piece.UIRect->SizeDelta();
    return {topLeft.x + size.x * 0.5f, topLeft.y - size.y * 0.5f};
  }
  engine::Vector2 ScreenCentre(const UIBackpackObject& piece) {
    const auto corners = piece.UIRect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }

  // The indices of the red cells; every other cell must be grey.
  std::set<int> RedCells() {
    std::set<int> red;
    const auto& images = board->GridImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
      const engine::Color c = images[i]->GetColor();
      if (c == engine::Color{1, 0, 0, 1}) red.insert(static_cast<int>(i));
      else EXPECT_EQ(c, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "cell " << i << " is neither red nor grey";
    }
    return red;
  }
  std::vector<engine::Color> Colours() {
    std::vector<engine::Color> colours;
    for (const auto& image : board->GridImages()) colours.push_back(image->GetColor());
    return colours;
  }

  BackpackApp app;
  backpack::GameManager* board = nullptr;
};

}  // namespace backpack_test
