#pragma once
// ConnectObject: one piece of the connect battle game. It carries the
// piece's number (its letter), the 26-colour palette it takes its colour
// from when it is first selected, its sprite and body, and two streams that
// report a finger going down on the piece or a held finger moving onto it.
// The piece decides nothing about the chain: the game manager listens to the
// streams and filters them. The event system delivers the touches: a finger
// going down on the piece's collider, or a finger that is down coming onto it.
// Each piece also shows its letter, so the player can see what to chain.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/reactive/event_stream.h"
#include "engine/reactive/observable_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_handlers.h"
#include "framework/constants.h"

namespace engine {
class Rigidbody2D;
class TypeRegistry;
}  // namespace engine

class ConnectObject : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerEnterHandler {
 public:
  using Palette = std::array<engine::Color, GameSystem::Constants::Alphabet.size()>;
  // The player's chain of pieces, in the order it was drawn.
  using Chain = engine::ObservableList<engine::Handle<ConnectObject>>;

  // Both carry this piece. Copies of a template start with no handlers.
  engine::Stream<ConnectObject*> MouseDown;
  engine::Stream<ConnectObject*> MouseEnter;

  int Num = 0;

  // A new number and a fresh start: palette rebuilt, object named after the
  // number, full size again, its letter shown. Colour, pose and body are left as they are.
  void Initialize(int num);
  // The piece became the open end of the chain: it takes its palette colour
  // while still grey, and bounces.
  void OnSelect(const Chain& chain);

  // A piece shrinking away (cashed in and waiting to be recycled, or leaving
  // with the old field) must not join a chain: it would score twice, or the
  // chain would hold it past its end. Initialize makes it joinable again.
  bool CanJoinChain() const { return _canJoinChain; }
  void LeaveChainPlay() { _canJoinChain = false; }

  void PlayMouseDown() { MouseDown.Emit(this); }
  void PlayMouseEnter() { MouseEnter.Emit(this); }
  // A continuous force on the piece's body.
  void AddForce(engine::Vector2 v);

  const std::vector<engine::Color>& Colors() const { return _colors; }
  // Makes room for the palette Initialize gives the piece, so that a drop of
  // pieces made ready beforehand allocates nothing.
  void ReserveColors() { _colors.reserve(GameSystem::Constants::Alphabet.size()); }
  engine::SpriteRenderer* GetSpriteRenderer() const { return _spriteRenderer.Get(); }
  engine::SpriteRenderer* GetLetter() const { return _letter.Get(); }

  // The label of a number: "A" for 0 to "Z" for 25, then "AA", "AB", ... as
  // spreadsheet columns count, for the numbers a long game reaches past Z.
  static std::string Letter(int num);

  static void Register(engine::TypeRegistry& types);

 protected:
  void OnPointerDown(engine::PointerEventData&) override { PlayMouseDown(); }
  void OnPointerEnter(engine::PointerEventData&) override { PlayMouseEnter(); }

 private:
  // Unclamped HSV colours, one per letter, hues spaced by 1 / divide of the circle.
  static Palette GenerateVividColors(int divide, float saturation, float brightness);

  std::vector<engine::Color> _colors;
  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
  engine::Handle<engine::Rigidbody2D> _rigidbody2D;
  engine::Handle<engine::SpriteRenderer> _letter;  // optional: the sprite that shows the letter
  bool _canJoinChain = true;
};
