/*
 * Counts a time span down in one-second steps, shows it in an optional label and runs a callback
 * once it reaches zero. SetupTimer must come before StartTimer, which only starts the ticking.
 */
#include "menus/generic_timespan_timer.h"

#include <cstdlib>
#include <utility>

namespace zr {

namespace {

// At least two digits; a negative component keeps its sign in front.
std::string TwoDigits(long long value) {
  // 7 gives "07", -5 gives "-05" and 123 stays "123".
  const std::string digits = std::to_string(std::llabs(value));
  return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

}  // namespace

void GenericTimespanTimer::SetupTimer(std::chrono::microseconds startingTimeSpan,
                                      std::function<void()> timerFinishedAction) {
  _currentTimeSpan = startingTimeSpan;
  _whenTimerElapsed = std::move(timerFinishedAction);
  StopTimer();
  UpdateLabel();
}

void GenericTimespanTimer::StartTimer() {
  StopTimer();
  _countdown = StartSequence(Countdown());
}

void GenericTimespanTimer::StopTimer() {
  StopSequence(_countdown);
  _countdown = {};
}

Task GenericTimespanTimer::Countdown() {
  while (true) {
    co_await Wait(1);
    _currentTimeSpan -= std::chrono::seconds(1);
    UpdateLabel();
    // Tested after the step, so a span of 2.5 seconds ends on the third tick, at -0.5, shown as
    // "00:00:00".
    if (_currentTimeSpan <= std::chrono::microseconds::zero()) {
      // Cleared before the callback, which may call OverrideLabel and so StopTimer; that would
      // otherwise stop the sequence now running.
      _countdown = {};
      if (_whenTimerElapsed) _whenTimerElapsed();
      co_return;
    }
  }
}

std::string GenericTimespanTimer::Format(std::chrono::microseconds span) {
  // Components truncate toward zero, as a time span's do.
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  // Whole days are dropped: 90061 seconds are 25 hours, 1 minute and 1 second, shown as
  // "01:01:01".
  return TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

void GenericTimespanTimer::UpdateLabel() {
  if (auto* label = optionalLabel.Get()) label->SetText(Format(_currentTimeSpan));
}

void GenericTimespanTimer::OverrideLabel(const std::string& label) {
  // Stopped first, or the next tick would overwrite the text.
  StopTimer();
  if (auto* text = optionalLabel.Get()) text->SetText(label);
}

}  // namespace zr
