#include "games/connect/connect_battle_game_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/sound_effect_player.h"
#include "engine/content/type_registry.h"
#include "engine/core/random_source.h"
#include "engine/core/scene.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/app.h"
#include "engine/storage/save_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "games/connect/letter_sprites.h"
#include "games/connect/number_ui.h"
#include "games/connect/text_ui_panel.h"

namespace {

using engine::Handle;
using State = ConnectBattleGameState;

constexpr const char* kHighScoreKey = "HighScore";
constexpr float kPanelAlpha = 0.9f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kPitchStep = 0.2f;
constexpr int kPointsPerLink = 100;
// The drop area: 5 wide and 20 high around the spawn point.
constexpr float kSpawnHalfWidth = 2.5f;
constexpr float kSpawnHalfHeight = 10.0f;
// Pieces made ahead for the next game in each frame between games: a small part of a frame.
constexpr int kReadyPiecesPerFrame = 5;
constexpr std::size_t kScoreLabelRoom = 32;

template <class T>
std::size_t CountInPiece(const engine::GameObject& piece) {
  std::vector<T*> found;
  piece.GetComponentsInChildren(found, true);
  return found.size();
}

}  // namespace

// A number that names no state makes the machine throw std::out_of_range, before anything changes.
void ConnectBattleGameManager::ChangeState(int num) { GetStateMachine().ChangeState(static_cast<State>(num)); }

void ConnectBattleGameManager::Start() {
  ReadyForPlay();
  SubscribeScore();
  SubscribeChain();
  SubscribeTitle();
  SubscribeResult();
  SubscribePlay();
  SubscribeRange();
}

void ConnectBattleGameManager::ReadyForPlay() {
  // What play would otherwise make in its first frames, each a frame's worth of
  // work or more: the letters of the pieces, the sound device and the link
  // sound on it, and the pieces of the drop.
  if (_alphabetTemplate && _alphabetTemplate->GetLetter()) LetterSprites::Current().MakeAlphabet();
  engine::SoundEffectPlayer::Current().Preload(_connectClip);
  _hits.reserve(8);  // a line of sight crosses its two ends and what lies between
  _readyPieces.reserve(static_cast<std::size_t>(_startAlphabetnum));
  _alphabetObjects.Reserve(_startAlphabetnum);  // a chain holds at most every piece
  // And its line runs on to the finger.
  _lineRenderer->Reserve(static_cast<std::size_t>(_startAlphabetnum) + 1);
  // A new drop lands while the last one's pieces shrink away.
  ReserveRoomForPieces(2 * static_cast<std::size_t>(_startAlphabetnum));
  // Room for the labels with any score an int holds.
  _currentScoreLabel.reserve(kScoreLabelRoom);
  _highScoreLabel.reserve(kScoreLabelRoom);
  MakeReadyPieces(_startAlphabetnum);
  PrepareReadyPieces(_startAlphabetnum);
  // The next game's pieces are made a few a frame while the result and the title show, then their physics.
  for (State between : {State::Result, State::Title})
    GetStateMachine().GetState(between).OnTick.Subscribe([this] {
      if (static_cast<int>(_readyPieces.size()) < _startAlphabetnum) MakeReadyPieces(kReadyPiecesPerFrame);
      else PrepareReadyPieces(kReadyPiecesPerFrame);
    });
}

void ConnectBattleGameManager::ReserveRoomForPieces(std::size_t pieces) {
  if (!_alphabetTemplate) return;
  const engine::GameObject& piece = _alphabetTemplate->GetGameObject();
  engine::Physics2DSystem::Current().Reserve(pieces * CountInPiece<engine::Rigidbody2D>(piece),
                                             pieces * CountInPiece<engine::Collider2D>(piece));
  engine::RenderSystem::Current().ReserveSprites(pieces * CountInPiece<engine::SpriteRenderer>(piece));
}

void ConnectBattleGameManager::SubscribeScore() {
  _score.Subscribe([this](const int& score) { _pointUI->SetText(score); });
  _score.Subscribe([this](const int& score) {
    // Into a kept buffer: the score changes with every link cashed in.
    _currentScoreLabel.assign("CurrentScore:").append(std::to_string(score));
    _currentScoreText->SetText(_currentScoreLabel);
  });
  _highScore.Subscribe([this](const int& best) {
    _highScoreLabel.assign("HighScore:").append(std::to_string(best));  // kept too: a round's end sets it
    for (const auto& t : _highScoreTexts)
      if (t) t->SetText(_highScoreLabel);
  });
  _highScore.Where([this](const int&) { return _score.Value() != 0; }).Subscribe([this](const int&) {
    engine::SaveStore::Save(kHighScoreKey, _score.Value());
  });
  // Shows the saved best; saves nothing, the score being 0.
  _highScore.SetValue(engine::SaveStore::Load(kHighScoreKey, 0));
}

void ConnectBattleGameManager::SubscribeChain() {
  _selectObject.SubscribeChanges([this](const Handle<ConnectObject>& selected) {
    if (selected) selected->OnSelect(_alphabetObjects);
  });
  _alphabetObjects.OnAdd().Subscribe(
      [this](const engine::ListItemEvent<Handle<ConnectObject>>& added) { _selectObject.SetValue(added.Value); });
  _alphabetObjects.OnAdd().Subscribe([this](const engine::ListItemEvent<Handle<ConnectObject>>&) {
    engine::SoundEffectPlayer::Current().Play(_connectClip, 1.0f, 0.0f, _pitch, false, nullptr);
  });
  _alphabetObjects.OnAdd().Subscribe(
      [this](const engine::ListItemEvent<Handle<ConnectObject>>&) { _pitch += kPitchStep; });
  _alphabetObjects.OnRemove()
      .Where([this](const engine::ListItemEvent<Handle<ConnectObject>>&) { return _alphabetObjects.Count() == 0; })
      .Subscribe([this](const engine::ListItemEvent<Handle<ConnectObject>>&) { ReleaseList(); });
  _alphabetObjects.OnRemove()
      .Where([this](const engine::ListItemEvent<Handle<ConnectObject>>&) { return _alphabetObjects.Count() != 0; })
      .Subscribe([this](const engine::ListItemEvent<Handle<ConnectObject>>&) {
        _selectObject.SetValue(_alphabetObjects[_alphabetObjects.Count() - 1]);
      });
  _alphabetObjects.OnRemove().Subscribe(
      [this](const engine::ListItemEvent<Handle<ConnectObject>>&) { _pitch -= kPitchStep; });
  _alphabetObjects.OnReset().Subscribe([this] { _pitch = 1.0f; });
  _alphabetObjects.OnReset().Subscribe([this] { _lineRenderer->SetPositionCount(0); });
}

void ConnectBattleGameManager::SubscribeTitle() {
  GameSystem::State& title = GetStateMachine().GetState(State::Title);
  title.OnEnter.Subscribe([this] { engine::UiTweens::Fade(*_titlePanel, kPanelAlpha, kFadeSeconds); });
  title.OnEnter.Subscribe([this] { _titlePanel->SetBlocksRaycasts(true); });
  title.OnExit.Subscribe([this] { engine::UiTweens::Fade(*_titlePanel, 0.0f, kFadeSeconds); });
  title.OnExit.Subscribe([this] { _titlePanel->SetBlocksRaycasts(false); });
}

void ConnectBattleGameManager::SubscribeResult() {
  GameSystem::State& result = GetStateMachine().GetState(State::Result);
  result.OnEnter.Where([this] { return _highScore.Value() < _score.Value(); }).Subscribe([this] {
    _highScore.SetValue(_score.Value());
  });
  result.OnEnter.Subscribe([this] { _resultPanel->SetBlocksRaycasts(true); });
  result.OnEnter.Subscribe([this] { engine::UiTweens::Fade(*_resultPanel, kPanelAlpha, kFadeSeconds); });
  result.OnExit.Subscribe([this] { _resultPanel->SetBlocksRaycasts(false); });
  result.OnExit.Subscribe([this] { engine::UiTweens::Fade(*_resultPanel, 0.0f, kFadeSeconds); });
}

void ConnectBattleGameManager::SubscribePlay() {
  GameSystem::State& play = GetStateMachine().GetState(State::Play);
  play.OnEnter.Subscribe(
      [this] { engine::Tweens::Scale(_slider->GetTransform(), 1.05f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo); });
  play.OnEnter.Subscribe([this] { _score.SetValue(0); });
  play.OnEnter.Subscribe([this] { _alphabetObjects.Clear(); });
  play.OnEnter.Subscribe([this] { _selectObject.SetValue(nullptr); });
  play.OnEnter.Subscribe([this] { _deleteCount.SetValue(0); });
  play.OnEnter.Subscribe([this] { _currentAlphabetCount = _startAlphabetCount; });
  // The pulse stops where it is.
  play.OnExit.Subscribe([this] { engine::Tweens::KillTweensOf(_slider->GetTransform()); });
  // A play time below zero counts as zero: a timer that starts out past its
  // limit would never cross it, and the game would never end.
  play.OnEnter.Subscribe([this] {
    _timer.emplace(std::max(_time, 0.0f), false, [this] { ChangeState(static_cast<int>(State::Result)); });
  });
  play.OnEnter.Subscribe([this] { SpawnStageObject(); });
  play.OnEnter.Subscribe([this] { engine::UiTweens::Fade(*_canvasGroup, 0.0f, kFadeSeconds); });
  play.OnTick.Subscribe([this] { _timer->Tick(); });
  play.OnTick.Subscribe([this] { _slider->SetValue(TimeLeftFraction()); });
  play.OnTick.Subscribe([this] {
    // A frame longer than the time left would show a negative time: the counter stops at 0.
    const int left = static_cast<int>(_timer->LimitTime()) - static_cast<int>(_timer->TotalTime());
    _timeUI->SetTimerText(std::max(left, 0));
  });
  play.OnTick.Where([this] { return _alphabetObjects.Count() != 0; }).Subscribe([this] {
    DropGonePieces();
    if (_alphabetObjects.Count() != 0) DrawChain();
  });
  play.OnReleased.Where([this](const engine::Finger&) { return _alphabetObjects.Count() > 1; })
      .Subscribe([this](const engine::Finger&) { DestroyTarget(); });
  play.OnReleased.Where([this](const engine::Finger&) { return _alphabetObjects.Count() < 2; })
      .Subscribe([this](const engine::Finger&) { ReleaseList(); });
}

void ConnectBattleGameManager::SubscribeRange() {
  _deleteCount.Where([this](const int& cleared) { return cleared >= _addAlphabetCount; }).Subscribe([this](const int&) {
    ++_currentAlphabetCount;
    _deleteCount.SetValue(0);
  });
}

void ConnectBattleGameManager::SpawnStageObject() {
  _pieces.clear();
  GetGameObject().GetScene().FindObjectsOfType(_pieces);
  for (ConnectObject* old : _pieces) {
    // Whatever was pending on an old piece (its recycle after a cash-in, a
    // bounce) is dropped: a recycle would kill the shrink below and keep the
    // piece in the new game. Nor can it join a chain while it shrinks away.
    engine::Tweens::KillTweensOf(old->GetTransform());
    old->LeaveChainPlay();
    engine::Tweens::Scale(old->GetTransform(), engine::Vector3::Zero(), kShrinkSeconds)
        .OnComplete([object = Handle<engine::GameObject>(old->GetGameObject())] {
          if (object) engine::Destroy(*object);
        });
  }
  engine::Transform& spawnPoint = SpawnPoint();
  PrepareReadyPieces(_startAlphabetnum);  // those the time between games left without
  // Every piece is a child of the drop point: one conversion to its local space serves the whole drop.
  const engine::Matrix4x4 toLocal = spawnPoint.WorldToLocalMatrix();
  const engine::Quaternion unturned = (spawnPoint.Rotation().Inverse() * engine::Quaternion::Identity()).Normalized();
  for (int i = 0; i < _startAlphabetnum; ++i) {
    const engine::Vector3 at = GetSpawnPosition();
    ConnectObject* piece = nullptr;
    while (!piece && !_readyPieces.empty()) {
      piece = _readyPieces.back().Get();
      _readyPieces.pop_back();
    }
    if (!piece) piece = &MakePiece(spawnPoint);
    // Placed before it wakes, so its body starts, or is switched on, where it is dropped.
    piece->GetTransform().SetLocalPosition(toLocal.MultiplyPoint(at));
    piece->GetTransform().SetLocalRotation(unturned);
    piece->GetGameObject().SetActive(true);
    piece->Initialize(engine::Random::Range(0, _currentAlphabetCount));
  }
  _preparedPieces = std::min(_preparedPieces, _readyPieces.size());
}

ConnectObject& ConnectBattleGameManager::MakePiece(engine::Transform& spawnPoint) {
  engine::GameObject& copy = engine::Instantiate(_alphabetTemplate->GetGameObject(), &spawnPoint);
  ConnectObject& piece = *copy.GetComponent<ConnectObject>();
  piece.ReserveColors();
  piece.MouseDown.Where([this](ConnectObject* const&) { return !_selectObject.Value(); })
      .Subscribe([this](ConnectObject* const& p) { SelectTarget(*p); });
  piece.MouseEnter.Where([this](ConnectObject* const&) { return static_cast<bool>(_selectObject.Value()); })
      .Subscribe([this](ConnectObject* const& p) { SelectTarget(*p); });
  return piece;
}

void ConnectBattleGameManager::MakeReadyPieces(int most) {
  // Ready pieces wait hidden under the drop point: no body, nothing drawn, no touch.
  engine::Transform& spawnPoint = SpawnPoint();
  for (int made = 0; made < most && static_cast<int>(_readyPieces.size()) < _startAlphabetnum; ++made) {
    ConnectObject& piece = MakePiece(spawnPoint);
    piece.GetGameObject().SetActive(false);
    _readyPieces.emplace_back(&piece);
  }
}

void ConnectBattleGameManager::PrepareReadyPieces(int most) {
  // From the last piece to the first, the order in which the drop takes them,
  // so Box2D lists their bodies as it would list bodies made by the drop itself,
  // and steps the pile exactly as it would step that.
  engine::Physics2DSystem& physics = engine::Physics2DSystem::Current();
  for (int done = 0; done < most && _preparedPieces < _readyPieces.size(); ++done) {
    ++_preparedPieces;
    if (ConnectObject* piece = _readyPieces[_readyPieces.size() - _preparedPieces].Get())
      physics.Prepare(piece->GetGameObject());
  }
}

engine::Vector2 ConnectBattleGameManager::GetSpawnPosition() const {
  const engine::Vector3 p = SpawnPoint().Position();
  // The engine's Range takes the lower bound first; both bounds can come up.
  const float x = engine::Random::Range(p.x - kSpawnHalfWidth, p.x + kSpawnHalfWidth);
  const float y = engine::Random::Range(p.y - kSpawnHalfHeight, p.y + kSpawnHalfHeight);
  return {x, y};
}

float ConnectBattleGameManager::TimeLeftFraction() const {
  const float limit = _timer->LimitTime();
  // A play time of 0 has no fraction to give: full until time moves, then empty.
  if (limit <= 0) return _timer->TotalTime() > 0 ? 0.0f : 1.0f;
  return 1.0f - _timer->TotalTime() / limit;
}

void ConnectBattleGameManager::DropGonePieces() {
  // The pieces after a destroyed one were linked through it, so they go too;
  // taking them off the end one by one keeps the selection and the pitch right.
  const int count = _alphabetObjects.Count();
  int keep = 0;
  while (keep < count && _alphabetObjects[keep]) ++keep;
  for (int i = count - 1; i >= keep && i < _alphabetObjects.Count(); --i) _alphabetObjects.RemoveAt(i);
}

void ConnectBattleGameManager::SelectTarget(ConnectObject& obj) {
  DropGonePieces();
  if (!obj.CanJoinChain()) return;
  const Handle<ConnectObject> selected = _selectObject.Value();
  if (!selected) {
    _alphabetObjects.Add(&obj);
    return;
  }
  if (obj.Num == selected->Num + 1 && LineOfSightIsClear(*selected, obj)) {
    _alphabetObjects.Add(&obj);
    return;
  }
  const int count = _alphabetObjects.Count();
  if (count >= 2 && _alphabetObjects[count - 2] == &obj) _alphabetObjects.RemoveAt(count - 1);
}

bool ConnectBattleGameManager::LineOfSightIsClear(const ConnectObject& from, const ConnectObject& to) {
  const engine::Vector2 a = from.GetTransform().Position().XY();
  const engine::Vector2 b = to.GetTransform().Position().XY();
  // The ray starts inside `from` and ends inside `to`: those two are always touched.
  return engine::Physics2D::RaycastAll(a, b - a, engine::Vector2::Distance(a, b), _hits) == 2;
}

void ConnectBattleGameManager::DrawChain() {
  const int count = _alphabetObjects.Count();
  engine::LineRenderer& line = *_lineRenderer;
  line.SetPositionCount(count + 1);
  for (int i = 0; i < count; ++i) line.SetPosition(i, _alphabetObjects[i]->GetTransform().Position());
  // On to the finger; with no finger down the line ends at the last piece.
  engine::Vector3 end = _alphabetObjects[count - 1]->GetTransform().Position();
  const auto& fingers = engine::App::Current().GetFingers().Active();
  if (!fingers.empty() && engine::Camera::Main()) {
    const engine::Vector2 screen = fingers.front().ScreenPosition;
    end = engine::Camera::Main()->ScreenToWorldPoint({screen.x, screen.y, 0});
  }
  line.SetPosition(count, end);
}

void ConnectBattleGameManager::ReleaseList() {
  _selectObject.SetValue(nullptr);
  _alphabetObjects.Clear();
  _lineRenderer->SetPositionCount(0);
}

void ConnectBattleGameManager::DestroyTarget() {
  DropGonePieces();
  if (_alphabetObjects.Count() < 2) {
    ReleaseList();
    return;
  }
  for (int i = 0; i < _alphabetObjects.Count(); ++i) {
    Handle<ConnectObject> piece = _alphabetObjects[i];  // not const: the tween keeps its callback inline only when it can move it
    const int points = (i + 1) * kPointsPerLink;
    _deleteCount.SetValue(_deleteCount.Value() + 1);
    _score.SetValue(_score.Value() + points);
    ShowPoints(*piece, points);
    piece->LeaveChainPlay();
    engine::Tweens::Scale(piece->GetTransform(), engine::Vector3::Zero(), kShrinkSeconds).OnComplete([this, piece] {
      if (piece) Recycle(*piece);
    });
  }
  ReleaseList();
}

void ConnectBattleGameManager::ShowPoints(const ConnectObject& piece, int points) {
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Vector3 screen = camera->WorldToScreenPoint(piece.GetTransform().Position());
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(_textUIPanel->GetRectTransform(), screen.XY(),
                                                                   camera, local);
  _textUIPanel->GenerateParticle({local.x, local.y, 0}, std::to_string(points));
}

void ConnectBattleGameManager::Recycle(ConnectObject& piece) {
  int n = engine::Random::Range(0, _currentAlphabetCount);
  // Zero comes up less often: a quarter of the zeros are drawn again.
  if (n == 0 && engine::Random::Range(0, 4) == 0) n = engine::Random::Range(0, _currentAlphabetCount);
  // A world position, as the first drop uses, wherever the drop point stands.
  const engine::Vector2 at = GetSpawnPosition();
  piece.GetTransform().SetPosition({at.x, at.y, 0});
  engine::Tweens::KillTweensOf(piece.GetTransform());
  piece.Initialize(n);
}

void ConnectBattleGameManager::Register(engine::TypeRegistry& types) {
  types.Component<ConnectBattleGameManager>("ConnectBattleGameManager")
      .Field("_time", &ConnectBattleGameManager::_time)
      .Field("_pointUI", &ConnectBattleGameManager::_pointUI)
      .Required()
      .Field("_timeUI", &ConnectBattleGameManager::_timeUI)
      .Required()
      .Field("_alphabetTemplate", &ConnectBattleGameManager::_alphabetTemplate)
      .Required()
      .Field("_alphabetSpawnPoint", &ConnectBattleGameManager::_alphabetSpawnPoint)
      .Required()
      .Field("_lineRenderer", &ConnectBattleGameManager::_lineRenderer)
      .Required()
      .Field("_canvasGroup", &ConnectBattleGameManager::_canvasGroup)
      .Required()
      .Field("_slider", &ConnectBattleGameManager::_slider)
      .Required()
      .Field("_startAlphabetCount", &ConnectBattleGameManager::_startAlphabetCount)
      .Field("_addAlphabetCount", &ConnectBattleGameManager::_addAlphabetCount)
      .Field("_textUIPanel", &ConnectBattleGameManager::_textUIPanel)
      .Required()
      .Field("_startAlphabetnum", &ConnectBattleGameManager::_startAlphabetnum)
      .Range(0, 1000)
      .Field("_titlePanel", &ConnectBattleGameManager::_titlePanel)
      .Required()
      .Field("_resultPanel", &ConnectBattleGameManager::_resultPanel)
      .Required()
      .Field("_highScoreTexts", &ConnectBattleGameManager::_highScoreTexts)
      .Field("_currentScoreText", &ConnectBattleGameManager::_currentScoreText)
      .Required()
      .Field("_connectClip", &ConnectBattleGameManager::_connectClip);
  engine::CallableMethods::Register("ChangeState", &ConnectBattleGameManager::ChangeState);
}
