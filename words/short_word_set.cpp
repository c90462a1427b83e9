#include "words/short_word_set.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace zr {
namespace {

constexpr std::size_t kMinSlots = 16;

// At most three quarters full: linear probe runs stay within a cache line or
// two, and the table of the shipped files stays small enough for the caches.
std::size_t SlotsFor(std::size_t count) {
  return std::bit_ceil(std::max(kMinSlots, count + count / 3 + 1));
}

}  // namespace

void ShortWordSet::Reserve(std::size_t count) {
  if (SlotsFor(count) > _slots.size()) Rehash(SlotsFor(count));
}

void ShortWordSet::Insert(std::string_view word) {
  const std::optional<std::uint64_t> key = Pack(word);
  assert(key.has_value() && "ShortWordSet holds words of 1 to 7 bytes only.");
  if (!key) return;
  if (SlotsFor(_count + 1) > _slots.size()) Rehash(SlotsFor(_count + 1));
  std::size_t slot = SlotOf(*key);
  while (_slots[slot] != 0) {
    if (_slots[slot] == *key) return;
    slot = (slot + 1) & (_slots.size() - 1);
  }
  _slots[slot] = *key;
  ++_count;
}

bool ShortWordSet::Contains(std::string_view word) const {
  const std::optional<std::uint64_t> key = Pack(word);
  if (!key || _slots.empty()) return false;
  for (std::size_t slot = SlotOf(*key);; slot = (slot + 1) & (_slots.size() - 1)) {
    if (_slots[slot] == *key) return true;
    if (_slots[slot] == 0) return false;
  }
}

std::optional<std::uint64_t> ShortWordSet::Pack(std::string_view word) {
  if (word.empty() || word.size() > kMaxLength) return std::nullopt;
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, word.data(), word.size());
  // The length in the top byte keeps "AB" and "AB\0" apart and every key non-zero.
  return bytes | (static_cast<std::uint64_t>(word.size()) << 56);
}

std::size_t ShortWordSet::SlotOf(std::uint64_t key) const {
  // The finaliser of MurmurHash3: keys of a sorted word file differ mostly in
  // their high bytes, which a single multiply would leave clustered.
  key ^= key >> 33;
  key *= 0xFF51AFD7ED558CCDull;
  key ^= key >> 33;
  key *= 0xC4CEB9FE1A85EC53ull;
  key ^= key >> 33;
  return static_cast<std::size_t>(key) & (_slots.size() - 1);
}

void ShortWordSet::Rehash(std::size_t slotCount) {
  std::vector<std::uint64_t> old = std::move(_slots);
  _slots.assign(slotCount, 0);
  _count = 0;
  for (std::uint64_t key : old) {
    if (key == 0) continue;
    std::size_t slot = SlotOf(key);
    while (_slots[slot] != 0) slot = (slot + 1) & (_slots.size() - 1);
    _slots[slot] = key;
    ++_count;
  }
}

}  // namespace zr
