// The rules the menus apply on their own: the name filter, the countdown
// label and its end, the tab colours, and the contrast of text on every menu
// surface.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "menus/bad_words.h"
#include "menus/generic_timespan_timer.h"
#include "common/layout/palette.h"
#include "menus/login_scene.h"
#include "menus/register_screen.h"
#include "platform/engine/engine.h"
#include "shell/exclamation_point_utility.h"
#include "shell/tab_controller.h"

namespace zr {
namespace {

using namespace std::chrono_literals;

TEST(NameFilter, FortyEightDistinctLowerCaseEntries) {
  const auto words = DefaultBadWords();
  EXPECT_EQ(words.size(), 48u);
  // A set drops repeats, so equal sizes mean that no entry occurs twice.
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << "no entry twice";
  for (const std::string& word : words) {
    EXPECT_FALSE(word.empty());
    // Only A to Z are ruled out; digits and other bytes would pass.
    EXPECT_TRUE(std::none_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << word;
  }
}

TEST(NameFilter, AnEntryAnywhereInAnyCaseRefusesTheName) {
  VirtualFrameClock frames(60);
  Engine engine(frames);
  auto& screen = engine.CreateObject("screen").AddComponent<RegisterScreen>();
  // Two short entries replace the list, so the cases do not depend on the default words. "sword"
  // is refused because it contains "wor", while the spaces in "b a d" break up the match.
  screen.badWords = {"bad", "wor"};
  struct Case {
    const char* name;
    bool refused;
  };
  const Case cases[] = {
      {"bad", true},          {"BAD", true},       {"xxBaDxx", true}, {"sword", true},  // inside a longer word
      {"b a d", false},       {"", false},         {"Good", false},   {"ba", false},
      {"\u00c9BAD\u00e9", true},  // letters beyond ASCII around it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen.IsNameBad(c.name), c.refused) << "\"" << c.name << "\": expected " << c.refused;
  }
}

TEST(GenericTimespanTimer, FormatsHoursMinutesAndSecondsWithoutDays) {
  struct Case {
    std::chrono::microseconds span;
    const char* shown;
  };
  // Fractions are cut off, not rounded: 5:29:59.999 still shows 59 seconds. Hours wrap at 24, so
  // 25 h 1 min shows as 01:01:00, and a negative span carries its sign in the seconds field.
  const Case cases[] = {
      {5h + 30min, "05:30:00"},     {5h + 29min + 59s + 999ms, "05:29:59"},
      {0s, "00:00:00"},             {23h + 59min + 59s, "23:59:59"},
      {25h + 1min, "01:01:00"},  // the day is not shown
      {-1s, "00:00:-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(GenericTimespanTimer::Format(c.span), c.shown);
}

TEST(GenericTimespanTimer, CountsDownEachSecondAndRunsItsActionAtZero) {
  VirtualFrameClock frames(100);
  Engine engine(frames);
  GameObject& object = engine.CreateObject("timer");
  auto& label = object.AddComponent<TextLabel>();
  auto& timer = object.AddComponent<GenericTimespanTimer>();
  timer.optionalLabel = MakeHandle(label);
  int finished = 0;
  // The label shows the whole seconds left as soon as the timer is set up, before it starts: 2.5 s
  // reads as 00:00:02.
  timer.SetupTimer(2s + 500ms, [&] {
    ++finished;
    timer.OverrideLabel("READY");
  });
  EXPECT_EQ(label.Text(), "00:00:02");
  timer.StartTimer();
  // The extra 0.05 s keeps the checks away from the moments when the label changes. About 1.45 s
  // are left here, 0.45 s after the next run, and the run after that passes the end.
  engine.RunFor(1.05);
  EXPECT_EQ(label.Text(), "00:00:01");
  engine.RunFor(1);
  EXPECT_EQ(label.Text(), "00:00:00") << "half a second is left";
  EXPECT_EQ(finished, 0);
  engine.RunFor(1);
  EXPECT_EQ(finished, 1);
  // The action set this text itself, so the timer must not write its own 00:00:00 over it
  // afterwards.
  EXPECT_EQ(label.Text(), "READY");
  EXPECT_FALSE(timer.IsRunning());
  engine.RunFor(3);
  EXPECT_EQ(finished, 1) << "the action runs once";

  // The same timer is set up again after it has finished. In all 12.05 s pass, more than its 10 s,
  // so an unchanged count shows that the override also cancels the action.
  timer.SetupTimer(10s, [&] { ++finished; });
  timer.StartTimer();
  engine.RunFor(2.05);
  timer.OverrideLabel("READY");
  engine.RunFor(10);
  EXPECT_EQ(label.Text(), "READY") << "an override stops the countdown";
  EXPECT_EQ(finished, 1);
}

TEST(TabController, ParsesHtmlColoursAndKeepsTheColourOfOneThatDoesNotParse) {
  // Six digits give an opaque colour, and an optional fourth pair is the alpha: 0x40 is 64. Both
  // letter cases are accepted.
  EXPECT_EQ(ParseHtmlColor("#FFFFFF"), (Color{255, 255, 255, 255}));
  EXPECT_EQ(ParseHtmlColor("#c8c8c8"), (Color{200, 200, 200, 255}));
  EXPECT_EQ(ParseHtmlColor("#10203040"), (Color{16, 32, 48, 64}));
  // In turn: empty, no hash sign, too few digits, digits that are not hexadecimal, seven digits,
  // and a colour name.
  for (const char* bad : {"", "FFFFFF", "#FFF", "#GGGGGG", "#FFFFFFF", "white"}) {
    EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
  }
  VirtualFrameClock frames(60);
  Engine engine(frames);
  GameObject& object = engine.CreateObject("tab");
  auto& image = object.AddComponent<Image>();
  auto& text = object.AddComponent<TextLabel>();
  auto& tab = object.AddComponent<TabController>();
  tab.tabImage = MakeHandle(image);
  tab.tabText = MakeHandle(text);
  tab.activeSprite = {"tab_on", {1, 2, 3, 255}};
  tab.inactiveSprite = {"tab_off", {4, 5, 6, 255}};
  tab.UpdateTab(false);
  EXPECT_EQ(image.Sprite(), "tab_off");
  EXPECT_EQ(text.GetColor(), (Color{200, 200, 200, 255}));
  // The text still has the grey of the inactive state from the call before. Only the text colour
  // depends on this string, so the sprite and the image colour must change all the same.
  tab.tabOpenTextColor = "not a colour";
  tab.UpdateTab(true);
  EXPECT_EQ(image.Sprite(), "tab_on");
  EXPECT_EQ(image.GetColor(), (Color{1, 2, 3, 255}));
  EXPECT_EQ(text.GetColor(), (Color{200, 200, 200, 255})) << "an unparsable colour leaves the text as it was";
}

// WCAG relative luminance and contrast ratio.
double Luminance(Color c) {
  // Undoes the sRGB gamma for one channel: 0 to 255 is scaled to 0 to 1, then dark values take the
  // straight segment and the rest the power curve.
  auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white gives 1 and black gives 0. Alpha is ignored, which means
  // both colours count as opaque.
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. The result runs
  // from 1 for equal colours to 21 for black on white, 1.05 / 0.05.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(MenuSurfaces, TextOnEverySurfaceOfTheMenusKeepsFourAndAHalfToOne) {
  using namespace ui;
  struct Surface {
    const char* what;
    Color text;
    Color surface;
  };
  const Surface surfaces[] = {
      {"primary button", Palette::OnDark, Palette::Primary},
      {"secondary button", Palette::OnDark, Palette::Secondary},
      {"panels and bands", Palette::OnDark, Palette::Band},
      {"message banner", Palette::OnDark, Palette::Message},
      {"inactive tab", *ParseHtmlColor("#C8C8C8"), InactiveTabColor},
      // The desktop renderer draws a field's text and placeholder in these.
      {"typed name", {30, 30, 30, 255}, Palette::Sheet},
      {"placeholder", {105, 105, 110, 255}, Palette::Sheet},
      {"attention badge", Palette::OnDark, ExclamationBadgeColor},
      {"coin advert button", Palette::Ink, Palette::Advert},
      {"featured band", Palette::Ink, Palette::Highlight},
  };
  // 4.5 is the WCAG AA minimum for text of normal size.
  for (const Surface& s : surfaces) {
    EXPECT_GE(Contrast(s.text, s.surface), 4.5) << s.what << ": " << Contrast(s.text, s.surface);
  }
}

}  // namespace
}  // namespace zr
