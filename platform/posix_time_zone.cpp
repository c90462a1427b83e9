/*
 * Parses a POSIX TZ text into offsets and two yearly rules, then converts between UTC and local
 * readings with them. Parse drives a reader that remembers its first problem, and hands out a zone
 * only when there was none. The conversions rest on InSummer, which turns the rules into UTC
 * instants for one year and compares. ToUtc has no direct formula: it tries both offsets and keeps
 * one that UtcOffset confirms.
 */
#include "platform/posix_time_zone.h"

#include <algorithm>
#include <cctype>

namespace zr {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Letters; in a quoted name ("<+03>") digits and signs too.
bool NameCharacter(char c, bool quoted) {
  // The cast matters because isalpha and isdigit are undefined for negative values, which a plain
  // char may hold.
  const auto byte = static_cast<unsigned char>(c);
  return std::isalpha(byte) || (quoted && (std::isdigit(byte) || c == '+' || c == '-'));
}

// Reads the text left to right; the first problem stops it.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : _text(text) {}

  bool AtEnd() const { return _at == _text.size(); }
  bool Failed() const { return !_problem.empty(); }
  const std::string& Problem() const { return _problem; }
  // The '\0' at the end lets Take and Number test the next character without a bounds check of
  // their own.
  char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++_at;
    return true;
  }
  void Fail(std::string problem) {
    // Reading goes on after a failure, so later problems are often mere consequences; keeping the
    // first one reports the cause.
    if (_problem.empty()) _problem = std::move(problem);
  }

  // "EST" or "<+03>": three or more letters, or a quoted name of letters,
  // digits and signs.
  void Name(std::string_view what) {
    const bool quoted = Take('<');
    std::size_t length = 0;
    while (!AtEnd() && NameCharacter(Peek(), quoted)) {
      ++_at;
      ++length;
    }
    if (quoted && !Take('>')) Fail("the " + std::string(what) + " name has no closing '>'");
    if (length < 3) Fail("the " + std::string(what) + " name needs at least three letters");
  }

  // [+-]hh[:mm[:ss]], hours up to `maxHours`.
  seconds Time(int maxHours, std::string_view what) {
    int sign = 1;
    if (Take('-')) sign = -1;
    else Take('+');
    // Three digits, because a rule's time may reach 167 hours. A missing number comes back as -1
    // and is refused by the range check below.
    const int h = Number(3);
    int m = 0, s = 0;
    if (Take(':')) m = Number(2);
    if (Take(':')) s = Number(2);
    if (h < 0 || h > maxHours || m < 0 || m > 59 || s < 0 || s > 59) {
      Fail("the " + std::string(what) + " is not a time");
    }
    // The sign covers the whole time: "-3:30" is minus three and a half hours, not minus three
    // plus thirty minutes.
    return sign * (hours{std::max(h, 0)} + minutes{std::max(m, 0)} + seconds{std::max(s, 0)});
  }

  // Up to `digits` decimal digits; -1 when there are none.
  int Number(int digits) {
    int value = -1;
    for (int n = 0; n < digits && std::isdigit(static_cast<unsigned char>(Peek())); ++n) {
      // The first digit replaces the -1 by way of max: "30" goes from -1 to 3 and then to 30.
      value = std::max(value, 0) * 10 + (_text[_at++] - '0');
    }
    return value;
  }

  PosixTimeZone::Rule Date(std::string_view what) {
    using Kind = PosixTimeZone::Rule::Kind;
    PosixTimeZone::Rule rule;
    if (Take('M')) {
      rule.kind = Kind::MonthWeekDay;
      rule.month = Number(2);
      // The comma operator reads the week only after a first dot, and lets the second dot decide
      // the result.
      const bool dots = Take('.') && (rule.week = Number(1), Take('.'));
      rule.day = Number(1);
      if (!dots || rule.month < 1 || rule.month > 12 || rule.week < 1 || rule.week > 5 || rule.day < 0 || rule.day > 6)
        Fail("the " + std::string(what) + " rule is not Mm.w.d with m 1-12, w 1-5, d 0-6");
    } else {
      rule.kind = Take('J') ? Kind::JulianNoLeap : Kind::ZeroBasedDay;
      rule.day = Number(3);
      const int first = rule.kind == Kind::JulianNoLeap ? 1 : 0;
      if (rule.day < first || rule.day > 365) Fail("the " + std::string(what) + " rule's day is out of range");
    }
    if (Take('/')) rule.time = Time(167, std::string(what) + " rule's time");
    return rule;
  }

 private:
  std::string_view _text;
  std::size_t _at = 0;
  std::string _problem;
};

// The local reading, in the time then in effect, at which a rule falls in `year`.
LocalTime RuleReading(const PosixTimeZone::Rule& rule, date::year year) {
  using Kind = PosixTimeZone::Rule::Kind;
  date::local_days day;
  switch (rule.kind) {
    case Kind::JulianNoLeap:
      day = date::local_days{year / date::January / 1} + date::days{rule.day - 1};
      // Jn never counts February 29, so from J60 on a leap year needs one day more: J60 is March 1
      // in both kinds of year.
      if (year.is_leap() && rule.day >= 60) day += date::days{1};
      break;
    case Kind::ZeroBasedDay:
      day = date::local_days{year / date::January / 1} + date::days{rule.day};
      break;
    case Kind::MonthWeekDay: {
      const auto month = date::month{static_cast<unsigned>(rule.month)};
      const auto weekday = date::weekday{static_cast<unsigned>(rule.day)};
      // A fifth such weekday may not exist in the month, while a last one does.
      day = rule.week == 5 ? date::local_days{year / month / weekday[date::last]}
                           : date::local_days{year / month / weekday[static_cast<unsigned>(rule.week)]};
      break;
    }
  }
  return LocalTime{day} + rule.time;
}

}  // namespace

std::optional<PosixTimeZone> PosixTimeZone::Parse(std::string_view text, std::string* problem) {
  RuleReader reader(text);
  PosixTimeZone zone;
  reader.Name("standard time");
  // POSIX counts hours west of UTC; the game's offsets are local minus UTC.
  zone._standardOffset = -reader.Time(24, "standard offset");
  if (!reader.Failed() && !reader.AtEnd()) {
    reader.Name("summer time");
    // Without an offset of its own, summer time is one hour ahead: EST5EDT gives -5 and -4 hours.
    zone._summerOffset = zone._standardOffset + hours{1};
    if (!reader.AtEnd() && reader.Peek() != ',') zone._summerOffset = -reader.Time(24, "summer offset");
    // This check comes before the one for ',' so that its more precise message is the one kept.
    if (!reader.Failed() && reader.AtEnd()) reader.Fail("the summer time has no rules of when it starts and ends");
    if (!reader.Take(',')) reader.Fail("a ',' and the summer time's start rule should follow");
    zone._start = reader.Date("start");
    if (!reader.Take(',')) reader.Fail("a ',' and the summer time's end rule should follow");
    zone._end = reader.Date("end");
    if (!reader.AtEnd()) reader.Fail("unexpected text after the end rule");
  }
  if (reader.Failed()) {
    if (problem != nullptr) *problem = reader.Problem();
    return std::nullopt;
  }
  return zone;
}

// The start rule is read in standard time and the end rule in summer time. For EST5EDT, 2:00 is
// 07:00 UTC at the start but 06:00 UTC at the end.
UtcTime PosixTimeZone::SummerStart(date::year year) const {
  return UtcTime{(RuleReading(_start, year) - _standardOffset).time_since_epoch()};
}

UtcTime PosixTimeZone::SummerEnd(date::year year) const {
  return UtcTime{(RuleReading(_end, year) - *_summerOffset).time_since_epoch()};
}

bool PosixTimeZone::InSummer(UtcTime instant) const {
  if (!_summerOffset) return false;
  const auto standard = LocalTime{(instant + _standardOffset).time_since_epoch()};
  const date::year year = date::year_month_day{date::floor<date::days>(standard)}.year();
  // The start instant belongs to summer, the end instant does not. When the end comes first in the
  // year, summer is whatever lies outside [end, start).
  const UtcTime start = SummerStart(year);
  const UtcTime end = SummerEnd(year);
  // Southern zones start summer late in the year and end it early in the next.
  return start < end ? start <= instant && instant < end : !(end <= instant && instant < start);
}

seconds PosixTimeZone::UtcOffset(UtcTime instant) const {
  return InSummer(instant) ? *_summerOffset : _standardOffset;
}

UtcTime PosixTimeZone::ToUtc(LocalTime reading) const {
  const UtcTime asStandard{(reading - _standardOffset).time_since_epoch()};
  if (!_summerOffset) return asStandard;
  const UtcTime asSummer{(reading - *_summerOffset).time_since_epoch()};
  const bool standardFits = UtcOffset(asStandard) == _standardOffset;
  const bool summerFits = UtcOffset(asSummer) == *_summerOffset;
  // With EST5EDT, 1:30 on the night summer ends is 06:30 UTC as standard and 05:30 UTC as summer
  // time. Both fit, and 05:30 wins.
  if (standardFits && summerFits) return std::min(asStandard, asSummer);
  if (standardFits) return asStandard;
  if (summerFits) return asSummer;
  // Skipped: the jump lies between the two readings' instants.
  const UtcTime low = std::min(asStandard, asSummer);
  const UtcTime high = std::max(asStandard, asSummer);
  const date::year year = date::year_month_day{date::floor<date::days>(reading)}.year();
  // For EST5EDT, a skipped 2:30 gives 06:30 and 07:30 UTC, with the jump at 07:00 between them.
  // The upper bound is inclusive because a skipped 2:00 gives exactly 07:00 as its later instant.
  for (const UtcTime jump : {SummerStart(year), SummerEnd(year)}) {
    if (low < jump && jump <= high) return jump;
  }
  return asStandard;
}

}  // namespace zr
