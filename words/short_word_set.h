#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zr {

// A set of words of 1 to 7 bytes, each packed with its length into one 64-bit
// key, in one flat open-addressed table: a look-up is one hash and, almost
// always, one memory access. Matching is exact (bytes and length), so it keeps
// the semantics of a set of strings; a word of any other length is never in it.
class ShortWordSet {
 public:
  static constexpr std::size_t kMaxLength = 7;

  // Makes room for `count` words without rehashing.
  void Reserve(std::size_t count);
  // Adds `word`; a word longer than kMaxLength (or empty) is a programmer
  // error and is not added.
  void Insert(std::string_view word);
  bool Contains(std::string_view word) const;
  std::size_t Size() const { return _count; }

 private:
  static std::optional<std::uint64_t> Pack(std::string_view word);
  std::size_t SlotOf(std::uint64_t key) const;
  void Rehash(std::size_t slotCount);

  std::vector<std::uint64_t> _slots;  // 0 marks an empty slot; a packed key is never 0
  std::size_t _count = 0;
};

}  // namespace zr
