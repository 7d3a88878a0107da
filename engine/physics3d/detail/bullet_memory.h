#pragma once
// Where Bullet's memory comes from. Bullet builds and drops small objects as
// bodies meet and part (collision algorithms and their pair caches, contact
// manifold lists, grown arrays); a steady frame must not reach the heap for
// them, so its allocations go through size-class free lists that keep what
// was freed for the next request of that size.
namespace engine::detail {

// Makes sure the free lists are installed. They are installed before main,
// ahead of any Bullet object; calling this from the physics code is what
// links them in.
void UseBulletMemory();

}  // namespace engine::detail
