#pragma once

#include <functional>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace zr {

class Engine;
class GameObject;

// Builds one particle effect as a new top-level object and returns it. The
// effect removes itself when done (a DestroyAfterTime on its root).
using EffectTemplate = std::function<GameObject&(Engine& engine)>;

// Confetti in the result colours, about 2 s.
EffectTemplate GenericWinParticlesTemplate();
// A burst of gold coins, about 1.5 s.
EffectTemplate GenericCoinParticlesTemplate();

// Spawns the win and coin effects. `Instance` is set in Awake and cleared in
// OnDestroy (if it is still this one). Effects belong to the scene they are
// spawned in; nothing here destroys them.
class ParticleUtility : public Component {
 public:
  static inline ParticleUtility* Instance = nullptr;

  explicit ParticleUtility(EffectTemplate winEffect = GenericWinParticlesTemplate(),
                           EffectTemplate coinEffect = GenericCoinParticlesTemplate())
      : genericWinPE(std::move(winEffect)), genericCoinPE(std::move(coinEffect)) {}

  EffectTemplate genericWinPE;
  EffectTemplate genericCoinPE;

  void Awake() override;
  void OnDestroy() override;

  // An instance of the effect centred on canvas point `pos`, local scale 1,
  // at the top level of the scene. Returns its object.
  GameObject& SpawnGenericWinParticlesAtLocation(Vec2 pos);
  GameObject& SpawnGenericCoinParticlesAtLocation(Vec2 pos);

 private:
  GameObject& Spawn(const EffectTemplate& effect, Vec2 pos);
};

}  // namespace zr
