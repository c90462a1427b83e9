#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace zr {

// An animation written as code: a length of game time, a function that poses
// the object for a progress t in [0, 1], and an optional action at its end
// (a tile's "reveal" paints the tile by its score there).
struct AnimationClip {
  double seconds = 0;
  std::function<void(float t)> apply;
  std::function<void()> onEnd;
};

// Plays clips on triggers and flags, on game time, while its object is
// active (an inactive animator holds its clip where it is).
// - SetTrigger(name) plays the clip registered for that trigger; an unknown
//   trigger does nothing.
// - SetBool(flag, value) stores the flag; when the value changes and a clip is
//   registered for (flag, value), it plays.
// Playing a clip: apply(0) at once; then in each Update of a later frame the
// clip's elapsed game time grows by DeltaTime and apply(elapsed / length);
// in the first Update where elapsed >= length, apply(1) then onEnd. A clip
// that starts while another plays first finishes the other one (apply(1),
// onEnd), so no end action is ever lost.
class Animator : public Component {
 public:
  void AddTrigger(std::string trigger, AnimationClip clip);
  void AddFlagClip(std::string flag, bool value, AnimationClip clip);

  void SetTrigger(std::string_view trigger);
  void SetBool(std::string_view flag, bool value);
  bool GetBool(std::string_view flag) const;

  bool IsPlaying() const { return _playing != nullptr; }
  // The trigger or "flag=true"/"flag=false" of the clip playing; empty if none.
  const std::string& PlayingName() const { return _playingName; }

  void Update() override;

 private:
  void Play(const std::string& name, const AnimationClip& clip);
  void Finish();

  std::map<std::string, AnimationClip, std::less<>> _clips;
  std::map<std::string, bool, std::less<>> _flags;
  const AnimationClip* _playing = nullptr;
  std::string _playingName;
  std::int64_t _elapsed = 0;
  std::int64_t _startFrame = 0;
};

}  // namespace zr
