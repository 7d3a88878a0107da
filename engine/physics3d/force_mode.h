#pragma once
// How Rigidbody::AddForce reads its vector, over one fixed step dt of a body of mass m:
//   Force           a force in newtons, acting for the step:  dv = F dt / m
//   Acceleration    an acceleration, whatever the mass:       dv = a dt
//   Impulse         an impulse in newton seconds:             dv = J / m
//   VelocityChange  a change of velocity, whatever the mass:  dv = v
namespace engine {

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

}  // namespace engine
