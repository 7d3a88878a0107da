// Meshes keep vertices, colours, UVs, normals and triangles consistent;
// generated primitives are closed, face outwards and have the unit sizes; the vertex
// helper numbers vertices in order and lays quads out as UI graphics expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/vertex_helper.h"

namespace {

using engine::Color32;
using engine::Mesh;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using engine::VertexHelper;

// The cases share one mesh of three vertices, so valid indices run from 0 to 2 and the colour, UV
// and normal arrays must have exactly three entries.
TEST(MeshTest, SettersRefuseDataThatDoesNotFitTheVertices) {
  Mesh mesh;
  const Vector3 three[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  mesh.SetVertices(three);
  struct Bad {
    const char* name;
    std::function<void()> set;
    const char* says;
  };
  const Bad cases[] = {
      {"a vertex past the end",
       [&] {
         // Index 3 is the first one past the end; with three vertices the last valid index is 2.
         const int t[] = {0, 1, 3};
         mesh.SetTriangles(t);
       },
       "names vertex 3 of 3"},
      {"a negative index",
       [&] {
         const int t[] = {0, -1, 2};
         mesh.SetTriangles(t);
       },
       "negative"},
      {"not whole triangles",
       [&] {
         const int t[] = {0, 1};
         mesh.SetTriangles(t);
       },
       "multiple of 3"},
      {"too few colours",
       [&] {
         const Color32 c[] = {{}, {}};
         mesh.SetColors(c);
       },
       "2 for 3 vertices"},
      {"too many UVs",
       [&] {
         const Vector2 uv[4] = {};
         mesh.SetUVs(uv);
       },
       "4 for 3 vertices"},
      {"too few normals",
       [&] {
         const Vector3 n[1] = {};
         mesh.SetNormals(n);
       },
       "1 for 3 vertices"},
  };
  for (const Bad& c : cases) {
    try {
      c.set();
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const std::invalid_argument& e) {
      // The message has to give the offending numbers, so that a caller can see which array was
      // wrong and by how much.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  const int triangle[] = {0, 1, 2};
  mesh.SetTriangles(triangle);
  const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_THROW(mesh.SetVertices(two), std::invalid_argument);  // the triangle would dangle
  // The refused call changed nothing: the old three vertices and their triangle are still there.
  EXPECT_EQ(mesh.VertexCount(), 3);
  EXPECT_EQ(mesh.TriangleIndexCount(), 3);
  // No colours were accepted above, and a vertex without a colour is drawn white.
  EXPECT_EQ(mesh.DrawVertices()[0].color, Color32::White());
  EXPECT_THROW(mesh.GetVertex(3), std::out_of_range);
  // Clear drops the triangles too, which is why the same two vertices that were refused above are
  // now accepted.
  mesh.Clear();
  mesh.SetVertices(two);
  EXPECT_EQ(mesh.TriangleIndexCount(), 0);
}

TEST(VertexHelperTest, QuadsGoLowerLeftUpperLeftUpperRightLowerRightWithTwoTriangles) {
  VertexHelper vh;
  // A lone vertex goes in first so that the quad does not start at 0. Its corners become 1 to 4,
  // and the pattern 0, 1, 2, 2, 3, 0 turns into 1, 2, 3, 3, 4, 1; indices that ignored earlier
  // vertices would show up.
  vh.AddVert({5, 5, 0}, {1, 2, 3, 4}, {0.5f, 0.5f, 0, 0});
  std::array<UIVertex, 4> quad{};
  for (int i = 0; i < 4; ++i) quad[i].position = {static_cast<float>(i), 0, 0};
  vh.AddUIVertexQuad(quad);
  EXPECT_EQ(vh.CurrentVertCount(), 5);
  EXPECT_EQ(vh.Indices(), (std::vector<std::uint32_t>{1, 2, 3, 3, 4, 1}));
  EXPECT_EQ(vh.GetUIVertex(0).color, Color32(1, 2, 3, 4));
  // Five vertices are numbered 0 to 4, so 5 is the first bad index.
  EXPECT_THROW(vh.AddTriangle(0, 1, 5), std::out_of_range);
  EXPECT_THROW(vh.GetUIVertex(-1), std::out_of_range);

  // The vertex is edited as a copy, so the change reaches the helper only through SetUIVertex.
  UIVertex moved = vh.GetUIVertex(2);
  moved.uv0 = {0.25f, 0.75f, 0, 0};
  vh.SetUIVertex(2, moved);
  Mesh mesh;
  vh.FillMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 5);
  // Of the four components of uv0 the mesh receives the first two.
  EXPECT_EQ(mesh.DrawVertices()[2].uv, Vector2(0.25f, 0.75f));
  EXPECT_EQ(mesh.DrawVertices()[0].position, Vector3(5, 5, 0));
  EXPECT_EQ(mesh.TriangleIndexCount(), 6);

  vh.Clear();
  EXPECT_EQ(vh.CurrentVertCount(), 0);
  EXPECT_EQ(vh.CurrentIndexCount(), 0);
  // Filling replaces what the mesh held: from an empty helper, the five vertices of the earlier
  // fill are gone.
  vh.FillMesh(mesh);
  EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST(MeshTest, EveryPrimitiveHasUnitNormalsAndFacesWoundOutwardsAtItsUnitSize) {
  struct Case {
    const char* name;
    engine::PrimitiveType type;
    // The opposite corners of the expected bounds. Capsule and cylinder are 2 high and 1 across;
    // the plane is 10 by 10 and flat at y = 0.
    Vector3 min, max;
  };
  const Case cases[] = {
      {"cube", engine::PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", engine::PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"capsule", engine::PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cylinder", engine::PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", engine::PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = engine::primitive_mesh::Create(c.type);
    ASSERT_TRUE(mesh && mesh->HasNormals());
    ASSERT_GT(mesh->TriangleIndexCount(), 0);
    // The bounds start inside out, with huge minima and tiny maxima, so the first vertex replaces
    // all six numbers.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < mesh->VertexCount(); ++i) {
      const Vector3 p = mesh->GetVertex(i);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      EXPECT_NEAR(mesh->Normals()[static_cast<std::size_t>(i)].Magnitude(), 1, 1e-4f) << "vertex " << i;
    }
    for (float axis : {lo.x - c.min.x, lo.y - c.min.y, lo.z - c.min.z, hi.x - c.max.x, hi.y - c.max.y, hi.z - c.max.z})
      EXPECT_NEAR(axis, 0, 1e-4f);
    // Clockwise from the front: (b - a) x (c - a) points the way the vertex normals do, and for
    // the closed shapes away from the centre.
    auto idx = mesh->DrawIndices();
    // The loop steps through indices three at a time, so t / 3 in the messages is the triangle's
    // number.
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vector3 a = mesh->GetVertex(static_cast<int>(idx[t])), b = mesh->GetVertex(static_cast<int>(idx[t + 1])),
                    d = mesh->GetVertex(static_cast<int>(idx[t + 2]));
      // Example: (0,0,0), (0,1,0), (1,1,0) gives (0,1,0) x (1,1,0) = (0,0,-1), which faces a
      // viewer on the negative z side who sees the corners run clockwise. Only the direction
      // matters, but a triangle without area gives zero and fails the strict checks below.
      const Vector3 face = Vector3::Cross(b - a, d - a);
      // The three normals are summed because on a round shape they differ from corner to corner.
      // The sum needs no scaling, as only the sign of the dot product is used.
      const Vector3 normal = mesh->Normals()[idx[t]] + mesh->Normals()[idx[t + 1]] + mesh->Normals()[idx[t + 2]];
      EXPECT_GT(Vector3::Dot(face, normal), 0) << "triangle " << t / 3;
      // The plane passes through the origin, so the middle of each of its triangles lies at right
      // angles to the face direction. The dot product would be 0 there, not above it.
      if (c.type != engine::PrimitiveType::Plane) {
        EXPECT_GT(Vector3::Dot(face, (a + b + d) * (1.0f / 3)), 0) << "triangle " << t / 3;
      }
    }
  }
}

TEST(MeshTest, RecalculatedNormalsSmoothSharedVerticesAndFollowTheWinding) {
  Mesh mesh;
  // Two triangles of a roof sharing the ridge (vertices 1 and 2), seen from above.
  const Vector3 v[] = {{-1, 0, 0}, {0, 1, -1}, {0, 1, 1}, {1, 0, 0}};
  // Triangle 0, 2, 1 has edges (1,1,1) and (1,1,-1), whose cross product is (-2,2,0), up and to
  // the left. Triangle 3, 1, 2 gives (2,2,0). At the ridge the two add up to (0,4,0), which
  // normalises to straight up; vertices 0 and 3 belong to one triangle each and keep its slope,
  // with s about 0.707.
  const int t[] = {0, 2, 1, 3, 1, 2};
  mesh.SetVertices(v);
  mesh.SetTriangles(t);
  mesh.RecalculateNormals();
  ASSERT_TRUE(mesh.HasNormals());
  const float s = std::sqrt(0.5f);
  const Vector3 expected[] = {{-s, s, 0}, {0, 1, 0}, {0, 1, 0}, {s, s, 0}};
  for (int i = 0; i < 4; ++i)
    for (auto [got, want] : {std::pair{mesh.Normals()[static_cast<std::size_t>(i)].x, expected[i].x},
                             std::pair{mesh.Normals()[static_cast<std::size_t>(i)].y, expected[i].y},
                             std::pair{mesh.Normals()[static_cast<std::size_t>(i)].z, expected[i].z}})
      EXPECT_NEAR(got, want, 1e-5f) << "vertex " << i;
  // A new vertex count drops normals that no longer fit; the same count keeps them.
  mesh.SetVertices(v);
  EXPECT_TRUE(mesh.HasNormals());
  // The triangles name vertex 3, and shrinking to three vertices would be refused while they
  // exist, so they are emptied first.
  mesh.SetTriangles(std::span<const int>{});
  mesh.SetVertices(std::span<const Vector3>(v, 3));
  EXPECT_FALSE(mesh.HasNormals());
}

}  // namespace

TEST(MeshTest, CoarserRoundPrimitivesKeepTheirSizeAndFacingWithFewerVertices) {
  struct Case {
    const char* name;
    engine::PrimitiveType type;
    Vector3 extent;  // half the size along each axis
  };
  // Half sizes are enough here because the shapes are centred on the origin.
  const Case cases[] = {{"sphere", engine::PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                        {"capsule", engine::PrimitiveType::Capsule, {0.5f, 1, 0.5f}},
                        {"cylinder", engine::PrimitiveType::Cylinder, {0.5f, 1, 0.5f}}};
  for (const Case& c : cases)
    for (int segments : {8, 12}) {
      SCOPED_TRACE(testing::Message() << c.name << " of " << segments << " segments");
      auto fine = engine::primitive_mesh::Create(c.type);
      auto coarse = engine::primitive_mesh::Create(c.type, segments);
      ASSERT_TRUE(coarse && coarse->HasNormals());
      // Without a segment count Create uses its default, which has to give more vertices than
      // either 8 or 12 segments do.
      EXPECT_LT(coarse->VertexCount(), fine->VertexCount());
      Vector3 hi{-1e9f, -1e9f, -1e9f};
      for (int i = 0; i < coarse->VertexCount(); ++i) {
        const Vector3 p = coarse->GetVertex(i);
        // Absolute values fold both sides of an axis into one number, so this finds the farthest
        // reach in either direction.
        hi = {std::max(hi.x, std::fabs(p.x)), std::max(hi.y, std::fabs(p.y)), std::max(hi.z, std::fabs(p.z))};
      }
      // The full size is reached only if a vertex lies on the axis. A ring of 8 or 12 that starts
      // on one axis has vertices on the other too; a ring of 10 would stop at 0.5 * cos 18°, about
      // 0.476, well outside the tolerance.
      EXPECT_NEAR(hi.x, c.extent.x, 1e-4f);
      EXPECT_NEAR(hi.y, c.extent.y, 1e-4f);
      EXPECT_NEAR(hi.z, c.extent.z, 1e-4f);
      auto idx = coarse->DrawIndices();
      for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = coarse->GetVertex(static_cast<int>(idx[t])),
                      b = coarse->GetVertex(static_cast<int>(idx[t + 1])),
                      d = coarse->GetVertex(static_cast<int>(idx[t + 2]));
        // The middle of the triangle serves as the outward direction, which works because these
        // shapes are convex around the origin.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), (a + b + d) * (1.0f / 3)), 0) << "triangle " << t / 3;
      }
    }
}
