/*
 * Checks how a locale's digit punctuation becomes a DigitGrouping, first from locale objects built
 * in memory and then from the process environment. The built locales are the classic one with its
 * wide-character punctuation facet replaced, so a case sets separator and group sizes directly.
 * Expected separators are UTF-8 text, although the facet supplies a wide character.
 */
#include "platform/digit_grouping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

namespace zr {
namespace {

// A locale's digit punctuation, made up for the test, so that no case needs
// a locale installed on the machine.
class MadeUpPunct : public std::numpunct<wchar_t> {
 public:
  MadeUpPunct(wchar_t separator, std::string groups) : _separator(separator), _groups(std::move(groups)) {}

 protected:
  wchar_t do_thousands_sep() const override { return _separator; }
  std::string do_grouping() const override { return _groups; }

 private:
  wchar_t _separator;
  std::string _groups;
};

std::locale WithPunct(wchar_t separator, std::string groups) {
  // The locale takes ownership of the facet: its reference count starts at zero, so the last
  // locale holding it deletes it.
  return std::locale(std::locale::classic(), new MadeUpPunct(separator, std::move(groups)));
}

TEST(DigitGroupingTest, TakesTheLocalesSeparatorAndSizes) {
  struct Case {
    const char* name;
    std::locale locale;
    DigitGrouping expected;
  };
  // Group sizes are byte values counted from the right: "\3\2" means one group of three, then
  // groups of two, as in 12,34,567. A missing size, a size of 0 or a missing separator each
  // expects the plain grouping.
  const Case cases[] = {
      {"classic", std::locale::classic(), DigitGrouping{}},
      {"German", WithPunct(L'.', "\3\3"), DigitGrouping{".", "\3\3"}},
      {"French", WithPunct(L'\u202f', "\3"), DigitGrouping{"\xe2\x80\xaf", "\3"}},
      {"Swiss", WithPunct(L'\u2019', "\3"), DigitGrouping{"\xe2\x80\x99", "\3"}},
      {"Indian", WithPunct(L',', "\3\2"), DigitGrouping{",", "\3\2"}},
      {"no sizes", WithPunct(L' ', ""), DigitGrouping{}},
      {"size 0", WithPunct(L' ', std::string(1, '\0')), DigitGrouping{}},
      {"no separator", WithPunct(L'\0', "\3"), DigitGrouping{}},
  };
  for (const Case& c : cases) {
    const DigitGrouping got = DigitGroupingOf(c.locale);
    EXPECT_EQ(got, c.expected) << c.name << ": got separator \"" << got.separator << "\"";
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(DigitGroupingTest, TheEnvironmentsPosixOrMissingLocaleGivesThePlainGrouping) {
  for (const char* name : {"C", "POSIX", "xx_XX.UTF-8"}) {
    // LC_ALL overrides the other locale variables, so setting it alone decides the result. The old
    // value returns at the end of each pass.
    ScopedEnv all("LC_ALL", name);
    EXPECT_EQ(EnvironmentDigitGrouping(), DigitGrouping{}) << name;
  }
}

}  // namespace
}  // namespace zr
