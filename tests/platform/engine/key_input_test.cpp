// The keyboard hub: what reaches listeners, and listeners that come and go
// while a key is being delivered.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Checks what KeyInput passes on: letters arrive upper-cased, other characters sent as letters are
// dropped, and listeners are called in the order they subscribed. Describe turns each press into
// text, so a test can compare everything heard with one list. A listener lives as long as the
// KeySubscription that Subscribe returned, so the tests keep these handles in variables and use
// Reset, moves, scopes and finally a component's lifetime to decide who still hears a press.
std::string Describe(const KeyPress& press) {
  switch (press.kind) {
    case KeyKind::Letter: return std::string(1, press.letter);
    case KeyKind::Backspace: return "<back>";
    case KeyKind::Enter: return "<enter>";
    case KeyKind::Escape: return "<escape>";
    case KeyKind::Tab: return press.shift ? "<shift-tab>" : "<tab>";
    case KeyKind::Space: return "<space>";
    case KeyKind::Up: return "<up>";
    case KeyKind::Down: return "<down>";
    case KeyKind::PageUp: return "<page-up>";
    case KeyKind::PageDown: return "<page-down>";
    case KeyKind::Home: return "<home>";
    case KeyKind::End: return "<end>";
  }
  // The switch has no default, so a kind without a case of its own ends up here.
  return "?";
}

TEST(KeyInputTest, LettersAreUpperCasedAndAnythingElseIsDropped) {
  struct Case {
    KeyPress sent;
    std::vector<std::string> heard;
  };
  // '@' and '[' sit directly before 'A' and after 'Z' in ASCII, so they catch a range check that
  // is off by one. Backspace is sent with a stray 'x' to show that the letter is cleared for other
  // kinds.
  const Case cases[] = {
      {{KeyKind::Letter, 'q'}, {"Q"}},
      {{KeyKind::Letter, 'Z'}, {"Z"}},
      {{KeyKind::Letter, 'a'}, {"A"}},
      {{KeyKind::Letter, '5'}, {}},
      {{KeyKind::Letter, '@'}, {}},
      {{KeyKind::Letter, '['}, {}},
      {{KeyKind::Letter, 0}, {}},
      {{KeyKind::Backspace, 'x'}, {"<back>"}},
      {{KeyKind::Enter, 0}, {"<enter>"}},
  };
  for (const Case& c : cases) {
    KeyInput hub;
    std::vector<std::string> heard;
    auto subscription = hub.Subscribe([&](const KeyPress& press) {
      heard.push_back(Describe(press));
      if (press.kind != KeyKind::Letter) {
        EXPECT_EQ(press.letter, 0);
      }
    });
    hub.Publish(c.sent);
    EXPECT_EQ(heard, c.heard) << "sent kind " << static_cast<int>(c.sent.kind) << " letter " << int(c.sent.letter);
  }
}

TEST(KeyInputTest, ListenersHearPressesInSubscriptionOrderUntilTheirSubscriptionEnds) {
  KeyInput hub;
  std::vector<std::string> heard;
  auto first = hub.Subscribe([&](const KeyPress& press) { heard.push_back("1" + Describe(press)); });
  KeySubscription second = hub.Subscribe([&](const KeyPress& press) { heard.push_back("2" + Describe(press)); });
  hub.Publish({KeyKind::Letter, 'a'});
  {
    KeySubscription moved = std::move(second);
    // A move hands the listener over and leaves the source inactive, so the listener's life now
    // depends on `moved` alone.
    EXPECT_FALSE(second.Active());
    EXPECT_TRUE(moved.Active());
    hub.Publish({KeyKind::Enter, 0});
  }  // the moved subscription ends here
  hub.Publish({KeyKind::Letter, 'b'});
  first.Reset();
  hub.Publish({KeyKind::Letter, 'c'});
  // 'b' comes after the moved handle has ended, so only the first listener hears it; 'c' comes
  // after the first is reset, so nobody does.
  EXPECT_THAT(heard, ElementsAre("1A", "2A", "1<enter>", "2<enter>", "1B"));
  EXPECT_EQ(hub.ListenerCount(), 0u);
}

TEST(KeyInputTest, ListenersMayUnsubscribeOrSubscribeDuringDelivery) {
  KeyInput hub;
  std::vector<std::string> heard;
  // Declared ahead of the first listener, whose lambda captures both handles by reference, but
  // filled only after it has subscribed, so that the second comes later in the delivery order.
  KeySubscription second;
  KeySubscription late;
  // The first listener ends the second's subscription and adds a third: the
  // second is not called for this press, the third only hears later ones.
  auto first = hub.Subscribe([&](const KeyPress& press) {
    heard.push_back("1" + Describe(press));
    // True only for the first press: once the second handle is reset, 'y' adds no further listener
    // and "3Y" appears once.
    if (second.Active()) {
      second.Reset();
      late = hub.Subscribe([&](const KeyPress& later) { heard.push_back("3" + Describe(later)); });
    }
  });
  second = hub.Subscribe([&](const KeyPress& press) { heard.push_back("2" + Describe(press)); });
  hub.Publish({KeyKind::Letter, 'x'});
  hub.Publish({KeyKind::Letter, 'y'});
  EXPECT_THAT(heard, ElementsAre("1X", "1Y", "3Y"));
}

TEST(KeyInputTest, ASubscriptionMayOutliveItsHub) {
  KeySubscription survivor;
  {
    KeyInput hub;
    survivor = hub.Subscribe([](const KeyPress&) {});
    EXPECT_TRUE(survivor.Active());
  }
  // The hub was destroyed at the brace above, and the handle notices this by itself.
  EXPECT_FALSE(survivor.Active());
  survivor.Reset();  // must not touch the freed hub
}

// A screen holds its subscription as a member: destroying the screen's object
// stops its keys at the end of that frame.
class KeyScreen : public Component {
 public:
  explicit KeyScreen(std::vector<std::string>& heard) : _heard(heard) {}
  void Awake() override {
    // Awake runs inside AddComponent, so the screen hears keys before its first frame. The lambda
    // captures `this`, which is sound only because the subscription is a member and ends with the
    // component.
    _keys = engine().Keys().Subscribe([this](const KeyPress& press) { _heard.push_back(Describe(press)); });
  }

 private:
  std::vector<std::string>& _heard;
  KeySubscription _keys;
};

TEST_F(EngineTest, AScreensKeysStopWithItsObject) {
  std::vector<std::string> heard;
  GameObject& screen = engine.CreateObject("screen");
  screen.AddComponent<KeyScreen>(heard);
  engine.Keys().Publish({KeyKind::Letter, 'k'});
  Destroy(screen);
  // Destroy only marks the object; this frame's end frees it and its subscription, before 'm' is
  // published.
  engine.Step();
  engine.Keys().Publish({KeyKind::Letter, 'm'});
  EXPECT_THAT(heard, ElementsAre("K"));
}

}  // namespace
}  // namespace zr::testing
