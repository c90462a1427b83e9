/*
 * Checks how records turn into stored maps and text and are read back. Move, nested in Player, and
 * Player itself name their members in Fields(), and the conversions under test work from those
 * lists. Several tests start from FullPlayer, where no member has its default value, so a member
 * that was skipped shows up. A missing field is no fault, whereas one of the wrong kind keeps the
 * record's default, is logged by its path and makes FromMap return false. A LogCapture has to
 * exist before the read whose lines it checks.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/store/record.h"
#include "platform/store/value_json.h"

namespace zr {
namespace {

// Stored as its number, so Dotted is written as 2; changing a value here changes what stored
// documents mean.
enum class Shade { Plain = 0, Striped = 1, Dotted = 2 };

struct Move {
  std::string Word;
  std::int32_t Tries = 0;
  bool Correct = false;

  static constexpr auto Fields() {
    return std::tuple{Field("Word", &Move::Word), Field("Tries", &Move::Tries), Field("Correct", &Move::Correct)};
  }
  // Compares every member, so a member added to the struct but left out of Fields() fails the
  // round trip once FullPlayer gives it a value of its own.
  bool operator==(const Move&) const = default;
};

struct Player {
  // Not empty, so a test can tell the record's own default from a blank string.
  std::string Name = "nobody";
  std::int32_t Theme = 0;
  std::int64_t Total = 0;
  double Ratio = 0.0;
  Shade Look = Shade::Plain;
  UtcTime Joined{};
  Move Last;
  std::vector<Move> Moves;
  std::vector<std::int32_t> Owned;
  std::map<std::string, std::int32_t> Tally;

  static constexpr auto Fields() {
    // Theme's third argument is the value for a missing field. It differs from the member's
    // initializer on purpose: 1 means the field was absent, 0 that it was there but unreadable.
    return std::tuple{Field("Name", &Player::Name),   Field("Theme", &Player::Theme, 1),
                      Field("Total", &Player::Total), Field("Ratio", &Player::Ratio),
                      Field("Look", &Player::Look),   Field("Joined", &Player::Joined),
                      Field("Last", &Player::Last),   Field("Moves", &Player::Moves),
                      Field("Owned", &Player::Owned), Field("Tally", &Player::Tally)};
  }
  bool operator==(const Player&) const = default;
};

Player FullPlayer() {
  Player player;
  player.Name = "ZED";
  player.Theme = 4;
  // Two to the power of 40 does not fit in 32 bits, so a narrowing on the way would show.
  player.Total = std::int64_t{1} << 40;
  player.Ratio = 0.25;
  player.Look = Shade::Dotted;
  // The final microsecond is lost if a step rounds to milliseconds.
  player.Joined = UtcTime(std::chrono::microseconds(1'700'000'000'000'001));
  player.Last = {"CRANE", 3, true};
  player.Moves = {{"SLATE", 6, false}, {"CRANE", 3, true}};
  player.Owned = {1, 4};
  player.Tally = {{"a", 1}, {"b", 2}};
  return player;
}

TEST(Record, MapsEveryMemberKindToItsStoredKind) {
  ValueMap map = ToMap(FullPlayer());
  ValueMap expected{
      {"Name", "ZED"},
      {"Theme", 4},
      {"Total", std::int64_t{1} << 40},
      {"Ratio", 0.25},
      {"Look", 2},
      {"Joined", UtcTime(std::chrono::microseconds(1'700'000'000'000'001))},
      {"Last", ValueMap{{"Word", "CRANE"}, {"Tries", 3}, {"Correct", true}}},
      {"Moves", ValueArray{ValueMap{{"Word", "SLATE"}, {"Tries", 6}, {"Correct", false}},
                           ValueMap{{"Word", "CRANE"}, {"Tries", 3}, {"Correct", true}}}},
      {"Owned", ValueArray{1, 4}},
      {"Tally", ValueMap{{"a", 1}, {"b", 2}}},
  };
  EXPECT_EQ(map, expected);
  // Starts from defaults that differ from FullPlayer in every member, so a field FromMap passes
  // over cannot go unnoticed.
  Player back;
  EXPECT_TRUE(FromMap(map, back));
  EXPECT_EQ(back, FullPlayer());
}

// Fields are declared out of name order on purpose: the direct writer must
// put them, and the keys of text maps, in the order the map encoder does.
TEST(Record, StoredTextIsTheSameWrittenDirectlyOrThroughTheMap) {
  Player escaped = FullPlayer();
  // A quote, a backslash, a newline, a control byte and a two-byte character, to bring out
  // differences in escaping between the two writers.
  escaped.Name = "Z\"E\\D\n\x01 \xC3\xA9";
  escaped.Ratio = -1e-300;
  escaped.Tally = {{"$ts", 1}, {"$$x", 2}, {"", 3}, {"\xF0\x9F\x8E\xB2", 4}, {"Z", 5}, {"a", 6}};
  Player unstorable = FullPlayer();
  // C3 opens a two-byte character, but 28 is no continuation byte. It sits in the second Move, so
  // the direct writer has already produced text by the time it must refuse.
  unstorable.Moves[1].Word = "\xC3\x28";
  Player oversized = FullPlayer();
  // The name alone is as long as the limit, so its quotes and the other fields push the document
  // over it.
  oversized.Name.assign(kMaxDocumentBytes, 'x');
  for (const Player& player : {Player{}, FullPlayer(), escaped, unstorable, oversized}) {
    // Compares optionals, so both writers must also agree on what they refuse. The two checks
    // after the loop make sure that the refusals really happen.
    EXPECT_EQ(EncodeRecordJson(player), EncodeDocumentJson(ToMap(player)));
  }
  EXPECT_FALSE(EncodeRecordJson(unstorable).has_value());
  EXPECT_FALSE(EncodeRecordJson(oversized).has_value());
}

TEST(Record, MissingFieldsKeepDefaultsOrTakeTheirMissingDefault) {
  LogCapture log;
  Player player = RecordFromMap<Player>({{"Name", "ZED"}});
  EXPECT_EQ(player.Name, "ZED");
  EXPECT_EQ(player.Theme, 1) << "a missing Theme reads as its missing-default";
  EXPECT_EQ(player.Total, 0);
  EXPECT_TRUE(player.Moves.empty());
  EXPECT_TRUE(log.Lines().empty()) << "a missing field is not a fault";

  Player stored = RecordFromMap<Player>({{"Theme", 0}});
  EXPECT_EQ(stored.Theme, 0) << "a stored value wins over the missing-default";
}

struct WrongCase {
  const char* field;
  Value value;
  const char* loggedPath;
};

class RecordWrongKind : public testing::TestWithParam<WrongCase> {};

// A wrong kind keeps the default, names the field in the log and leaves the
// other fields read.
TEST_P(RecordWrongKind, KeepsTheDefaultAndLogsThePath) {
  const WrongCase& wrong = GetParam();
  ValueMap map = ToMap(FullPlayer());
  // Replaces one field of a full map, so whatever else fails to read is a side effect of that
  // field.
  map[wrong.field] = wrong.value;
  LogCapture log;
  Player player;
  EXPECT_FALSE(FromMap(map, player));
  EXPECT_TRUE(log.Contains(wrong.loggedPath)) << "expected a log line naming " << wrong.loggedPath;
  // Turned back into a map so that fields can be compared by name. The wrong field itself is left
  // out here; DefaultsOfWrongKindFieldsAreTheRecordsOwn looks at the defaults.
  ValueMap reread = ToMap(player);
  for (const auto& [name, value] : ToMap(FullPlayer())) {
    if (name == wrong.field) continue;
    EXPECT_EQ(reread.at(name), value) << "field " << name << " should still be read";
  }
}

// Numbers fail when they have a fraction or fall out of range: 2147483648 is one past the 32-bit
// maximum, and 9.3e18 is above the 64-bit one of about 9.22e18. The 64-bit minimum has 32 zero low
// bits, so a cast made before the range check would quietly read it as 0.
INSTANTIATE_TEST_SUITE_P(Table, RecordWrongKind,
                         testing::Values(WrongCase{"Name", 5, "Name"}, WrongCase{"Theme", "4", "Theme"},
                                         WrongCase{"Theme", std::int64_t{1} << 31, "Theme"},
                                         WrongCase{"Theme", std::numeric_limits<std::int64_t>::min(), "Theme"},
                                         WrongCase{"Theme", 4.5, "Theme"}, WrongCase{"Theme", 2147483648.0, "Theme"},
                                         WrongCase{"Total", 9.3e18, "Total"},
                                         WrongCase{"Theme", std::numeric_limits<double>::quiet_NaN(), "Theme"},
                                         WrongCase{"Ratio", "0.25", "Ratio"}, WrongCase{"Look", true, "Look"},
                                         WrongCase{"Joined", 1700000000, "Joined"},
                                         WrongCase{"Last", ValueArray{}, "Last"},
                                         WrongCase{"Moves", ValueMap{}, "Moves"}, WrongCase{"Owned", "1,4", "Owned"},
                                         WrongCase{"Tally", ValueArray{1}, "Tally"}));

// Other writers (a JSON tool, another client) store every number as a double;
// a whole one is the same number and reads into an integer member.
TEST(Record, NumbersAreReadByValue) {
  struct Case {
    const char* field;
    Value stored;
    std::function<bool(const Player&)> holds;
  };
  // The doubles lie at edges that still fit: -2147483648.0 is exactly the 32-bit minimum and
  // 1099511627776.0 is two to the power of 40. Ratio tests the other direction, an integer read
  // into a double. The last two show that the rule also holds inside lists and nested records.
  const Case cases[] = {
      {"Theme", 75.0, [](const Player& p) { return p.Theme == 75; }},
      {"Theme", -0.0, [](const Player& p) { return p.Theme == 0; }},
      {"Theme", -2147483648.0, [](const Player& p) { return p.Theme == std::numeric_limits<std::int32_t>::min(); }},
      {"Total", 1099511627776.0, [](const Player& p) { return p.Total == std::int64_t{1} << 40; }},
      {"Look", 2.0, [](const Player& p) { return p.Look == Shade::Dotted; }},
      {"Ratio", 1, [](const Player& p) { return p.Ratio == 1.0; }},
      {"Owned", ValueArray{1.0, 4.0},
       [](const Player& p) {
         return p.Owned == std::vector<std::int32_t>{1, 4};
       }},
      {"Last", ValueMap{{"Word", "CRANE"}, {"Tries", 3.0}}, [](const Player& p) { return p.Last.Tries == 3; }},
  };
  for (const Case& c : cases) {
    Player player;
    // Fields absent from these one-field maps do not make FromMap return false; only a value it
    // cannot take does.
    EXPECT_TRUE(FromMap({{c.field, c.stored}}, player)) << c.field << " = " << EncodeValueJson(c.stored).value_or("?");
    EXPECT_TRUE(c.holds(player)) << c.field << " = " << EncodeValueJson(c.stored).value_or("?");
  }
}

TEST(Record, DefaultsOfWrongKindFieldsAreTheRecordsOwn) {
  LogCapture log;
  Player player = RecordFromMap<Player>({{"Name", 7}, {"Theme", "x"}});
  EXPECT_EQ(player.Name, "nobody");
  EXPECT_EQ(player.Theme, 0) << "a present but unreadable field keeps the record's default";
}

TEST(Record, BadListElementsAreLeftOutAndNestedBadFieldsKeepTheirDefault) {
  LogCapture log;
  // The first Move is a map with one bad field, so it stays with Tries at 0. The 7 is no map and
  // is dropped, and the third lacks fields but has no fault. In Owned, the text and the number
  // beyond 32 bits are dropped, which leaves 1 and 3.
  ValueMap map{
      {"Moves", ValueArray{ValueMap{{"Word", "SLATE"}, {"Tries", "six"}}, 7, ValueMap{{"Word", "CRANE"}}}},
      {"Owned", ValueArray{1, "2", std::int64_t{1} << 40, 3}},
  };
  Player player;
  EXPECT_FALSE(FromMap(map, player));
  ASSERT_EQ(player.Moves.size(), 2u);
  EXPECT_EQ(player.Moves[0], (Move{"SLATE", 0, false}));
  EXPECT_EQ(player.Moves[1], (Move{"CRANE", 0, false}));
  EXPECT_EQ(player.Owned, (std::vector<std::int32_t>{1, 3}));
  // Paths count positions in the stored list, not in the shortened result: the element named
  // Moves[1] is the 7, although player.Moves[1] is CRANE.
  EXPECT_TRUE(log.Contains("Moves[0].Tries"));
  EXPECT_TRUE(log.Contains("Moves[1]"));
  EXPECT_TRUE(log.Contains("Owned[2]"));
}

// Documents from elsewhere may hold anything; reading one never throws or crashes.
TEST(Record, HostileShapesNeverBreakReading) {
  ValueMap deep{{"x", 1}};
  // Wraps the map 200 times under Last. Move declares no field called Last, so the levels below
  // the first match no member of the record.
  for (int i = 0; i < 200; ++i) deep = ValueMap{{"Last", Value(std::move(deep))}, {"Moves", ValueArray{1, Value()}}};
  std::vector<ValueMap> hostile = {
      deep,
      {{"Last", ValueMap{{"Last", ValueMap{}}}}, {"Tally", ValueMap{{"k", ValueMap{}}}}},
      {{"Moves", ValueArray(1000, Value(ValueArray(10, Value())))}},
      {{"", Value()}, {"Name", Value()}, {"\xff", 1}},
  };
  LogCapture log;
  for (const ValueMap& map : hostile) {
    Player player;
    FromMap(map, player);
    // None of these maps holds Theme, so the missing-default must appear, which shows that the bad
    // neighbours did not end the read early.
    EXPECT_EQ(player.Theme, 1);
  }
}

// A write-back of a record read with fields it could not take keeps those
// fields as stored, and is refused when the game changed one of them in a
// way that cannot be merged.
TEST(Record, AWriteBackKeepsWhatTheReadCouldNotTake) {
  struct Case {
    const char* name;
    ValueMap stored;
    std::function<void(Player&)> change;
    std::optional<ValueMap> written;  // nullopt: refused
  };
  // One element that can be read in part and one that cannot be read at all; two cases below share
  // it.
  const ValueMap moves{{"Moves", ValueArray{ValueMap{{"Word", "SLATE"}, {"Tries", "six"}}, 7}}};
  const Value newMove = ToMap(Player{}).at("Last");  // a default Move, as ToMap writes one
  // Theme is unread and so stands at 0; adding 10 makes it differ from what the read left, and
  // neither value can replace "lots" without loss. Appending to Moves can be merged, since the
  // stored elements stay as they are and the new one follows them. Clearing the list cannot,
  // because it would drop the 7 the game never saw.
  const Case cases[] = {
      {"an unread field is kept as stored while others change",
       {{"Name", "ZED"}, {"Theme", "lots"}},
       [](Player& p) { p.Name = "ZOE"; },
       ValueMap{{"Name", "ZOE"}, {"Theme", "lots"}}},
      {"an unread field the game changed refuses the write-back",
       {{"Theme", "lots"}},
       [](Player& p) { p.Theme += 10; },
       std::nullopt},
      {"a nested unread field is kept",
       {{"Last", ValueMap{{"Word", "CRANE"}, {"Tries", "three"}}}},
       [](Player& p) { p.Name = "ZOE"; },
       ValueMap{{"Name", "ZOE"}, {"Last", ValueMap{{"Word", "CRANE"}, {"Tries", "three"}, {"Correct", false}}}}},
      {"a list with an unread element keeps it and gains what was appended", moves,
       [](Player& p) { p.Moves.push_back({}); },
       ValueMap{{"Moves", ValueArray{ValueMap{{"Word", "SLATE"}, {"Tries", "six"}}, 7, newMove}}}},
      {"a list with an unread element the game cleared refuses the write-back", moves,
       [](Player& p) { p.Moves.clear(); }, std::nullopt},
      {"a text map with an unread element is kept",
       {{"Tally", ValueMap{{"a", 1}, {"b", "x"}}}},
       [](Player&) {},
       ValueMap{{"Tally", ValueMap{{"a", 1}, {"b", "x"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Player player;
    // Fills the player as a normal read does and keeps what could not be taken, to be compared
    // with the player after the change.
    const UnreadFields unread = ReadKeepingUnread(c.stored, player);
    EXPECT_FALSE(unread.Empty());
    c.change(player);
    std::optional<ValueMap> written = unread.WriteBackOf(player);
    ASSERT_EQ(written.has_value(), c.written.has_value());
    if (!written) continue;
    // Only the fields a case names are checked; the write-back may hold the record's other members
    // as well. Comparing the encoded text also gives a readable difference on failure.
    for (const auto& [field, value] : *c.written) {
      EXPECT_EQ(EncodeValueJson(written->at(field)), EncodeValueJson(value)) << field;
    }
  }
  // A clean read is written back as the record is.
  Player player;
  // With nothing unread there is nothing to merge, so even a changed Theme is written as ToMap
  // gives it and never refused.
  const UnreadFields clean = ReadKeepingUnread(ToMap(FullPlayer()), player);
  EXPECT_TRUE(clean.Empty());
  player.Theme = 9;
  EXPECT_EQ(clean.WriteBackOf(player), ToMap(player));
}

}  // namespace
}  // namespace zr
