/*
 * Runs the whole game without a device: a memory store and device doubles go into a platform, the
 * services and scenes are built on it, and frames are stepped by hand. A world either stops at the
 * login page or signs a player up, after which a scenario opens a round and plays it by tapping
 * the live objects. Opening a round prepares it, asks for the scene change and waits for a new
 * board. The board is reached through its static instance, so input helpers need one to be live.
 * Queued random numbers are handed out strictly in order, so each must be queued just before the
 * draw it is meant for.
 */
#include "tests/scenarios/scenario_world.h"

#include "shell/player_sign_up.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unistd.h>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "menus/login_page_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/main_menu_scene.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "common/generic_utility.h"
#include "shell/loading_screen_controller.h"
#include "common/preference_keys.h"
#include "common/scene_names.h"
#include "shop/interstitial_ad_utility.h"
#include "shop/multiplier_ad_utility.h"
#include "words/current_round_utility.h"

namespace zr::testing {

namespace {

// One answer of each length leaves index 0 as the only possible draw, which is what makes the
// challenge word predictable.
constexpr std::string_view kAnswers = "CRANE\nPLANET\n";
// Accepted guesses besides the answers (five and six letters).
constexpr std::string_view kAccepted =
    "CRANE\nPLANET\nSLATE\nTRACE\nNANNY\nEERIE\nLEVEL\nBRINK\nGHOST\nPOUND\nMIGHT\nSPEED\n"
    "PLANTS\nCANTER\nSTREAM\nBRIDGE\nFOREST\nMOTHER\n";

constexpr const char* kEffects[] = {"ui_click", "key_click", "win_round", "lose_round", "coin_explosion",
                                    "add_coins", "remove_coins", "purchase_sound"};

// The clip names are what CountOf compares with, so an effect a scenario counts has to be listed
// in kEffects.
AudioAssets TestAudio() {
  AudioAssets assets;
  assets.music.push_back(RecordingAudioOutput::MakeClip("music_theme", 120));
  for (const char* name : kEffects) assets.effects.push_back(RecordingAudioOutput::MakeClip(name, 0.5f));
  return assets;
}

}  // namespace

// The request is recorded even when a queued value answers it. A queued value outside the range is
// reported but still returned, and the seeded sequence does not advance for it. An empty range
// such as Range(0, 0) accepts its lower bound, 0.
int ScenarioRandom::Range(int minInclusive, int maxExclusive) {
  _requests.push_back({minInclusive, maxExclusive});
  if (_queued.empty()) return _seeded.Range(minInclusive, maxExclusive);
  const int value = _queued.front();
  _queued.pop_front();
  EXPECT_TRUE(value >= minInclusive && value < std::max(maxExclusive, minInclusive + 1))
      << "a queued draw of " << value << " lies outside Range(" << minInclusive << ", " << maxExclusive << ")";
  return value;
}

ScenarioWorld::ScenarioWorld(Start start) {
  static int worlds = 0;
  // The process id separates test processes running side by side, and the counter separates worlds
  // within one process, so no two share a folder.
  cacheFolder = std::filesystem::temp_directory_path() /
                ("zirurize-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(worlds++));
  std::filesystem::create_directories(cacheFolder);
  // This device has seen the tutorial; a scenario about it resets the key.
  WritePref(preferences, PrefKeys::HasShowTutorial, 1);
  // The store comes before the platform, which is built from it, and the platform before the
  // services.
  store = std::make_unique<MemoryDocumentStore>(engine.MainThread());
  platform.reset(new GamePlatform{*store, preferences, clock, random, audio, clipboard, shareSheet, screenCapture,
                                  webLinks, adverts, notifications, facebook, apple, googlePlay, DefaultGameSettings(), TestAudio(),
                                  cacheFolder, std::string(kAnswers), std::string(kAccepted), DigitGrouping{}});
  BuildServices();
  if (start == Start::FrontDoor) {
    OpenFrontDoor(engine, *platform);
    return;
  }
  engine.RunFrames(1);  // the services' first run: word lists, adverts, music
  SignUp();
}

// Used for the first start and for each restart. The counting menu is registered after the game's
// own scenes, so that it is the builder used under that name.
void ScenarioWorld::BuildServices() {
  services = CreateGameServices(engine, *platform);
  RegisterGameScenes(engine, *platform);
  // The real main menu, counted.
  engine.Scenes().Register(std::string(SceneNames::MainMenuScene), [this](Engine& e) {
    ++mainMenuBuilds;
    BuildMainMenuScene(e, {preferences, clock, Board::Tiles, &webLinks, platform->settings.privacyPolicyLink,
                           platform->settings.termsLink, platform->settings.gameWebLink});
  });
}

// Objects go before the services are replaced. The store, the preferences, the account id and any
// queued random numbers stay, while references to a board or menu taken earlier are no longer
// valid.
void ScenarioWorld::Restart() {
  engine.DestroyAllObjects();
  mainMenuBuilds = 0;
  BuildServices();
  OpenFrontDoor(engine, *platform);
}

MainMenuController* ScenarioWorld::MainMenu() const {
  GameObject* root = engine.Find(SceneNames::MainMenuScene);
  return root != nullptr ? root->GetComponent<MainMenuController>() : nullptr;
}

// A missing cover counts as down. Both conditions are needed, since a cover can still be showing
// when the move itself is over.
bool ScenarioWorld::CoverIsDown() const {
  const GameObject* cover = engine.Find("LoadingScreen/cover");
  return !services.loading->isMovingScenes && (cover == nullptr || !cover->IsActive());
}

LoginPageController* ScenarioWorld::LoginPage() const {
  GameObject* root = engine.Find("LoginPage");
  return root != nullptr ? root->GetComponent<LoginPageController>() : nullptr;
}

// Members are destroyed in reverse order of declaration, so the store would go before the engine.
// Destroying the objects by hand here keeps them from outliving the store they write to.
ScenarioWorld::~ScenarioWorld() {
  // The friends listener stops before the store it listens to goes.
  if (services.friends != nullptr) services.friends->StopListening();
  // The services go while the store is open: the pending writes hand what is
  // not yet stored to it on the way out.
  engine.DestroyAllObjects();
  // With an error code the removal does not throw on a file system error, which would end the
  // program inside a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(cacheFolder, ignored);
}

// The sign-up calls back once for each of three loads. The account id is read only after the
// third, and scenarios use it as the key of the player's documents.
void ScenarioWorld::SignUp() {
  int loads = 0;
  SignUpNewPlayer("Scenario Player", [&loads] { ++loads; }, {});
  EXPECT_TRUE(RunUntil([&] { return loads == 3; })) << "the account and its records were not created";
  accountId = services.accounts->GetAccountID();
}

GameplayControllerNew& ScenarioWorld::OpenDaily(Difficulty difficulty, int freeLetterDraw) {
  services.rounds->StartDailyRound(difficulty);
  return OpenRound(freeLetterDraw);
}

// The 0 has to be queued before the round starts, because starting it draws the word.
GameplayControllerNew& ScenarioWorld::OpenChallenge(Difficulty difficulty, int freeLetterDraw) {
  random.Queue(0);  // the one answer of the difficulty's length
  services.rounds->StartChallengeRound(difficulty);
  return OpenRound(freeLetterDraw);
}

GameplayControllerNew& ScenarioWorld::OpenRound(int freeLetterDraw) {
  services.loading->MoveToTestGameScene();
  return WaitForBoard(freeLetterDraw);
}

GameplayControllerNew& ScenarioWorld::WaitForBoard(int freeLetterDraw) {
  // The board is built at the end of one frame and starts at the next; the
  // free-letter draw is the first one its Start makes.
  Handle<GameplayControllerNew> previous;
  // A handle and not a raw pointer: once the old board is destroyed it gives null, so a new board
  // placed at the same address is still recognised as new.
  if (GameplayControllerNew::Instance != nullptr) previous = MakeHandle(*GameplayControllerNew::Instance);
  EXPECT_TRUE(RunUntil([&] {
    auto* live = GameplayControllerNew::Instance;
    return live != nullptr && live != previous.Get();
  })) << "no new board was built";
  const auto round = services.rounds->GetCurrentRoundInfo();
  // Queued only for Easy. On another difficulty the value would stay in the queue and answer some
  // later, unrelated draw.
  if (round != nullptr && round->Difficulty == Difficulty::Easy) random.Queue(freeLetterDraw);
  engine.RunFrames(1);
  // The player can touch the board once the loading cover has faded away.
  EXPECT_TRUE(RunUntil([&] { return CoverIsDown(); })) << "the loading cover stayed up";
  return Board();
}

GameplayControllerNew& ScenarioWorld::Board() const {
  EXPECT_NE(GameplayControllerNew::Instance, nullptr) << "no board is live";
  return *GameplayControllerNew::Instance;
}

bool ScenarioWorld::Tap(const GameObject& target) { return engine.Events().Tap(target); }

bool ScenarioWorld::Drag(const GameObject& from, const GameObject& to) { return engine.Events().Drag(from, to); }

// The spawner is looked up for each letter, so a word such as LEVEL taps the same spawner twice
// for L and for E.
void ScenarioWorld::TapLetters(std::string_view letters) {
  for (char letter : letters) {
    EXPECT_TRUE(Tap(Spawner(letter).gameObject())) << "the tap on " << letter << " missed its spawner";
  }
}

// Returns without waiting for the guess to be judged; a caller that goes on playing has to wait
// for the board itself.
void ScenarioWorld::TypeAndSubmit(std::string_view word) {
  TapLetters(word);
  PressSubmit();
}

void ScenarioWorld::PressSubmit() {
  auto* button = Board().submitButton.Get();
  ASSERT_NE(button, nullptr);
  Tap(button->gameObject());
}

void ScenarioWorld::PressBackspace() {
  GameObject* backspace = engine.Find("TestGameScene/Board/Backspace");
  ASSERT_NE(backspace, nullptr);
  Tap(*backspace);
}

// Returning a reference leaves no way to say "none", so a missing letter is recorded as a failure
// and the first spawner stands in for it.
TileSpawner& ScenarioWorld::Spawner(char letter) const {
  for (const auto& handle : Board().spawners) {
    if (auto* spawner = handle.Get(); spawner != nullptr && spawner->GetTileLetter() == letter) return *spawner;
  }
  ADD_FAILURE() << "no spawner of " << letter;
  return *Board().spawners.front();
}

DropZone& ScenarioWorld::Slot(std::size_t index) const { return *Board().guessDropZones.at(index); }

std::string ScenarioWorld::SlotLetters() const {
  std::string letters;
  for (const auto& zone : Board().guessDropZones) {
    auto* tile = zone->GetCurrentTile();
    letters.push_back(tile != nullptr ? tile->GetTileLetter() : '.');
  }
  return letters;
}

// The condition is tested before the first step, so one that already holds costs no frame. The
// default 30 s allow 6000 steps, and the condition is tested once more after the last.
bool ScenarioWorld::RunUntil(const std::function<bool()>& done, double limitSeconds) {
  const int limit = Frames(limitSeconds);
  for (int frame = 0; !done(); ++frame) {
    if (frame >= limit) return false;
    engine.Step();
  }
  return true;
}

// Rounds because products can fall just short: 0.29 * 200 comes out slightly below 58 and would be
// cut to 57.
int ScenarioWorld::Frames(double seconds) { return static_cast<int>(std::lround(seconds * FramesPerSecond)); }

// Setting a clip without playing it is not counted. The count runs from the world's start, so a
// scenario compares it with one taken earlier.
int ScenarioWorld::CountOf(std::string_view effect) const {
  int count = 0;
  const auto& sources = audio.Sources();
  for (std::size_t i = 1; i < sources.size(); ++i) {  // source 0 plays the music
    for (const auto& call : sources[i]->Calls()) {
      const bool started = call.kind != RecordingSoundSource::Call::Kind::SetClip;
      if (started && call.clip == effect) ++count;
    }
  }
  return count;
}

// The unit id is part of the text counted, so shows of another advert unit do not add to it.
int ScenarioWorld::InterstitialsShown() const {
  return adverts.CountOf("ShowInterstitial " + services.interstitial->adUnitId);
}

void ScenarioWorld::ReadyInterstitial() {
  adverts.SetReady(AdKind::Interstitial, services.interstitial->adUnitId, true);
}

void ScenarioWorld::ReadyMultiplierAdvert() {
  adverts.SetReady(AdKind::Rewarded, platform->settings.multiplierAdUnitId, true);
}

void ScenarioWorld::RewardMultiplierAdvert() {
  adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, platform->settings.multiplierAdUnitId);
}

}  // namespace zr::testing
