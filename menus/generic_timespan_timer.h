#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/task.h"
#include "platform/engine/text_label.h"

namespace zr {

// A countdown label: "HH:MM:SS" of a time span, one second less every second
// of game time, with an action at zero. The countdown keeps its own time and
// never reads the clock again, so time the game spends suspended is not
// taken off. Without a label nothing is shown, but the countdown still runs.
class GenericTimespanTimer : public Component {
 public:
  Handle<TextLabel> optionalLabel;

  // Stores the span and the action, stops a running countdown, shows the span.
  void SetupTimer(std::chrono::microseconds startingTimeSpan, std::function<void()> timerFinishedAction);
  // Each second: one second off, the label updated; at zero or below the
  // action runs and the countdown ends.
  void StartTimer();
  void StopTimer();
  bool IsRunning() const { return IsSequenceRunning(_countdown); }
  // The span's hours, minutes and seconds, two digits each ("05:29:59");
  // days are not shown.
  void UpdateLabel();
  // Stops a running countdown and shows `label` instead.
  void OverrideLabel(const std::string& label);

  std::chrono::microseconds CurrentTimeSpan() const { return _currentTimeSpan; }
  static std::string Format(std::chrono::microseconds span);

 private:
  Task Countdown();

  std::chrono::microseconds _currentTimeSpan{};
  SequenceHandle _countdown;
  std::function<void()> _whenTimerElapsed;
};

}  // namespace zr
