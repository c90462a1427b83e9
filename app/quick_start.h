#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// Which play screen rounds open on.
enum class Board { Tiles, Grid };

// A round to start: the command line's, or the round picker's.
struct RoundRequest {
  RoundType type = RoundType::Daily;
  Difficulty difficulty = Difficulty::Medium;
  Board board = Board::Tiles;
};

// The desktop program's first screen until a login page exists: signs this
// device in, or creates a local account under `displayName` on first use
// (with its leaderboard rows, friends list and empty records, as
// registration does), waits for the account and both records documents, then
// opens the requested round or, without one, the round picker.
//
// A stored account ID that names no document starts a fresh account; a
// failed read shows the reason and stays, so nothing is created over an
// account the store could not reach.
class QuickStart : public Component {
 public:
  QuickStart(std::string displayName, std::optional<RoundRequest> request)
      : _displayName(std::move(displayName)), _request(request) {}

  Handle<TextLabel> status;

  void Start() override;

 private:
  void LogIn();
  void CreateAccount();
  void LoadRecords();
  void CountLoad();
  void ShowFailure(const std::string& text);
  void Proceed();

  std::string _displayName;
  std::optional<RoundRequest> _request;
  int _loaded = 0;
};

// Builds the start-up screen: the game's name, a status line and QuickStart.
QuickStart& CreateQuickStartScreen(Engine& engine, std::string displayName, std::optional<RoundRequest> request);

}  // namespace zr
