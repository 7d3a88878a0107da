/*
 * Plays the app's scenes in process on a GL backend and gathers what is wrong with the frames they
 * draw. SceneCases ties each scene to a function that plays it to a chosen moment, one that
 * measures its play field and, for some, one with checks of its own. A SceneRun builds a new app
 * on the caller's window and loads the scene; the caller runs the case's play, then DrawAndCheck
 * draws a frame before it asks for the other two, so their rectangles belong to that frame. The
 * helpers work through the global RenderSystem::Current() and Camera::Main().
 */
#include "tests/app/sizes/scene_runs.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "app/build_list.h"
#include "app/registration.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/connect/connect_battle_game_manager.h"
#include "games/connect/connect_object.h"

namespace sizes_test {

namespace {

using engine::Vector2;

// The connect round five seconds in, a finger holding a chain of two resting pieces one number apart.
void HoldAChain(SceneRun& run) {
  run.Scene().FindObjectOfType<ConnectBattleGameManager>()->ChangeState(1);
  // At 60 frames to the second these are the five seconds. The positions below are read once, so
  // the pieces must lie still by now for the press and the move to land on them.
  run.Step(300);
  std::vector<ConnectObject*> pieces;
  run.Scene().FindObjectsOfType(pieces);
  std::vector<engine::RaycastHit2D> hits;
  for (ConnectObject* a : pieces)
    for (ConnectObject* b : pieces) {
      const Vector2 pa = a->GetTransform().Position().XY(), pb = b->GetTransform().Position().XY();
      // The pair is ordered, the lower number first, which also rules out a piece paired with
      // itself. Exactly two hits are the two pieces' own colliders; a third means that something
      // lies between them.
      if (b->Num != a->Num + 1 ||
          engine::Physics2D::RaycastAll(pa, pb - pa, engine::Vector2::Distance(pa, pb), hits) != 2)
        continue;
      const engine::Camera& camera = *engine::Camera::Main();
      run.App().Down(0, camera.WorldToScreenPoint(a->GetTransform().Position()).XY());
      // One frame between press and move lets the game see the finger go down on the first piece
      // before it reaches the second.
      run.Step(1);
      run.App().Move(0, camera.WorldToScreenPoint(b->GetTransform().Position()).XY());
      run.Step(20);
      // A failed ASSERT or FAIL returns from this helper alone; the test that called it runs on
      // with the failure recorded.
      ASSERT_EQ(run.Scene().FindObjectOfType<ConnectBattleGameManager>()->GetChain().Count(), 2);
      return;
    }
  FAIL() << "no two resting pieces one number apart in sight of each other";
}

// The connect walls across the screen and the floor's top edge, as drawn.
std::vector<FieldPart> ConnectField(SceneRun& run) {
  std::vector<FieldPart> parts;
  // The walls are measured in a slice one unit high around the middle of the screen, so the field
  // check judges where they stand from left to right and not how far they reach up or down.
  const float middle = engine::Camera::Main()->ScreenToWorldPoint({0, run.Window().FrameSize().y * 0.5f, 10}).y;
  for (const char* wall : {"LeftWall", "RightWall"}) {
    const engine::GameObject& go = *run.Scene().Find(wall);
    const engine::Vector3 at = go.GetTransform().Position();
    const float half = go.GetComponent<engine::BoxCollider2D>()->Size.x * 0.5f;
    parts.push_back({wall, ScreenRectOfWorldBox({at.x, middle, 0}, {half, 0.5f, 0})});
  }
  const engine::GameObject& floor = *run.Scene().Find("Floor");
  const engine::Vector3 top = floor.GetTransform().Position();
  // The strip runs from 0.25 to 0.75 above the floor's position and from -7 to 7 across: a floor
  // at y -5 gives -4.75 to -4.25.
  parts.push_back({"floor's top", ScreenRectOfWorldBox({0, top.y + 0.5f, 0}, {7, 0.25f, 0})});
  return parts;
}

// The tray's last piece (the one drawn on top) pressed and dragged over the middle of the grid, still held.
void DragAPiece(SceneRun& run) {
  run.Step(10);
  // The piece is looked up again by its name, so that name has to lead Find to this same piece.
  const Vector2 from = run.ScreenCentreOf(run.Scene().Find("Pile")->GetTransform().Children().back()->GetGameObject().Name());
  const Vector2 to = run.ScreenCentreOf("Board");
  run.App().Down(0, from);
  run.Step(20);
  // The finger travels in fifteen equal moves with two frames after each, so the drag is seen
  // under way and not as one jump; the last factor is 15/15 and ends on the board's centre. No
  // release follows: the frame is checked with the piece in hand, and a test that wants it dropped
  // sends the Up itself.
  for (int step = 1; step <= 15; ++step) {
    run.App().Move(0, from + (to - from) * (step / 15.0f));
    run.Step(2);
  }
  run.Step(30);
}

std::vector<FieldPart> BackpackField(SceneRun& run) {
  const auto& board = *run.Scene().Find("Board")->GetNode<engine::RectTransform>();
  const auto corners = board.GetWorldCorners();
  // Corners 0 and 2 are the lower left and the upper right, so their difference is the width and
  // height.
  return {{"grid", engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y)}};
}

// The pieces left in the backpack's tray lie wholly inside it, none over another (a piece held in the hand
// is no longer the tray's).
std::vector<std::string> TrayPiecesApart(SceneRun& run) {
  // The cast is to a reference, so a node without a RectTransform throws std::bad_cast instead of
  // being passed over.
  auto rectOf = [](const engine::Transform& node) {
    const auto corners = dynamic_cast<const engine::RectTransform&>(node).GetWorldCorners();
    return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  };
  const engine::Rect tray = rectOf(run.Scene().Find("Tray")->GetTransform());
  const auto& pieces = run.Scene().Find("Pile")->GetTransform().Children();
  std::vector<std::string> faults;
  constexpr float kTolerance = 0.01f;  // of a screen pixel
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const engine::Rect r = rectOf(*pieces[i]);
    const std::string& name = pieces[i]->GetGameObject().Name();
    if (r.XMin() < tray.XMin() - kTolerance || r.XMax() > tray.XMax() + kTolerance ||
        r.YMin() < tray.YMin() - kTolerance || r.YMax() > tray.YMax() + kTolerance)
      faults.push_back(fmt::format("tray piece {} ({:.0f},{:.0f})-({:.0f},{:.0f}) runs past the tray", name, r.XMin(),
                                   r.YMin(), r.XMax(), r.YMax()));
    // Starting at i + 1 takes each pair once and keeps a piece from being compared with itself.
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const engine::Rect o = rectOf(*pieces[j]);
      // Two pieces overlap when their spans share more than the tolerance on both axes. Neighbours
      // at 0-100 and 100-200 share 0 and pass; 0-100 and 90-190 share 10 and fail if their heights
      // meet too.
      if (std::min(r.XMax(), o.XMax()) - std::max(r.XMin(), o.XMin()) > kTolerance &&
          std::min(r.YMax(), o.YMax()) - std::max(r.YMin(), o.YMin()) > kTolerance)
        faults.push_back(fmt::format("tray pieces {} and {} overlap", name, pieces[j]->GetGameObject().Name()));
    }
  }
  return faults;
}

// The stick pushed up and a little right until the snake has eaten its first strawberry.
void EatAStrawberry(SceneRun& run) {
  run.Step(4);
  const Vector2 stick = run.ScreenCentreOf("Joystick");
  // The stick's offset below is in canvas units and the finger moves in screen pixels: at a scale
  // factor of 1.5, {41, 144} becomes {61.5, 216}. Without it the stick would be pushed by a
  // different amount at each screen size.
  const float scale = run.Scene().Find("Canvas")->GetComponent<engine::Canvas>()->ScaleFactor();
  run.App().Down(0, stick);
  run.Step(1);
  run.App().Move(0, stick + Vector2{41, 144} * scale);
  // The captured log is the signal that the snake has eaten, looked through after each frame. The
  // finger is still down on return, so a test that goes on has to lift it.
  for (int frame = 0; frame < 400; ++frame) {
    run.Step(1);
    for (const auto& line : run.App().Log().Captured())
      if (line.text.find("snake ate") != std::string::npos) {
        run.Step(20);  // the effect and the counter's punch under way
        return;
      }
  }
  FAIL() << "the snake ate nothing in 400 frames";
}

// The level around the snake's head.
std::vector<FieldPart> SnakeField(SceneRun& run) {
  const engine::Vector3 head = run.Scene().Find("SnakeHead")->GetTransform().Position();
  return {{"level around the head", ScreenRectOfWorldBox(head, {1.0f, 0.3f, 1.0f})}};
}

// The camera fitter's title and subtitle stand inside its yellow frame: the canvas and the camera keep one
// 9:16 frame. (The hint is an overlay of the screen's bottom edge, outside the frame on taller screens.)
std::vector<std::string> TitlesInsideTheFrame(SceneRun& run) {
  const auto& frame = *run.Scene().Find("Safe Area Frame")->GetComponent<engine::LineRenderer>();
  const engine::Camera& camera = *engine::Camera::Main();
  // Points 0 and 2 of the line are taken as the frame's lower left and upper right, so reordering
  // its points in the scene would break the comparison below.
  const Vector2 low = camera.WorldToScreenPoint(frame.GetPosition(0)).XY();
  const Vector2 high = camera.WorldToScreenPoint(frame.GetPosition(2)).XY();
  std::vector<std::string> faults;
  for (const char* name : {"Title", "Subtitle"}) {
    engine::Text* text = run.Scene().Find(name)->GetComponent<engine::Text>();
    const engine::Rect r = TextGlyphsOnScreen(*text);
    if (r.XMin() < low.x || r.XMax() > high.x || r.YMin() < low.y || r.YMax() > high.y)
      faults.push_back(fmt::format("text {} runs past the frame ({:.0f},{:.0f})-({:.0f},{:.0f})",
                                   text->GetGameObject().Name(), low.x, low.y, high.x, high.y));
  }
  return faults;
}

// The tutorial's title, its caption and the first control stand clear of one another: the title and the
// controls lie under the guard layer's shade, out of the common checks' play.
std::vector<std::string> TutorialHeadClear(SceneRun& run) {
  const engine::Rect title = TextGlyphsOnScreen(*run.Scene().Find("Title")->GetComponent<engine::Text>());
  const engine::Rect caption = TextGlyphsOnScreen(*run.Scene().Find("Caption")->GetComponent<engine::Text>());
  const auto corners = run.Scene().Find("Button1")->GetNode<engine::RectTransform>()->GetWorldCorners();
  const engine::Rect button(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  std::vector<std::string> faults;
  // Screen y grows upwards, so YMin is a text's lower edge. A title down to 1700 over a caption up
  // to 1720 is a fault, while edges that just meet pass.
  if (title.YMin() < caption.YMax())
    faults.push_back(
        fmt::format("the title reaches down to y {:.0f}, the caption up to {:.0f}", title.YMin(), caption.YMax()));
  if (caption.YMin() < button.YMax())
    faults.push_back(
        fmt::format("the caption reaches down to y {:.0f}, Button1 up to {:.0f}", caption.YMin(), button.YMax()));
  return faults;
}

}  // namespace

void WaitASecond(SceneRun& run) { run.Step(60); }

std::vector<SceneCase> SceneCases() {
  auto none = [](SceneRun&) { return std::vector<FieldPart>{}; };
  std::vector<SceneCase> cases;
  // The first element names std::tuple so that the bare braces after it take the same type. These
  // cases load one scene, Startup, and differ in the device's locale and time zone.
  for (const auto& [language, locale, zone] :
       {std::tuple{"en", "en_IE", "Europe/Dublin"}, {"de", "de_DE", "Europe/Berlin"}, {"pl", "pl_PL", "Europe/Warsaw"}})
    cases.push_back({std::string("Consent-") + language, "Startup", locale, zone, WaitASecond, none});
  cases.push_back({"Consent-us", "Startup", "en_US", "America/Los_Angeles", WaitASecond, none});
  cases.push_back({"Hub", "Hub", "", "", WaitASecond, none});
  // The resize and tray tests look up ConnectBattle, Backpack and Snake by case name, so renaming
  // one here makes them fail.
  cases.push_back({"ConnectBattle", "ConnectBattle", "", "", HoldAChain, ConnectField});
  cases.push_back({"Backpack", "Backpack", "", "", DragAPiece, BackpackField, TrayPiecesApart});
  cases.push_back({"Snake", "Snake", "", "", EatAStrawberry, SnakeField});
  for (const char* scene : {"Ball", "Ragdoll", "Ship"}) cases.push_back({scene, scene, "", "", WaitASecond, none});
  cases.push_back({"Tutorial", "Tutorial", "", "", WaitASecond, none, TutorialHeadClear});
  cases.push_back({"CameraFit", "CameraFit", "", "", WaitASecond, none, TitlesInsideTheFrame});
  return cases;
}

// The order matters. Types, device options and the build list are in place before the scene loads,
// since loading finds the scene by its index in that list and its first frames may already read
// the device. The window has its new size and a current context before the GL backend is made on
// it. The case is copied, so the caller's may go away, but the window is held by reference and
// must outlive the run.
SceneRun::SceneRun(engine::Window& window, ScreenSize size, const SceneCase& scene) : _window(window), _case(scene) {
  engine::AppOptions options = test_support::QuietOptions();
  options.dataDir = _data.Path();
  _app = std::make_unique<test_support::TestApp>(options);
  app::RegisterAllTypes(_app->App());
  app::RunOptions device;
  device.locale = scene.locale;
  device.timezone = scene.timezone;
  app::ApplyDeviceOptions(_app->App(), device);
  _window.Resize({size.width, size.height});
  _window.MakeCurrent();
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(_window));
  engine::RenderSystem::Current().SetDrawing(false);
  _app->App().GetScenes().SetBuildList(app::AppBuildList());
  _app->App().GetScenes().LoadSceneNow(_app->App().GetScenes().IndexOf(scene.scene));
}

SceneRun::~SceneRun() {
  // The GL backend is replaced while the app is still alive, and the app goes before the temporary
  // folder that holds its data.
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  _app.reset();
}

void SceneRun::Step(int frames) {
  engine::RenderSystem::Current().SetDrawing(false);
  _app->Step(frames);
}

engine::Image SceneRun::Draw() {
  // Drawing is on for this single frame, and the pixels are read before anything else is rendered.
  // The game moves on by one frame, so two runs that are to be compared must draw equally often.
  engine::RenderSystem::Current().SetDrawing(true);
  _app->Step(1);
  engine::Image frame = engine::RenderSystem::Current().ReadPixels();
  engine::RenderSystem::Current().SetDrawing(false);
  return frame;
}

std::vector<std::string> SceneRun::DrawAndCheck(const std::string& moment, engine::Image& frame) {
  frame = Draw();
  // Draw has switched drawing off again, but CheckFrame renders the same moment twice more to
  // measure the texts' contrast. No frame is stepped in between, so the scene still matches the
  // image.
  engine::RenderSystem::Current().SetDrawing(true);
  std::vector<std::string> faults =
      CheckFrame(Scene(), frame, _case.field ? _case.field(*this) : std::vector<FieldPart>{});
  if (_case.own)
    for (std::string& fault : _case.own(*this)) faults.push_back(std::move(fault));
  engine::RenderSystem::Current().SetDrawing(false);
  const engine::Vector2Int size = _window.FrameSize();
  // A fault then reads like "Backpack at 1080x1920, turned to landscape: ...", enough to tell
  // which run it came from.
  for (std::string& f : faults) f = fmt::format("{} at {}x{}, {}: {}", _case.name, size.x, size.y, moment, f);
  return faults;
}

// Takes the point halfway between two opposite corners: (100,200) and (300,600) give (200,400). An
// unknown name throws, and the object found must have a RectTransform.
engine::Vector2 SceneRun::ScreenCentreOf(const std::string& name) {
  const engine::GameObject* go = Scene().Find(name);
  if (!go) throw std::out_of_range("no object '" + name + "' in the scene");
  const auto corners = go->GetNode<engine::RectTransform>()->GetWorldCorners();
  // The scenes played here draw their UI on overlay canvases: world units are screen pixels.
  return ((corners[0] + corners[2]) * 0.5f).XY();
}

std::filesystem::path SizesFolder() {
  const auto folder = test_support::ScreenshotFolder() / "sizes";
  std::filesystem::create_directories(folder);
  return folder;
}

engine::Image Montage(const std::vector<engine::Image>& frames, int height) {
  constexpr int kGap = 12;
  int width = kGap;
  // Each frame keeps its proportions and is followed by a gap. At height 480, 1080x1920 becomes
  // 270 wide and 1920x1080 becomes 853, so the strip is 12 + 282 + 865 = 1159 wide. The loop below
  // must round the widths the same way, or the frames would not fit it.
  for (const engine::Image& f : frames) width += f.Width() * height / f.Height() + kGap;
  engine::Image out(width, height + 2 * kGap, {40, 40, 48, 255});
  int left = kGap;
  for (const engine::Image& f : frames) {
    const int w = f.Width() * height / f.Height();
    // Nearest sample of a box's centre: enough to see a layout at a glance.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < w; ++x)
        out.SetPixel(left + x, kGap + y, f.Pixel((x * f.Width() + f.Width() / 2) / w, (y * f.Height() + f.Height() / 2) / height));
    left += w + kGap;
  }
  return out;
}

}  // namespace sizes_test
