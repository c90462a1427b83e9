/*
 * Converts between an instant and a JSON string holding a local date, time and UTC offset. Writing
 * shifts the instant by the zone's offset, formats the shifted reading and appends the same
 * offset. Reading passes one Cursor through date, time, fraction and offset in that order, each
 * step consuming its part, and subtracts the offset to get the instant back. A failure at any step
 * gives nothing instead of a partial result.
 */
#include "platform/local_date_time_json.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/time_zone.h"

namespace zr {
namespace {

using std::chrono::microseconds;
using std::chrono::minutes;

std::string FormatReading(LocalTime reading) {
  // Flooring keeps the time of day non-negative before 1970: one second before the epoch is
  // 23:59:59 on 1969-12-31, where truncation would give day zero and a negative time.
  const auto day = date::floor<date::days>(reading);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<microseconds> time{reading - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  std::string result = text;
  // 250000 µs is first written as ".250000" and then trimmed to ".25". Trimming runs only for a
  // non-zero fraction, so it stops at a non-zero digit and cannot eat into the seconds.
  if (const auto fraction = time.subseconds().count(); fraction != 0) {
    std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(fraction));
    result += text;
    while (result.back() == '0') result.pop_back();
  }
  return result;
}

std::string FormatOffset(minutes offset) {
  const char sign = offset < minutes{0} ? '-' : '+';
  // The sign is split off first, since dividing a negative total would put a minus on both parts:
  // -330 minutes becomes '-' and 330, written "-05:30".
  const long long total = offset < minutes{0} ? -offset.count() : offset.count();
  char text[48];
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", sign, total / 60, total % 60);
  return text;
}

// Reads the text left to right; every read fails rather than running past the end.
class Cursor {
 public:
  // The cursor only views the text, which must outlive it.
  explicit Cursor(std::string_view text) : _text(text) {}

  bool AtEnd() const { return _text.empty(); }

  // Nothing is consumed on a mismatch, so a caller can try another character at the same place, as
  // ReadOffset does.
  bool Take(char expected) {
    if (_text.empty() || _text.front() != expected) return false;
    _text.remove_prefix(1);
    return true;
  }

  std::size_t DigitsAhead() const {
    std::size_t count = 0;
    while (count < _text.size() && IsDigit(_text[count])) ++count;
    return count;
  }

  // Exactly `count` ASCII digits as a number.
  std::optional<int> Number(std::size_t count) {
    // More digits than `count` are fine; the rest stay for the next read. That is how "0530" is
    // read as 05 and then 30.
    if (DigitsAhead() < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 10 + (_text[i] - '0');
    _text.remove_prefix(count);
    return value;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view _text;
};

std::optional<int> NumberAfter(Cursor& cursor, char separator, std::size_t count) {
  if (!cursor.Take(separator)) return std::nullopt;
  return cursor.Number(count);
}

std::optional<date::year_month_day> ReadDate(Cursor& cursor) {
  const auto year = cursor.Number(4);
  const auto month = NumberAfter(cursor, '-', 2);
  const auto day = NumberAfter(cursor, '-', 2);
  // The reads above carry on after a failed one, which does no harm because the result needs all
  // three.
  if (!year || !month || !day) return std::nullopt;
  const date::year_month_day ymd{date::year{*year}, date::month(static_cast<unsigned>(*month)),
                                 date::day(static_cast<unsigned>(*day))};
  // Refuses dates that are not in the calendar, such as 30 February.
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

std::optional<microseconds> ReadTimeOfDay(Cursor& cursor) {
  const auto hour = NumberAfter(cursor, 'T', 2);
  const auto minute = NumberAfter(cursor, ':', 2);
  const auto second = NumberAfter(cursor, ':', 2);
  // A leap second written as :60 is refused too.
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return std::chrono::hours{*hour} + minutes{*minute} + std::chrono::seconds{*second};
}

// ".5" is 500000 µs; up to seven digits, the seventh (100 ns) dropped.
std::optional<microseconds> ReadFraction(Cursor& cursor) {
  // The fraction is optional: without a dot it is zero, not a failure.
  if (!cursor.Take('.')) return microseconds{0};
  const std::size_t digits = cursor.DigitsAhead();
  if (digits < 1 || digits > 7) return std::nullopt;
  int value = *cursor.Number(digits);
  if (digits == 7) return microseconds{value / 10};
  // Scales to six digits: ".25" reads as 25 and is multiplied by ten four times, giving 250000.
  for (std::size_t i = digits; i < 6; ++i) value *= 10;
  return microseconds{value};
}

// "Z", "+01:00", "-0530".
std::optional<minutes> ReadOffset(Cursor& cursor) {
  if (cursor.Take('Z')) return minutes{0};
  const bool negative = cursor.Take('-');
  if (!negative && !cursor.Take('+')) return std::nullopt;
  const auto hours = cursor.Number(2);
  // The colon is optional, so the result of Take is deliberately ignored.
  cursor.Take(':');
  const auto mins = cursor.Number(2);
  if (!hours || !mins || *hours > 23 || *mins > 59) return std::nullopt;
  const minutes offset = std::chrono::hours{*hours} + minutes{*mins};
  return negative ? -offset : offset;
}

std::optional<UtcTime> ReadIso8601(std::string_view text) {
  Cursor cursor(text);
  const auto day = ReadDate(cursor);
  // From here each step runs only if the one before succeeded, so a failure carries through to the
  // test of `offset`.
  const auto time = day ? ReadTimeOfDay(cursor) : std::nullopt;
  const auto fraction = time ? ReadFraction(cursor) : std::nullopt;
  const auto offset = fraction ? ReadOffset(cursor) : std::nullopt;
  if (!offset || !cursor.AtEnd()) return std::nullopt;
  // Local time is UTC plus the offset, so the offset is subtracted: 2024-03-05T00:00:00+01:00 is
  // 23:00 UTC on 4 March.
  return UtcTime{date::sys_days{*day}} + *time + *fraction - *offset;
}

}  // namespace

std::string LocalDateTimeToJson(UtcTime instant, std::string_view zoneName) {
  // The text holds whole minutes of offset. Historic offsets with seconds
  // (local mean time) are cut to the minute and the reading follows the cut
  // offset, so the text still names exactly `instant`.
  const minutes offset = std::chrono::floor<minutes>(TimeZone(zoneName).UtcOffset(instant));
  // Adding the offset still gives a value typed as UTC; rebuilding it from its count relabels it
  // as local time without shifting it again.
  const LocalTime reading{(instant + offset).time_since_epoch()};
  return nlohmann::json(FormatReading(reading) + FormatOffset(offset)).dump();
}

std::string LocalDateTimeToJson(UtcTime instant, const Clock& clock) {
  return LocalDateTimeToJson(instant, clock.TimeZoneName());
}

std::optional<UtcTime> LocalDateTimeFromJson(std::string_view json) {
  // The input must be a JSON literal with its quotes; a bare date fails to parse and comes back
  // discarded, without an exception.
  const nlohmann::json value = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (value.is_discarded() || !value.is_string()) return std::nullopt;
  return ReadIso8601(value.get_ref<const std::string&>());
}

}  // namespace zr
