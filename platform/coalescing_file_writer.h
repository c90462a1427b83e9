#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zr {

// Writes a file's new contents on a thread of its own, so the caller (the
// frame loop) never waits for the disk. Contents handed over while a write is
// under way replace each other: only the newest is written next, so a burst
// of saves costs two writes, not one per save. Each write goes through
// `write` (WriteFileAtomically in the game), whose failure is logged with
// `what` naming the file; the next save writes the whole contents again.
class CoalescingFileWriter {
 public:
  using WriteFunction =
      std::function<bool(const std::filesystem::path& target, std::string_view bytes, std::string& failure)>;

  CoalescingFileWriter(std::filesystem::path target, std::string what, WriteFunction write);
  // Writes what is still pending, then stops the thread.
  ~CoalescingFileWriter();
  CoalescingFileWriter(const CoalescingFileWriter&) = delete;
  CoalescingFileWriter& operator=(const CoalescingFileWriter&) = delete;

  // The file's next contents; returns at once.
  void Save(std::string bytes);
  // Waits until every contents handed over so far has been written (or its
  // write has failed).
  void Flush();

 private:
  void Loop();

  std::filesystem::path _target;
  std::string _what;
  WriteFunction _write;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _written;
  std::optional<std::string> _pending;
  std::uint64_t _saved = 0;     // contents handed over
  std::uint64_t _finished = 0;  // of those, the newest one written or failed
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace zr
