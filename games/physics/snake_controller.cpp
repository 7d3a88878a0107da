/*
 * Turns a rope solver's contact events into pushes on the rope's particles. Each solver step first
 * clears the contact arrays, then the two collision events refill them through one handler. The
 * movement methods, called from outside, read those arrays and add to the solver's velocities in
 * place. Rope index 0 is the head, and particle i + 1 is pushed towards particle i.
 */
#include "games/physics/snake_controller.h"

#include <algorithm>
#include <limits>

#include "engine/content/type_registry.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/math/vector4.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"

namespace {

using engine::Vector3;
using engine::Vector4;

// Contacts closer than this are touching; the solver also reports those that are merely near.
constexpr float kTouching = 0.005f;
// A direction shorter than this has none.
constexpr float kShortest = 0.00001f;
// Downhill the body is pushed less hard than along the flat or uphill.
constexpr float kDownhill = 0.75f;

Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }

}  // namespace

SnakeController::~SnakeController() { Unsubscribe(); }

// On failure nothing is subscribed and solver stays null, which makes the movement methods return
// or skip their work.
void SnakeController::Start() {
  rope = GetComponent<engine::RopeActor>();
  solver = rope ? rope->Solver() : nullptr;
  if (!solver) {
    engine::Log::Error("SnakeController on '{}': no rope in a solver on the object", GetGameObject().Name());
    return;
  }
  const auto count = static_cast<std::size_t>(rope->ActiveParticleCount());
  traction.assign(count, 0.0f);
  surfaceNormal.assign(count, Vector3{});
  _stepBegin = solver->OnStepBegin.Subscribe(
      [this](engine::RopeSolver* const& s, const float& stepTime) { ResetSurfaceInfo(s, stepTime); });
  _collision = solver->OnCollision.Subscribe(
      [this](engine::RopeSolver* const& s, const std::vector<engine::RopeContact>& c) { AnalyzeContacts(s, c); });
  _particleCollision = solver->OnParticleCollision.Subscribe(
      [this](engine::RopeSolver* const& s, const std::vector<engine::RopeContact>& c) { AnalyzeContacts(s, c); });
}

void SnakeController::OnDestroy() { Unsubscribe(); }

// Called from both OnDestroy and the destructor, because the handlers capture this and must not
// outlive the component.
void SnakeController::Unsubscribe() {
  _stepBegin.Dispose();
  _collision.Dispose();
  _particleCollision.Dispose();
}

// Without this wipe a particle that has left the ground would keep its traction, and the normals
// would grow from step to step.
void SnakeController::ResetSurfaceInfo(engine::RopeSolver*, float) {
  std::fill(traction.begin(), traction.end(), 0.0f);
  std::fill(surfaceNormal.begin(), surfaceNormal.end(), Vector3{});
}

void SnakeController::AnalyzeContacts(engine::RopeSolver* sender, const std::vector<engine::RopeContact>& contacts) {
  const auto simplices = sender->Simplices();
  const auto owners = sender->ParticleToActor();
  for (const engine::RopeContact& contact : contacts) {
    if (!(contact.Distance < kTouching)) continue;
    // A contact names a simplex, the simplex table gives a solver slot, and the owner table turns
    // the slot into an actor and an index along its rope. Particles of other actors in the same
    // solver are dropped.
    const int slot = simplices[static_cast<std::size_t>(contact.BodyA)];
    const engine::RopeParticleOwner& owner = owners[static_cast<std::size_t>(slot)];
    if (owner.Actor != rope) continue;
    // A rope index past the arrays would mean the rope grew after Start; it is not pushed.
    const auto k = static_cast<std::size_t>(owner.IndexInActor);
    if (k >= traction.size()) continue;
    // Traction is set, not summed, so several contacts do not multiply the push; the normals are
    // summed to give a mean surface direction.
    traction[k] = 1;
    surfaceNormal[k] += contact.Normal;
  }
}

void SnakeController::MoveForward() {
  // After a move to another solver the stored contacts and the solver pointer no longer match the
  // rope's slots.
  if (!rope || !solver || rope->Solver() != solver) return;
  const auto slots = rope->SolverIndices();
  const auto positions = solver->Positions();
  const auto velocities = solver->Velocities();
  const float dt = engine::Time::DeltaTime();
  // The smaller count keeps both the slots and the contact arrays in range if the rope has changed
  // length since Start.
  const int count = std::min(rope->ActiveParticleCount(), static_cast<int>(traction.size()));
  for (int i = 0; i + 1 < count; ++i) {
    const int a = slots[i];
    const int b = slots[i + 1];
    Vector3 d = Xyz(positions[a]) - Xyz(positions[b]);
    const Vector3 n = surfaceNormal[i + 1];
    const float nn = Vector3::Dot(n, n);
    // Removes the part of d that points into or out of the surface. Dividing by nn allows for a
    // summed normal that is not of unit length: d (1, 1, 0) with n (0, 2, 0) gives (1, 0, 0). A
    // zero normal is skipped to avoid dividing by zero.
    if (!(nn < std::numeric_limits<float>::denorm_min())) d = d - n * (Vector3::Dot(d, n) / nn);
    const float length = d.Magnitude();
    d = length > kShortest ? d / length : Vector3{};
    // Only the vertical part shrinks, after normalizing: (0.8, -0.6, 0) becomes (0.8, -0.45, 0).
    if (d.y <= 0) d.y *= kDownhill;
    // Zero for a particle without contact. With traction 1, speed 10 and a 0.02 s frame the
    // velocity gains at most 0.2.
    const float push = traction[i + 1] * slitherSpeed * dt;
    Vector4& v = velocities[b];
    v.x += d.x * push;
    v.y += d.y * push;
    v.z += d.z * push;
  }
}

void SnakeController::UpHead() {
  if (!rope || !solver || rope->Solver() != solver || rope->ActiveParticleCount() == 0) return;
  Vector4& v = solver->Velocities()[rope->SolverIndices()[0]];
  v.y += engine::Time::DeltaTime() * upSpeed;
}

// A missing reference frame skips only the steering; the body still slithers. The frame's own
// rotation is not read, so the stick's axes are fixed.
void SnakeController::RotateHead(engine::Vector2 input) {
  if (headReferenceFrame && rope && solver && rope->Solver() == solver && rope->ActiveParticleCount() > 0) {
    Vector4& v = solver->Velocities()[rope->SolverIndices()[0]];
    const float dt = engine::Time::DeltaTime();
    v.x += -input.y * headSpeed * dt;
    v.z += input.x * headSpeed * dt;
  }
  MoveForward();
}

void SnakeController::Register(engine::TypeRegistry& types) {
  types.Component<SnakeController>("SnakeController")
      .Field("headReferenceFrame", &SnakeController::headReferenceFrame)
      .Field("headSpeed", &SnakeController::headSpeed)
      .Field("upSpeed", &SnakeController::upSpeed)
      .Field("slitherSpeed", &SnakeController::slitherSpeed);
}
