#pragma once
// Generated meshes of the usual primitive shapes, with normals and UVs, so
// scenes need no model files. Sizes are those of the unit shapes scenes
// expect: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder
// of diameter 1 and height 2 along y, and a plane of 10 by 10 in x and z
// facing +y; all centred on the node. Faces wind clockwise seen from outside,
// the front side in this engine's left-handed world.
#include <memory>

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane };

namespace primitive_mesh {

// A new mesh of that shape; null for PrimitiveType::None. `segments` sets
// how many steps go around the round shapes (sphere, capsule, cylinder; 0:
// the default 24), with their rings following: half as many on a sphere, a
// quarter as many on each cap of a capsule. Small or distant objects draw
// as well with 8 or 12 and cost a fraction of the vertices.
std::shared_ptr<Mesh> Create(PrimitiveType type, int segments = 0);
// The one mesh of that shape and segment count that every holder of it
// shares, made again once no one holds it: copies of one shape then draw as
// instances of one mesh. Change a mesh of your own (Create), not this one.
std::shared_ptr<Mesh> Shared(PrimitiveType type, int segments = 0);

// Each replaces what `into` held. Segment counts below 3 (rings below 2) are raised to that.
void Cube(Mesh& into, Vector3 size = {1, 1, 1});
void Sphere(Mesh& into, float radius = 0.5f, int segments = 24, int rings = 16);
void Capsule(Mesh& into, float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
void Cylinder(Mesh& into, float radius = 0.5f, float height = 2, int segments = 24);
void Plane(Mesh& into, float width = 10, float length = 10, int cells = 10);

}  // namespace primitive_mesh
}  // namespace engine
