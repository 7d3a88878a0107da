// Meshes keep vertices, colours, UVs and triangles consistent; the vertex
// helper numbers vertices in order and lays quads out as UI graphics expect.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/vertex_helper.h"

namespace {

using engine::Color32;
using engine::Mesh;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using engine::VertexHelper;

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
      {"a vertex past the end", [&] { const int t[] = {0, 1, 3}; mesh.SetTriangles(t); }, "names vertex 3 of 3"},
      {"a negative index", [&] { const int t[] = {0, -1, 2}; mesh.SetTriangles(t); }, "negative"},
      {"not whole triangles", [&] { const int t[] = {0, 1}; mesh.SetTriangles(t); }, "multiple of 3"},
      {"too few colours", [&] { const Color32 c[] = {{}, {}}; mesh.SetColors(c); }, "2 for 3 vertices"},
      {"too many UVs", [&] { const Vector2 uv[4] = {}; mesh.SetUVs(uv); }, "4 for 3 vertices"},
  };
  for (const Bad& c : cases) {
    try {
      c.set();
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  const int triangle[] = {0, 1, 2};
  mesh.SetTriangles(triangle);
  const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_THROW(mesh.SetVertices(two), std::invalid_argument);  // the triangle would dangle
  EXPECT_EQ(mesh.VertexCount(), 3);
  EXPECT_EQ(mesh.TriangleIndexCount(), 3);
  EXPECT_EQ(mesh.DrawVertices()[0].color, Color32::White());
  EXPECT_THROW(mesh.GetVertex(3), std::out_of_range);
  mesh.Clear();
  mesh.SetVertices(two);
  EXPECT_EQ(mesh.TriangleIndexCount(), 0);
}

TEST(VertexHelperTest, QuadsGoLowerLeftUpperLeftUpperRightLowerRightWithTwoTriangles) {
  VertexHelper vh;
  vh.AddVert({5, 5, 0}, {1, 2, 3, 4}, {0.5f, 0.5f, 0, 0});
  std::array<UIVertex, 4> quad{};
  for (int i = 0; i < 4; ++i) quad[i].position = {static_cast<float>(i), 0, 0};
  vh.AddUIVertexQuad(quad);
  EXPECT_EQ(vh.CurrentVertCount(), 5);
  EXPECT_EQ(vh.Indices(), (std::vector<std::uint32_t>{1, 2, 3, 3, 4, 1}));
  EXPECT_EQ(vh.GetUIVertex(0).color, Color32(1, 2, 3, 4));
  EXPECT_THROW(vh.AddTriangle(0, 1, 5), std::out_of_range);
  EXPECT_THROW(vh.GetUIVertex(-1), std::out_of_range);

  UIVertex moved = vh.GetUIVertex(2);
  moved.uv0 = {0.25f, 0.75f, 0, 0};
  vh.SetUIVertex(2, moved);
  Mesh mesh;
  vh.FillMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 5);
  EXPECT_EQ(mesh.DrawVertices()[2].uv, Vector2(0.25f, 0.75f));
  EXPECT_EQ(mesh.DrawVertices()[0].position, Vector3(5, 5, 0));
  EXPECT_EQ(mesh.TriangleIndexCount(), 6);

  vh.Clear();
  EXPECT_EQ(vh.CurrentVertCount(), 0);
  EXPECT_EQ(vh.CurrentIndexCount(), 0);
  vh.FillMesh(mesh);
  EXPECT_EQ(mesh.VertexCount(), 0);
}

}  // namespace
