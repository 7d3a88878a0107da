#pragma once
// A particle effect (component): a burst of camera-facing quads thrown from
// the node's position in random directions, each living its own lifetime
// under gravity, its colour and size going from start to end values over
// its life. The burst plays when the component wakes (unless PlayOnAwake is
// off) or on Play(); particles live in world space, so moving the node
// afterwards leaves them where they flew. When the last particle of a burst
// dies the effect destroys its object: an effect is a template copied where
// it is wanted (an inactive object or a prefab), and each copy cleans up
// after itself.
//
// A burst takes its buffers once, at Play, sized by the count; frames after
// that allocate nothing.
#include <memory>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace engine {

class TypeRegistry;

class ParticleEffect : public Renderer {
 public:
  // What a burst throws; scene files give it as "burst": {"Count": 30, "StartColor": [1, 0, 0, 1], ...}.
  struct Burst {
    int Count = 20;
    float MinLifetime = 0.6f;
    float MaxLifetime = 1.0f;
    float MinSpeed = 2;
    float MaxSpeed = 4;
    float GravityModifier = 1;  // times (0, -9.81, 0)
    Color StartColor = Color::White();
    Color EndColor{1, 1, 1, 0};
    float StartSize = 0.3f;
    float EndSize = 0.05f;
    bool PlayOnAwake = true;
  };

  // Holds the shared soft spot from the start, so a scene's template keeps it
  // (and its upload) alive for every burst copied from it.
  ParticleEffect();
  // A copy has room for its burst from the start, so a copy made ahead of
  // time (when the scene loads) plays without heap allocation.
  ParticleEffect(const ParticleEffect& other);

  Burst& GetBurst() { return _burst; }
  const Burst& GetBurst() const { return _burst; }

  // Throws a new burst from the node's world position, replacing any particles still alive.
  void Play();
  bool IsPlaying() const { return _played && !_particles.empty(); }
  int AliveCount() const { return static_cast<int>(_particles.size()); }
  // Null: a soft round spot made for the effect.
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  const std::vector<Particle>& Particles() const { return _particles; }
  // The colour and size of a particle at `age` of `lifetime` (ages past the lifetime read as its end).
  Color ColorAt(float age, float lifetime) const;
  float SizeAt(float age, float lifetime) const;

  // Makes the type and its fields known to scene files (particles_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;
  // A whole burst's quads.
  Geometry MostDrawnLater() const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Burst _burst;
  std::shared_ptr<Texture> _texture;
  // Room for a burst of `count` particles: their records, quads and indices.
  void ReserveBurst(std::size_t count);

  std::vector<Particle> _particles;
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  bool _played = false;
};

}  // namespace engine
