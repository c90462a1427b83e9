/*
 * Passes a file's contents from the calling thread to a writer thread through a single slot
 * guarded by a mutex. Save fills the slot and raises a counter; Loop empties it, writes with the
 * mutex released and then publishes the count it has covered, which Flush waits for.
 */
#include "platform/coalescing_file_writer.h"

#include "platform/log.h"

namespace zr {

CoalescingFileWriter::CoalescingFileWriter(std::filesystem::path target, std::string what, WriteFunction write)
    : _target(std::move(target)), _what(std::move(what)), _write(std::move(write)), _thread([this] { Loop(); }) {}

CoalescingFileWriter::~CoalescingFileWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

void CoalescingFileWriter::Save(std::string bytes) {
  {
    std::lock_guard lock(_mutex);
    _pending = std::move(bytes);
    ++_saved;
  }
  _wake.notify_one();
}

void CoalescingFileWriter::Flush() {
  std::unique_lock lock(_mutex);
  const std::uint64_t target = _saved;
  _written.wait(lock, [&] { return _finished >= target; });
}

void CoalescingFileWriter::Loop() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [&] { return _stopping || _pending.has_value(); });
    if (!_pending) return;  // stopping with nothing left to write
    std::string bytes = std::move(*_pending);
    _pending.reset();
    // Read under the same lock as the contents. If saves 2, 3 and 4 arrive during write 1, the
    // next write settles all three, and a Flush waiting for 3 wakes too.
    const std::uint64_t saved = _saved;
    lock.unlock();
    std::string failure;
    if (!_write(_target, bytes, failure)) {
      Log(_what + " could not be saved (" + failure + "); the previous file is unchanged.");
    }
    lock.lock();
    _finished = saved;
    _written.notify_all();
  }
}

}  // namespace zr
