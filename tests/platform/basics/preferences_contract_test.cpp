// The rules every preferences backend keeps, run against each of them. For the
// file store, "Reopen" is a restart: a new store loading the same folder.
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_preferences.h"
#include "platform/testing/memory_preferences.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

// Keeps one store for its whole life, so Reopen gives back the very object Open gave, with its
// values and observers still in place. What a test checks after Reopen here is plain persistence
// in memory; loading is exercised by the file backend alone.
struct MemoryBackend {
  MemoryPreferences preferences;
  Preferences& Open() { return preferences; }
  Preferences& Reopen() { return preferences; }
};

// The folder is declared above the store because members are destroyed in reverse order: the store
// goes first, while its folder still exists.
struct FileBackend {
  TempFolder folder;
  std::unique_ptr<FilePreferences> preferences;
  // Builds the store on the first call by way of Reopen and gives back that same one afterwards,
  // so a test can call Open as often as it likes without causing a restart.
  Preferences& Open() { return preferences ? *preferences : Reopen(); }
  Preferences& Reopen() {
    // Without this reset, make_unique would build and load the new store while the old one was
    // still alive. It also means that a reference taken before Reopen dangles afterwards, so tests
    // must go on with the one returned here.
    preferences.reset();
    preferences = std::make_unique<FilePreferences>(folder.Path());
    return *preferences;
  }
};

template <typename Backend>
class PreferencesContractTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees keys that another one stored.
  Backend backend;
};

using Backends = ::testing::Types<MemoryBackend, FileBackend>;
TYPED_TEST_SUITE(PreferencesContractTest, Backends);

enum class Kind { Text, Int, Float };

// Writes to the same key whatever the kind, so a second call with another kind replaces the first
// value.
void Store(Preferences& preferences, Kind kind) {
  if (kind == Kind::Text) preferences.SetString("KEY", "5");
  if (kind == Kind::Int) preferences.SetInt("KEY", 5);
  if (kind == Kind::Float) preferences.SetFloat("KEY", 5.0f);
}

// Only a read of the stored type sees the value; "5", 5 and 5.0 never convert.
void ExpectOnlyTypeReads(const Preferences& preferences, Kind stored, const char* when) {
  // With Int stored, for example, the three reads must give "default", 5 and -7.5. Since no
  // default equals a stored value, a converted read cannot pass for a default.
  EXPECT_EQ(preferences.GetString("KEY", "default"), stored == Kind::Text ? "5" : "default") << when;
  EXPECT_EQ(preferences.GetInt("KEY", -7), stored == Kind::Int ? 5 : -7) << when;
  EXPECT_EQ(preferences.GetFloat("KEY", -7.5f), stored == Kind::Float ? 5.0f : -7.5f) << when;
}

TYPED_TEST(PreferencesContractTest, AbsentKeysReadTheirDefault) {
  Preferences& preferences = this->backend.Open();
  // Another key is stored first, so the defaults below come from a key missing in a store that has
  // content.
  preferences.SetInt("OTHER", 1);
  EXPECT_EQ(preferences.GetString("KEY", "fallback"), "fallback");
  EXPECT_EQ(preferences.GetInt("KEY", -1), -1);
  EXPECT_EQ(preferences.GetFloat("KEY", 0.25f), 0.25f);
}

TYPED_TEST(PreferencesContractTest, AReadOfAnotherTypeThanStoredGivesTheDefault) {
  // The rounds share one backend and one key, so the second and third also overwrite a value of
  // another type that has been through a reopen.
  for (Kind stored : {Kind::Text, Kind::Int, Kind::Float}) {
    Store(this->backend.Open(), stored);
    ExpectOnlyTypeReads(this->backend.Open(), stored, "before a restart");
    ExpectOnlyTypeReads(this->backend.Reopen(), stored, "after a restart");
  }
}

TYPED_TEST(PreferencesContractTest, ValuesOfEveryTypeSurviveExactly) {
  // The last text looks like a typed entry in JSON; it must come back as the text it is, not as
  // the int 1.
  const std::string texts[] = {"", "AB12C", "\"2024-03-05T00:00:00+01:00\"", "line\nbreak\t\\ \"quoted\"",
                               "Ünïcødé ✓", R"({"type": "int", "value": 1})"};
  const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  const float floats[] = {0.5f, 0.1f, 1.0f / 3.0f, -0.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  Preferences& preferences = this->backend.Open();
  // One counter runs on through the three loops, giving TEXT0 to TEXT5, INT6 to INT9 and FLOAT10
  // to FLOAT20. The read loops start again from 0 and must keep the same order to rebuild these
  // names.
  int n = 0;
  for (const std::string& text : texts) preferences.SetString("TEXT" + std::to_string(n++), text);
  for (std::int32_t value : ints) preferences.SetInt("INT" + std::to_string(n++), value);
  for (float value : floats) preferences.SetFloat("FLOAT" + std::to_string(n++), value);

  const Preferences& reopened = this->backend.Reopen();
  n = 0;
  // The default "-" is not among the texts, so a lost key shows up even where the expected text is
  // empty.
  for (const std::string& text : texts) EXPECT_EQ(reopened.GetString("TEXT" + std::to_string(n++), "-"), text);
  for (std::int32_t value : ints) EXPECT_EQ(reopened.GetInt("INT" + std::to_string(n++), 42), value);
  for (float value : floats) {
    const float read = reopened.GetFloat("FLOAT" + std::to_string(n++), 42.0f);
    // Comparing with == would fail for NaN, which never equals itself, and would let -0.0f come
    // back as 0.0f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value))
        << "expected " << value << ", got " << read << " (compared bit for bit)";
  }
}

TYPED_TEST(PreferencesContractTest, ASetReplacesTheValueAndItsType) {
  Preferences& preferences = this->backend.Open();
  preferences.SetInt("KEY", 1);
  preferences.SetString("KEY", "5");
  ExpectOnlyTypeReads(this->backend.Reopen(), Kind::Text, "int replaced by text");
  // Asks the backend again because the Reopen above has destroyed the file store that the local
  // reference names.
  this->backend.Open().SetFloat("KEY", 5.0f);
  ExpectOnlyTypeReads(this->backend.Reopen(), Kind::Float, "text replaced by float");
}

// A screen on show follows a setting through its observer: every Set of
// each type is heard once, after its value is readable; an observer that
// another ends during the same change is not called; a subscription that
// outlives its store does nothing when it ends.
TYPED_TEST(PreferencesContractTest, ObserversHearEachSetAfterItIsReadable) {
  Preferences& preferences = this->backend.Open();
  std::vector<std::string> heard;
  // Declared before the first observer, whose callback captures it by reference, and filled only
  // after that subscription exists.
  Subscription second;
  Subscription first = preferences.ObserveChanges([&](std::string_view key) {
    heard.push_back(std::string(key) + ":" + preferences.GetString("TEXT", "-") + "/" +
                    std::to_string(preferences.GetInt("INT", -1)));
    if (key == "INT") second.Reset();
  });
  second = preferences.ObserveChanges([&](std::string_view key) { heard.push_back("second " + std::string(key)); });

  preferences.SetString("TEXT", "a");
  preferences.SetInt("INT", 3);
  preferences.SetFloat("FLOAT", 0.5f);
  // "TEXT:a/-1" shows the new text already readable while INT is still absent. The second observer
  // ends during the INT change, so it is missing from that change and from FLOAT.
  EXPECT_EQ(heard, (std::vector<std::string>{"TEXT:a/-1", "second TEXT", "INT:a/3", "FLOAT:a/3"}));

  Subscription outliving = preferences.ObserveChanges([](std::string_view) {});
  // For the file backend this destroys the store while three subscriptions still refer to it. With
  // the memory backend the store lives on, and the Reset below is an ordinary unsubscribe.
  this->backend.Reopen();
  outliving.Reset();
  EXPECT_FALSE(outliving.Active());
}

}  // namespace
}  // namespace zr
