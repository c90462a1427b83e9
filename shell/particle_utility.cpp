/*
 * Turns a list of coloured bursts into a builder that can be run many times, and puts what it
 * builds at a canvas point. The two template functions fix the numbers; the component keeps one
 * builder per effect and runs it afresh for each spawn, so spawned effects share no objects. Both
 * public spawns go through Spawn, which sets position and scale once the object tree exists.
 */
#include "shell/particle_utility.h"

#include <initializer_list>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/particle_burst.h"
#include "shell/destroy_after_time.h"

namespace zr {

namespace {

struct Burst {
  int count;
  double lifetime;
  Color color;
};

// A top-level object holding one burst per entry; it removes itself once the
// longest burst is over.
EffectTemplate Effect(const char* name, float removeAfter, std::initializer_list<Burst> list) {
  // The list's backing array is gone once this call's arguments are, so the builder owns a copy.
  std::vector<Burst> bursts(list);
  // `name` is captured as a bare pointer and must outlive the builder; the string literals passed
  // below do.
  return [name, removeAfter, bursts](Engine& engine) -> GameObject& {
    GameObject& root = engine.CreateObject(name);
    root.rectTransform().SetSize({400, 400});
    for (const Burst& burst : bursts) {
      GameObject& object = engine.CreateObject("burst", &root);
      object.AddComponent<ParticleBurst>(burst.count, burst.lifetime, burst.color);
    }
    root.AddComponent<DestroyAfterTime>(removeAfter);
    return root;
  };
}

}  // namespace

EffectTemplate GenericWinParticlesTemplate() {
  // The removal delay is not worked out from the list, so keep it above the longest lifetime: here
  // 2.0 against 1.6.
  return Effect("GenericWinPE", 2.0f,
                {{30, 1.6, {36, 255, 65, 255}}, {30, 1.6, {242, 231, 80, 255}}, {20, 1.2, {255, 255, 255, 255}}});
}

EffectTemplate GenericCoinParticlesTemplate() {
  return Effect("GenericCoinPE", 1.5f, {{24, 1.2, {255, 200, 40, 255}}});
}

void ParticleUtility::Awake() { Instance = this; }

void ParticleUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

GameObject& ParticleUtility::SpawnGenericWinParticlesAtLocation(Vec2 pos) { return Spawn(genericWinPE, pos); }

GameObject& ParticleUtility::SpawnGenericCoinParticlesAtLocation(Vec2 pos) { return Spawn(genericCoinPE, pos); }

GameObject& ParticleUtility::Spawn(const EffectTemplate& effect, Vec2 pos) {
  GameObject& object = effect(engine());
  object.rectTransform().SetWorldPosition(pos);
  object.rectTransform().SetScale(1);
  return object;
}

}  // namespace zr
