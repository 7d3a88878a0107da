#include "engine/particles/particle_effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/frame_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/random_source.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"

namespace engine {

namespace {

constexpr Vector3 kGravity{0, -9.81f, 0};

// A white spot whose alpha falls off smoothly to the rim, for effects without a texture of their own.
std::shared_ptr<Texture> SoftSpot() {
  // One for every effect alive, so a hundred copies of a template upload one texture.
  static std::weak_ptr<Texture> shared;
  if (auto spot = shared.lock()) return spot;
  constexpr int kSize = 32;
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      image.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(255 * t * t * (3 - 2 * t)))});
    }
  auto spot = std::make_shared<Texture>(image);
  shared = spot;
  return spot;
}

float LifeFraction(float age, float lifetime) { return lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f; }

}  // namespace

ParticleEffect::ParticleEffect() : Renderer("Particles/Default"), _texture(SoftSpot()) {}

// A copy takes the settings and texture, not the particles: it plays a burst of its own.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Renderer(other), _burst(other._burst), _texture(other._texture) {
  ReserveBurst(static_cast<std::size_t>(std::max(_burst.Count, 0)));
}

void ParticleEffect::ReserveBurst(std::size_t n) {
  _particles.reserve(n);
  _vertices.reserve(n * 4);
  // Every quad is (0, 1, 2), (0, 2, 3) of its own four vertices; laid out once for the largest burst.
  if (_indices.size() < n * 6) {
    _indices.resize(n * 6);
    for (std::uint32_t q = 0; q < n; ++q)
      for (std::uint32_t k = 0; k < 6; ++k)
        _indices[q * 6 + k] = q * 4 + std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}[k];
  }
}

void ParticleEffect::Awake() {
  if (!_texture) _texture = SoftSpot();
  if (_burst.PlayOnAwake) Play();
}

void ParticleEffect::Play() {
  const int count = std::max(_burst.Count, 0);
  const auto n = static_cast<std::size_t>(count);
  _particles.clear();
  ReserveBurst(n);
  const Vector3 origin = GetTransform().Position();
  const float minLife = std::max(0.0f, std::min(_burst.MinLifetime, _burst.MaxLifetime));
  const float maxLife = std::max(0.0f, std::max(_burst.MinLifetime, _burst.MaxLifetime));
  const float minSpeed = std::min(_burst.MinSpeed, _burst.MaxSpeed);
  const float maxSpeed = std::max(_burst.MinSpeed, _burst.MaxSpeed);
  for (int i = 0; i < count; ++i) {
    // Uniform on the sphere: height uniform in [-1, 1], angle uniform around.
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, 2 * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 direction{r * std::cos(phi), r * std::sin(phi), z};
    Particle p;
    p.position = origin;
    p.velocity = direction * Random::Range(minSpeed, maxSpeed);
    p.lifetime = Random::Range(minLife, maxLife);
    _particles.push_back(p);
  }
  _played = true;
}

Color ParticleEffect::ColorAt(float age, float lifetime) const {
  return Color::LerpUnclamped(_burst.StartColor, _burst.EndColor, LifeFraction(age, lifetime));
}

float ParticleEffect::SizeAt(float age, float lifetime) const {
  return Mathf::LerpUnclamped(_burst.StartSize, _burst.EndSize, LifeFraction(age, lifetime));
}

void ParticleEffect::Update() {
  if (!_played) return;
  const float dt = Time::DeltaTime();
  const Vector3 gravity = kGravity * _burst.GravityModifier;
  for (std::size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Order does not matter between particles of one burst: swap the last in.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (_particles.empty()) {
    _played = false;
    GetGameObject().GetScene().Destroy(GetGameObject());
  }
}

Renderer::Geometry ParticleEffect::MostDrawnLater() const {
  const auto count = static_cast<std::size_t>(std::max(0, _burst.Count));
  return {count * 4, count * 6};
}

void ParticleEffect::Collect(DrawContext& context) {
  if (_particles.empty() || !context.camera) return;
  DrawSettings settings = Settings(context, GetTransform().Position(), _texture.get());
  if (!settings.material) return;
  // Quads face the camera: spanned by its right and up.
  const Transform& view = context.camera->GetTransform();
  const Vector3 right = view.Right(), up = view.Up();
  _vertices.clear();
  for (const Particle& p : _particles) {
    const float half = SizeAt(p.age, p.lifetime) * 0.5f;
    const Color c = ColorAt(p.age, p.lifetime);
    const Color32 color = Color32::From(c);
    const Vector3 r = right * half, u = up * half;
    _vertices.push_back({p.position - r - u, color, {0, 0}});
    _vertices.push_back({p.position - r + u, color, {0, 1}});
    _vertices.push_back({p.position + r + u, color, {1, 1}});
    _vertices.push_back({p.position + r - u, color, {1, 0}});
  }
  context.list.Add(_vertices, std::span(_indices).first(_particles.size() * 6), settings);
}

}  // namespace engine
