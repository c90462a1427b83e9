#pragma once

#include <cstdint>

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace zr {

// A burst of particles from its object's position that lives a fixed time of
// game time and then destroys its object. The backend draws the particles
// from Count, Progress and Seed (each particle's direction comes from the
// seed), so two bursts never look alike and a test knows exactly when the
// object goes.
class ParticleBurst : public Component {
 public:
  explicit ParticleBurst(int count = 24, double lifetime = 1.0, Color color = {});

  int Count() const { return _count; }
  Color GetColor() const { return _color; }
  std::uint32_t Seed() const { return _seed; }
  // Elapsed share of the lifetime, 0 to 1.
  float Progress() const;

  void Awake() override;
  void Update() override;

 private:
  int _count;
  std::int64_t _lifetime;
  std::int64_t _elapsed = 0;
  Color _color;
  std::uint32_t _seed;
};

}  // namespace zr
