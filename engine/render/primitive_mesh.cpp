#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/mathf.h"

namespace engine::primitive_mesh {

namespace {

// Collects vertices and triangles, then hands them to a mesh in one go.
struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;

  int Add(Vector3 p, Vector3 n, Vector2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
  }

  // Adds a triangle wound to face the way its vertices' normals point, so
  // callers need not track the winding of every strip. Degenerate ones
  // (at the poles of a sphere) are dropped.
  void Triangle(int a, int b, int c) {
    const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (face.SqrMagnitude() < 1e-12f) return;
    const Vector3 outward = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  void Into(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetUVs(uvs);
    mesh.SetNormals(normals);
    mesh.SetTriangles(triangles);
  }
};

// One ring of a surface of revolution about y: its height, its radius and
// the y and radial parts of its normal.
struct Ring {
  float y, radius, normalY, normalRadial;
};

// Strips between consecutive rings, `segments` around, with a seam of
// doubled vertices so the UVs wrap.
void Lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
  const int first = static_cast<int>(b.positions.size());
  const int perRing = segments + 1;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const Ring& r = rings[i];
    const float v = rings.size() > 1 ? 1 - static_cast<float>(i) / static_cast<float>(rings.size() - 1) : 0;
    for (int j = 0; j <= segments; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(segments);
      const float phi = u * 2 * Mathf::PI;
      const float c = std::cos(phi), s = std::sin(phi);
      b.Add({r.radius * c, r.y, r.radius * s}, Vector3{r.normalRadial * c, r.normalY, r.normalRadial * s}.Normalized(),
            {u, v});
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const int a = first + static_cast<int>(i) * perRing + j;
      const int c = a + perRing;
      b.Quad(a, a + 1, c + 1, c);
    }
}

// A disc facing up (+1) or down (-1) at height y.
void Cap(Builder& b, float y, float radius, float facing, int segments) {
  const Vector3 n{0, facing, 0};
  const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  const int first = static_cast<int>(b.positions.size());
  for (int j = 0; j <= segments; ++j) {
    const float phi = static_cast<float>(j) / static_cast<float>(segments) * 2 * Mathf::PI;
    const float c = std::cos(phi), s = std::sin(phi);
    b.Add({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < segments; ++j) b.Triangle(centre, first + j, first + j + 1);
}

// Rings of a hemisphere of `radius` around height `centreY`, from polar angle `from` to `to` (0 is the top).
void HemisphereRings(std::vector<Ring>& rings, float centreY, float radius, float from, float to, int count) {
  for (int i = 0; i <= count; ++i) {
    const float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
    const float ny = std::cos(theta), nr = std::sin(theta);
    rings.push_back({centreY + radius * ny, radius * nr, ny, nr});
  }
}

}  // namespace

std::shared_ptr<Mesh> Create(PrimitiveType type, int segments) {
  if (type == PrimitiveType::None) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  switch (type) {
    case PrimitiveType::Cube: Cube(*mesh); break;
    case PrimitiveType::Sphere:
      if (segments > 0) Sphere(*mesh, 0.5f, segments, segments / 2);
      else Sphere(*mesh);
      break;
    case PrimitiveType::Capsule:
      if (segments > 0) Capsule(*mesh, 0.5f, 2, segments, segments / 4);
      else Capsule(*mesh);
      break;
    case PrimitiveType::Cylinder:
      if (segments > 0) Cylinder(*mesh, 0.5f, 2, segments);
      else Cylinder(*mesh);
      break;
    case PrimitiveType::Plane: Plane(*mesh); break;
    case PrimitiveType::None: break;
  }
  return mesh;
}

std::shared_ptr<Mesh> Shared(PrimitiveType type, int segments) {
  if (type == PrimitiveType::None) return nullptr;
  struct Entry {
    PrimitiveType type;
    int segments;
    std::weak_ptr<Mesh> mesh;
  };
  // A handful of shapes: a short list, looked up while scenes wake.
  static std::vector<Entry> made;
  const int steps = std::max(segments, 0);
  for (Entry& e : made)
    if (e.type == type && e.segments == steps) {
      if (auto mesh = e.mesh.lock()) return mesh;
      auto mesh = Create(type, steps);
      e.mesh = mesh;
      return mesh;
    }
  auto mesh = Create(type, steps);
  made.push_back({type, steps, mesh});
  return mesh;
}

void Cube(Mesh& into, Vector3 size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  auto scaled = [&](Vector3 v) { return Vector3{v.x * h.x, v.y * h.y, v.z * h.z}; };
  for (const auto& f : faces) {
    const Vector3 n = f[0], u = f[1], v = f[2];
    const int a = b.Add(scaled(n - u - v), n, {0, 0});
    const int c = b.Add(scaled(n + u - v), n, {1, 0});
    const int d = b.Add(scaled(n + u + v), n, {1, 1});
    const int e = b.Add(scaled(n - u + v), n, {0, 1});
    b.Quad(a, c, d, e);
  }
  b.Into(into);
}

void Sphere(Mesh& into, float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  std::vector<Ring> profile;
  HemisphereRings(profile, 0, radius, 0, Mathf::PI, rings);
  Lathe(b, profile, segments);
  b.Into(into);
}

void Capsule(Mesh& into, float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 2);
  // A capsule shorter than its diameter is a sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  Builder b;
  std::vector<Ring> profile;
  HemisphereRings(profile, half, radius, 0, Mathf::PI * 0.5f, capRings);
  HemisphereRings(profile, -half, radius, Mathf::PI * 0.5f, Mathf::PI, capRings);
  Lathe(b, profile, segments);
  b.Into(into);
}

void Cylinder(Mesh& into, float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float half = height * 0.5f;
  Lathe(b, {{half, radius, 0, 1}, {-half, radius, 0, 1}}, segments);
  Cap(b, half, radius, 1, segments);
  Cap(b, -half, radius, -1, segments);
  b.Into(into);
}

void Plane(Mesh& into, float width, float length, int cells) {
  cells = std::max(cells, 1);
  Builder b;
  const int perRow = cells + 1;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(cells),
                  v = static_cast<float>(z) / static_cast<float>(cells);
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * length}, {0, 1, 0}, {u, v});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const int a = z * perRow + x;
      b.Quad(a, a + 1, a + perRow + 1, a + perRow);
    }
  b.Into(into);
}

}  // namespace engine::primitive_mesh
