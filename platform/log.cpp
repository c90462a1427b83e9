/*
 * Hands each line to one process-wide sink, or to standard error while that sink is empty.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace zr {
namespace {

// Lines may come from a store worker thread; the sink is swapped only by tests.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void Log(std::string_view line) {
  // The lock is held while the sink runs and the mutex is not recursive, so a sink must not call
  // Log or SetLogSink itself.
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  // The sink keeps a pointer to this object, which copying would break.
  _previous = SetLogSink([this](std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const std::string& line : _lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zr
