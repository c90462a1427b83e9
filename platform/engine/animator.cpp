/*
 * Keeps trigger and flag clips in one map and plays at most one at a time. SetTrigger and SetBool
 * look a clip up and hand it to Play; Update advances it by the engine's frame time, and Finish
 * ends it when its length is reached or another clip takes its place.
 */
#include "platform/engine/animator.h"

#include <utility>

#include "platform/engine/engine.h"

namespace zr {

namespace {
std::string FlagClipName(std::string_view flag, bool value) {
  return std::string(flag) + (value ? "=true" : "=false");
}
}  // namespace

void Animator::AddTrigger(std::string trigger, AnimationClip clip) {
  _clips[std::move(trigger)] = std::move(clip);
}

void Animator::AddFlagClip(std::string flag, bool value, AnimationClip clip) {
  _clips[FlagClipName(flag, value)] = std::move(clip);
}

void Animator::SetTrigger(std::string_view trigger) {
  auto found = _clips.find(trigger);
  if (found != _clips.end()) Play(found->first, found->second);
}

void Animator::SetBool(std::string_view flag, bool value) {
  auto stored = _flags.find(flag);
  // A flag not stored yet counts as false, so a first SetBool with false plays nothing, while a
  // first true does.
  bool changed = stored == _flags.end() ? value : stored->second != value;
  _flags[std::string(flag)] = value;
  if (!changed) return;
  auto found = _clips.find(FlagClipName(flag, value));
  if (found != _clips.end()) Play(found->first, found->second);
}

bool Animator::GetBool(std::string_view flag) const {
  auto stored = _flags.find(flag);
  return stored != _flags.end() && stored->second;
}

void Animator::Update() {
  // The starting frame is skipped, so its delta, which passed before the clip began, is not
  // counted.
  if (_playing == nullptr || engine().FrameCount() <= _startFrame) return;
  _elapsed += engine().DeltaTimeMicros();
  std::int64_t length = SecondsToMicros(_playing->seconds);
  // Testing this first also keeps a clip of zero length from reaching the division below. At
  // 125000 of 500000 microseconds, apply gets 0.25.
  if (_elapsed >= length) {
    Finish();
    return;
  }
  if (_playing->apply) _playing->apply(static_cast<float>(static_cast<double>(_elapsed) / static_cast<double>(length)));
}

void Animator::Play(const std::string& name, const AnimationClip& clip) {
  if (_playing != nullptr) Finish();
  // Clips live in _clips, which only grows by AddTrigger/AddFlagClip; a map
  // keeps their addresses stable.
  _playing = &clip;
  _playingName = name;
  SetWantsFrames(true);
  _elapsed = 0;
  _startFrame = engine().FrameCount();
  if (clip.apply) clip.apply(0);
}

void Animator::Finish() {
  const AnimationClip* clip = _playing;
  // Cleared before the callbacks, so an onEnd that sets a trigger does not finish this clip a
  // second time.
  _playing = nullptr;
  _playingName.clear();
  SetWantsFrames(false);
  if (clip->apply) clip->apply(1);
  if (clip->onEnd) clip->onEnd();
}

}  // namespace zr
