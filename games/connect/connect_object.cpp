/*
 * Gives a piece its number, label and palette, and reacts when it is picked. Initialize fills the
 * palette that OnSelect later indexes by number, so a piece with no palette still bounces but
 * keeps its grey. The sprite's colour is not reset on renumbering: OnSelect recolours a reused
 * piece only if it has been turned grey again.
 */
#include "games/connect/connect_object.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "games/connect/letter_sprites.h"

namespace {

// The engine's colour equality: nearly equal counts as equal.
bool SameColor(engine::Color a, engine::Color b) {
  // Squared distance over four channels, alpha included, so the limit is a distance of about
  // 0.00001.
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

// Hue as a fraction of the colour circle; components are not clamped to 1.
engine::Color HsvToRgb(float hue, float saturation, float value) {
  // Hue 0.5 with saturation 0.9 and value 1 gives h6 = 3 and f = 0, so sector 3 returns (0.1, 1,
  // 1), a cyan.
  const float h6 = hue * 6.0f;
  const float sector = std::floor(h6);
  const float f = h6 - sector;
  const float p = value * (1.0f - saturation);
  const float q = value * (1.0f - saturation * f);
  const float t = value * (1.0f - saturation * (1.0f - f));
  // Hue 1 lands in sector 6, which the remainder folds back to 0.
  switch (static_cast<int>(sector) % 6) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
  }
}

}  // namespace

void ConnectObject::Initialize(int num) {
  // The same 26 colours for every piece and every call: worked out once.
  static const Palette palette =
      GenerateVividColors(static_cast<int>(GameSystem::Constants::Alphabet.size()), 0.9f, 1.0f);
  // Assigning into the existing vector reuses the room made by ReserveColors.
  _colors.assign(palette.begin(), palette.end());
  GetGameObject().SetName(std::to_string(num));
  Num = num;
  _canJoinChain = true;
  GetTransform().SetLocalScale(engine::Vector3::One());
  if (engine::SpriteRenderer* letter = _letter.Get()) {
    constexpr int kLetters = static_cast<int>(GameSystem::Constants::Alphabet.size());
    LetterSprites& sprites = LetterSprites::Current();
    // Numbers 0 to 25 look their sprite up by index; others go through a label string.
    letter->SetSprite(num >= 0 && num < kLetters ? sprites.ForLetter(static_cast<std::size_t>(num))
                                                 : sprites.For(Letter(num)));
  }
}

std::string ConnectObject::Letter(int num) {
  constexpr int kLetters = static_cast<int>(GameSystem::Constants::Alphabet.size());
  // Without this, -1 would skip the loop and give an empty label.
  if (num < 0) return "?";
  // Letters are found last to first, hence the insert at the front: 27 starts n at 28, gives B,
  // then n = 1 gives A, making "AB".
  std::string label;
  // Bijective base 26: after Z comes AA, after AZ comes BA.
  for (int n = num + 1; n > 0; n = (n - 1) / kLetters)
    label.insert(label.begin(), GameSystem::Constants::Alphabet[static_cast<std::size_t>((n - 1) % kLetters)]);
  return label;
}

void ConnectObject::OnSelect(const Chain& /*chain*/) {
  if (engine::SpriteRenderer* sprite = _spriteRenderer.Get();
      sprite && SameColor(sprite->GetColor(), engine::Color::Gray())) {
    // A long game widens the range past the palette; numbers wrap around it.
    if (!_colors.empty()) sprite->SetColor(_colors[static_cast<std::size_t>(Num) % _colors.size()]);
  }
  engine::Tweens::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f, 1, 1.0f);
}

void ConnectObject::AddForce(engine::Vector2 v) {
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->AddForce(v, engine::ForceMode2D::Force);
}

ConnectObject::Palette ConnectObject::GenerateVividColors(int divide, float saturation, float brightness) {
  Palette colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Dividing by the number of entries stops the last hue at 25/26, so it doesn't repeat the red
    // of hue 0.
    const float hue = static_cast<float>(i) / static_cast<float>(divide) * 360.0f / 360.0f;
    colors[i] = HsvToRgb(hue, saturation, brightness);
  }
  return colors;
}

void ConnectObject::Register(engine::TypeRegistry& types) {
  types.Component<ConnectObject>("ConnectObject")
      .Field("Num", &ConnectObject::Num)
      .Field("_colors", &ConnectObject::_colors)
      .Field("_spriteRenderer", &ConnectObject::_spriteRenderer)
      .Field("_rigidbody2D", &ConnectObject::_rigidbody2D)
      .Required()
      .Field("_letter", &ConnectObject::_letter)
      .Required();
}
