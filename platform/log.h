#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Diagnostic log lines: plain texts without levels. They carry no behaviour;
// the game never reads them back. By default a line goes to standard error.
void Log(std::string_view line);

// Replaces where log lines go (tests capture them). Returns the previous sink.
// Passing an empty function restores standard error.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Captures every log line for the lifetime of the object, then restores the
// previous sink. Used by tests that check the game's own log lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return _lines; }
  bool Contains(std::string_view text) const;

 private:
  std::vector<std::string> _lines;
  LogSink _previous;
};

}  // namespace zr
