/*
 * Animates positions and scales along game time. A sequence is a list of groups: tweens within a
 * group run together, and groups run one after another. Play only queues a sequence; Advance then
 * writes the values for the current game time, moves through the groups and runs the completion
 * action. Stopped and finished entries are marked dead and erased at the end of Advance, so
 * indices stay valid while callbacks run.
 */
#include "platform/engine/tweens.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zr {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Both halves meet at 0.5; t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // Passes the target before settling: t = 0.5 already gives about 1.09, and t = 1 gives exactly
    // 1.
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      float u = t - 1;
      return 1 + u * u * ((overshoot + 1) * u + overshoot);
    }
  }
  return t;
}

Tween MoveTo(RectTransform& rect, Vec2 position, double seconds, Ease ease) {
  return {rect.gameObject().handle(), TweenProperty::Position, position, SecondsToMicros(seconds), ease};
}

Tween ScaleTo(RectTransform& rect, Vec2 scale, double seconds, Ease ease) {
  return {rect.gameObject().handle(), TweenProperty::Scale, scale, SecondsToMicros(seconds), ease};
}

TweenSequence& TweenSequence::Append(Tween tween) {
  _groups.push_back({std::move(tween)});
  return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
  // With no group to join yet, the tween opens the first one.
  if (_groups.empty()) return Append(std::move(tween));
  _groups.back().push_back(std::move(tween));
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> action) {
  _onComplete = std::move(action);
  return *this;
}

namespace {
// A group lasts as long as its longest tween: 0.2 s beside 0.5 s takes 0.5 s.
std::int64_t GroupMicros(const std::vector<Tween>& group) {
  std::int64_t longest = 0;
  for (const Tween& tween : group) longest = std::max(longest, tween.micros);
  return longest;
}

// Dereferences the target, so the caller must have checked that it still exists.
Vec2 Read(const Tween& tween) {
  const RectTransform& rect = tween.target->rectTransform();
  return tween.property == TweenProperty::Position ? rect.Position() : rect.Scale();
}

void Write(const Tween& tween, Vec2 value) {
  RectTransform& rect = tween.target->rectTransform();
  if (tween.property == TweenProperty::Position) {
    rect.SetPosition(value);
  } else {
    rect.SetScale(value);
  }
}
}  // namespace

std::int64_t TweenSequence::DurationMicros() const {
  std::int64_t total = 0;
  for (const auto& group : _groups) total += GroupMicros(group);
  return total;
}

// One played sequence and its progress. The entries of from match the running group's tweens index
// by index, so from must be read again whenever group moves on.
struct Tweens::Running {
  std::uint64_t id = 0;
  TweenSequence sequence;
  std::int64_t startMicros = 0;
  std::size_t group = 0;       // the group now running
  std::int64_t groupStart = 0; // its start on the timeline, micros after startMicros
  std::vector<Vec2> from;      // start values of the running group
  bool begun = false;          // `from` has been read for `group`
  bool dead = false;
};

Tweens::Tweens(Engine& engine) : _engine(engine) {}
// Defined here, where Running is a complete type, as destroying the owned entries requires.
Tweens::~Tweens() = default;

TweenHandle Tweens::Play(TweenSequence sequence) {
  auto running = std::make_unique<Running>();
  running->id = _nextId++;
  running->sequence = std::move(sequence);
  running->startMicros = _engine.TimeMicros();
  TweenHandle handle{running->id};
  _running.push_back(std::move(running));
  return handle;
}

TweenHandle Tweens::Play(Tween tween, std::function<void()> onComplete) {
  TweenSequence sequence;
  sequence.Append(std::move(tween)).OnComplete(std::move(onComplete));
  return Play(std::move(sequence));
}

// Leaves values where they are and skips the completion action.
void Tweens::Kill(TweenHandle handle) {
  for (auto& running : _running) {
    if (running->id == handle.id) running->dead = true;
  }
}

// One matching tween in any group, even one not yet reached, stops the whole sequence, including
// its tweens on other objects.
void Tweens::KillTweensOf(const GameObject& target) {
  for (auto& running : _running) {
    for (const auto& group : running->sequence._groups) {
      for (const Tween& tween : group) {
        if (tween.target.Id() == target.Id()) running->dead = true;
      }
    }
  }
}

bool Tweens::IsPlaying(TweenHandle handle) const {
  return std::any_of(_running.begin(), _running.end(),
                     [&](const auto& running) { return running->id == handle.id && !running->dead; });
}

std::size_t Tweens::PlayingCount() const {
  return static_cast<std::size_t>(
      std::count_if(_running.begin(), _running.end(), [](const auto& running) { return !running->dead; }));
}

void Tweens::Advance() {
  // Index loop: a completion may play new tweens; they are appended and
  // advanced in this same phase (from their own start, so nothing moves yet).
  for (std::size_t i = 0; i < _running.size(); ++i) {
    // Entries are held by pointer, so this reference survives the list growing during a
    // completion.
    if (!_running[i]->dead) AdvanceOne(*_running[i]);
  }
  std::erase_if(_running, [](const auto& running) { return running->dead; });
}

void Tweens::AdvanceOne(Running& running) {
  auto& groups = running.sequence._groups;
  std::int64_t elapsed = _engine.TimeMicros() - running.startMicros;
  // Groups may end within one frame; each one ending is set to its exact
  // target before the next reads its start values.
  while (running.group < groups.size()) {
    const auto& group = groups[running.group];
    // Checked for the whole group before anything is read or written. One lost target ends the
    // sequence without its completion action.
    for (const Tween& tween : group) {
      if (!tween.target) {
        running.dead = true;
        return;
      }
    }
    // Start values are read when the group begins, not at Play, so a second move of the same
    // object starts from where the first one left it.
    if (!running.begun) {
      running.from.clear();
      for (const Tween& tween : group) running.from.push_back(Read(tween));
      running.begun = true;
    }
    // With groups of 200000 and 300000 micros and 250000 elapsed, the first group ends and the
    // second starts 50000 in, at t = 1/6.
    std::int64_t local = elapsed - running.groupStart;
    for (std::size_t k = 0; k < group.size(); ++k) {
      const Tween& tween = group[k];
      // A tween of zero length has ended at once, which keeps the division below from dividing by
      // zero.
      bool ended = local >= tween.micros;
      float t = ended ? 1.0f : static_cast<float>(static_cast<double>(local) / static_cast<double>(tween.micros));
      Vec2 from = running.from[k];
      Write(tween, ended ? tween.to : from + (tween.to - from) * ApplyEase(tween.ease, t));
    }
    std::int64_t length = GroupMicros(group);
    if (local < length) return;
    // Advancing by the planned length rather than to the current time carries the frame's surplus
    // into the next group, so delays do not add up.
    running.groupStart += length;
    ++running.group;
    running.begun = false;
  }
  // Set before the action runs, so IsPlaying is already false inside it. An empty sequence gets
  // here on its first Advance.
  running.dead = true;
  // Moved out first: the action may play tweens, which can grow _running.
  auto action = std::move(running.sequence._onComplete);
  if (action) action();
}

}  // namespace zr
