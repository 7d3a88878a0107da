#pragma once
// ConnectBattleGameManager: the scene driver of the connect battle game.
// It owns the game's state machine (Title, Play, Result), the score and the
// saved best score, the time limit, the field of pieces and the chain the
// player draws through them. Everything is wired once, in Start, to the
// states' streams, the observable values and the chain list; the order of
// those subscriptions is the order in which the game reacts.
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector2.h"
#include "engine/physics2d/raycast_hit_2d.h"
#include "engine/reactive/observable_list.h"
#include "engine/reactive/observable_value.h"
#include "framework/game_manager.h"
#include "framework/timer.h"
#include "games/connect/connect_battle_game_state.h"
#include "games/connect/connect_object.h"

namespace engine {
class CanvasGroup;
class LineRenderer;
class Slider;
class Text;
class TypeRegistry;
}  // namespace engine

class NumberUI;
class TextUIPanel;

class ConnectBattleGameManager : public GameSystem::GameManager<ConnectBattleGameState> {
 public:
  using Chain = ConnectObject::Chain;

  // The scene's buttons call this: 1 plays, 0 goes back to the title; the time limit calls it with 2.
  void ChangeState(int num);

  // What the game shows, for the scene's own checks and for tests.
  int Score() const { return _score.Value(); }
  int HighScore() const { return _highScore.Value(); }
  const Chain& GetChain() const { return _alphabetObjects; }
  ConnectObject* GetSelectObject() const { return _selectObject.Value().Get(); }
  int CurrentAlphabetCount() const { return _currentAlphabetCount; }
  int DeleteCount() const { return _deleteCount.Value(); }
  float Pitch() const { return _pitch; }

  // Offers a piece to the chain: it starts a chain, links onto the open end
  // (one number up, nothing in between), or takes the last link back.
  void SelectTarget(ConnectObject& obj);
  // Drops the chain without scoring.
  void ReleaseList();
  // Cashes the chain in: points for every piece, which then shrinks and drops back in.
  void DestroyTarget();

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;

 private:
  // Makes, while the scene loads, what play would otherwise make in a frame of its own.
  void ReadyForPlay();
  // Room in the physics and sprite lists for `pieces` pieces enabled at once.
  void ReserveRoomForPieces(std::size_t pieces);
  void SubscribeScore();
  void SubscribeChain();
  void SubscribeTitle();
  void SubscribeResult();
  void SubscribePlay();
  void SubscribeRange();

  void SpawnStageObject();
  // A new piece under the drop point, its touches wired to the chain.
  ConnectObject& MakePiece(engine::Transform& spawnPoint);
  // Makes up to `most` more hidden pieces for the next drop, until it has all it needs.
  void MakeReadyPieces(int most);
  // Builds the physics of up to `most` more of those pieces, switched off until they drop.
  void PrepareReadyPieces(int most);
  engine::Vector2 GetSpawnPosition() const;
  bool LineOfSightIsClear(const ConnectObject& from, const ConnectObject& to);
  void DrawChain();
  // Takes destroyed pieces, and every piece linked after them, off the chain.
  void DropGonePieces();
  // The time bar's value: 1 with the whole play time left, 0 or below at the end.
  float TimeLeftFraction() const;
  void ShowPoints(const ConnectObject& piece, int points);
  void Recycle(ConnectObject& piece);
  engine::Transform& SpawnPoint() const { return _alphabetSpawnPoint->GetTransform(); }

  // Set in the scene.
  float _time = 0;
  engine::Handle<NumberUI> _pointUI;
  engine::Handle<NumberUI> _timeUI;
  engine::Handle<ConnectObject> _alphabetTemplate;
  engine::Handle<engine::GameObject> _alphabetSpawnPoint;
  engine::Handle<engine::LineRenderer> _lineRenderer;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::Slider> _slider;
  int _startAlphabetCount = 4;
  int _addAlphabetCount = 15;
  engine::Handle<TextUIPanel> _textUIPanel;
  int _startAlphabetnum = 75;
  engine::Handle<engine::CanvasGroup> _titlePanel;
  engine::Handle<engine::CanvasGroup> _resultPanel;
  std::vector<engine::Handle<engine::Text>> _highScoreTexts;
  engine::Handle<engine::Text> _currentScoreText;
  std::string _currentScoreLabel;  // the text last given to _currentScoreText
  std::string _highScoreLabel;     // the text last given to _highScoreTexts
  engine::Handle<engine::AudioClip> _connectClip;

  // The game's own.
  engine::ObservableValue<int> _score{0};
  engine::ObservableValue<int> _highScore{0};
  engine::ObservableValue<int> _deleteCount{0};
  engine::ObservableValue<engine::Handle<ConnectObject>> _selectObject;
  Chain _alphabetObjects;
  std::optional<GameSystem::Timer> _timer;
  int _currentAlphabetCount = 0;
  float _pitch = 1.0f;

  // Scratch kept between frames so that steady frames allocate nothing.
  std::vector<engine::RaycastHit2D> _hits;
  std::vector<ConnectObject*> _pieces;
  std::vector<engine::Handle<ConnectObject>> _readyPieces;  // hidden, waiting for the next drop
  std::size_t _preparedPieces = 0;                          // the last this many of them have their physics built
};
