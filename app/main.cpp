// The game's entry point: reads the command line, opens the device backends
// (window, sound, the document store file, the preferences file), wires them
// to the game's services and runs the frame loop until the window closes.

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "accounts/cloud_store_utility.h"
#include "app/app_settings.h"
#include "app/game_conflict_rules.h"
#include "app/game_services.h"
#include "app/start_up_error_screen.h"
#include "app/start_up_problem.h"
#include "app/terminal_round.h"
#include "app/theme_looks.h"
#include "common/game_settings.h"
#include "common/preference_keys.h"
#include "menus/login_page_controller.h"
#include "menus/round_start.h"
#include "menus/statistics_scene.h"
#include "platform/data_folder.h"
#include "platform/data_folder_lock.h"
#include "platform/digit_grouping.h"
#include "platform/engine/engine.h"
#include "platform/file_preferences.h"
#include "platform/log.h"
#include "platform/sdl/folder_share_sheet.h"
#include "platform/sdl/house_adverts.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/unavailable_identity_provider.h"
#include "platform/store/remote/remote_accounts.h"
#include "platform/store/remote/remote_document_store.h"
#include "platform/store/remote/server_provider_accounts.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/system_clock.h"
#include "platform/system_random.h"
#include "platform/systemd_user_notifications.h"
#include "shell/audio_assets.h"
#include "shop/theme_utility.h"
#include "words/current_round_utility.h"
#include "words/word_lists.h"
#include "words/word_utility.h"

namespace {

struct WordFiles {
  std::string answers;
  std::string accepted;
};

// Both word files, or the problem that keeps them from serving.
std::variant<WordFiles, zr::StartUpProblem> ReadWordFiles(const std::filesystem::path& assets) {
  const std::filesystem::path folder = assets / "words";
  auto answers = zr::ReadWordFile(folder / "answers.txt");
  auto accepted = zr::ReadWordFile(folder / "accepted.txt");
  if (!answers || !accepted) return zr::WordFilesMissingProblem(folder);
  if (auto missing = zr::MissingWordsProblem(*answers, *accepted)) return zr::WordListsEmptyProblem(folder, *missing);
  return WordFiles{std::move(*answers), std::move(*accepted)};
}

// One round in the terminal, on the word rules alone.
int RunTerminal(const zr::AppSettings& settings) {
  auto wordFiles = ReadWordFiles(settings.assetsFolder);
  if (auto* problem = std::get_if<zr::StartUpProblem>(&wordFiles)) {
    std::cerr << zr::ProblemText(*problem);
    return 1;
  }
  zr::SystemClock clock;
  zr::SystemRandom random;
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);
  zr::GameObject& services = engine.CreateObject("Services");
  auto& words = services.AddComponent<zr::WordUtility>(clock, random);
  services.AddComponent<zr::CurrentRoundUtility>();
  words.usableWords = std::move(std::get<WordFiles>(wordFiles).answers);
  words.dictionaryWords = std::move(std::get<WordFiles>(wordFiles).accepted);
  engine.Step();  // the services' first run loads the word lists

  if (settings.roundType == zr::RoundType::Daily) {
    zr::CurrentRoundUtility::Instance->StartDailyRound(settings.difficulty);
    std::cout << "Zirurize (terminal mode)\nDaily word #" << words.GetDaysSince() << "\n";
  } else {
    zr::CurrentRoundUtility::Instance->StartChallengeRound(settings.difficulty);
    std::cout << "Zirurize (terminal mode)\n";
  }
  zr::TerminalRound terminal(*zr::CurrentRoundUtility::Instance->GetCurrentRoundInfo(), words, random, std::cin,
                             std::cout);
  terminal.Play();
  return 0;
}

// The start-up screens, each in an engine of its own before the game's.
class StartUpScreens {
 public:
  explicit StartUpScreens(zr::SdlPlatform& window) : _window(window) {}

  // Shows the problem until the player chooses (closing the window is Quit).
  zr::StartUpChoice Ask(const zr::StartUpProblem& problem) {
    std::cerr << zr::ProblemText(problem);
    zr::RealFrameClock clock;
    zr::Engine engine(clock);
    zr::StartUpChoice choice = zr::StartUpChoice::Quit;
    zr::CreateStartUpErrorScreen(engine, problem, [&](zr::StartUpChoice chosen) {
      choice = chosen;
      _window.RequestQuit();
    });
    _window.RequestRepaint();
    _window.Run(engine);
    return choice;
  }

  // Shows the problem and ends the start: the program's exit code.
  int Stop(const zr::StartUpProblem& problem) {
    Ask(problem);
    return 1;
  }

  // One frame of progress, shown while a check that may wait runs.
  void Status(const std::string& text) {
    zr::RealFrameClock clock;
    zr::Engine engine(clock);
    zr::CreateStartUpStatusScreen(engine, text);
    _window.RequestRepaint();
    _window.RunFrame(engine);
  }

 private:
  zr::SdlPlatform& _window;
};

std::optional<std::filesystem::path> DataFolderFor(const zr::AppSettings& settings) {
  if (settings.dataFolder.empty()) return zr::DefaultUserDataFolder();
  std::error_code error;
  std::filesystem::create_directories(settings.dataFolder, error);
  if (error || !std::filesystem::is_directory(settings.dataFolder, error)) return std::nullopt;
  return settings.dataFolder;
}

std::unique_ptr<zr::SqliteDocumentStore> OpenStore(zr::MainThreadQueue& queue, const std::filesystem::path& file,
                                                   bool create, zr::StoreOpenError& error) {
  zr::SqliteStoreOptions options;
  options.path = file.string();
  options.schema = zr::GameStoreSchema();
  options.createIfMissing = create;
  return zr::SqliteDocumentStore::Open(queue, options, &error);
}

// The store, after the player's say where it cannot be opened as it is: a
// missing file is made only when this device never played or the player asks
// for a new game, and a damaged one is moved aside (kept) for a new game.
std::unique_ptr<zr::SqliteDocumentStore> OpenStoreAsked(StartUpScreens& screens, zr::MainThreadQueue& queue,
                                                        const std::filesystem::path& file, bool devicePlayedBefore,
                                                        zr::UtcTime now) {
  screens.Status("Opening your game file...");
  zr::StoreOpenError error;
  auto store = OpenStore(queue, file, !devicePlayedBefore, error);
  if (store) return store;
  const zr::StartUpProblem problem = zr::StoreOpenFailedProblem(error, file);
  if (!problem.offersNewGame) {
    screens.Stop(problem);
    return nullptr;
  }
  if (screens.Ask(problem) != zr::StartUpChoice::NewGame) return nullptr;
  if (error.problem == zr::StoreOpenProblem::Damaged) {
    const std::string suffix = ".damaged-" + zr::FileNameStamp(now);
    std::string failure;
    if (!zr::SqliteDocumentStore::MoveFileAside(file.string(), suffix, &failure)) {
      screens.Stop({"YOUR GAME FILE COULD NOT BE MOVED ASIDE!",
                    "To start a new game the damaged file has to make room, and it could not be renamed (" + failure +
                        "). Move it away yourself, then start the game again.",
                    "File: " + file.string(), false});
      return nullptr;
    }
  }
  screens.Status("Opening your game file...");
  store = OpenStore(queue, file, true, error);
  if (!store) screens.Stop(zr::StoreOpenFailedProblem(error, file));
  return store;
}

// The shared store on the server named by --server: its offline copy and
// queue in the data folder, the device secret in a file of its own there.
std::unique_ptr<zr::DocumentStore> OpenRemoteStore(StartUpScreens& screens, zr::MainThreadQueue& queue,
                                                   const zr::AppSettings& settings,
                                                   const std::filesystem::path& dataFolder,
                                                   std::unique_ptr<zr::RemoteAccounts>& accounts) {
  zr::RemoteStoreOptions options;
  options.server = *zr::ServerAddress::Parse(settings.serverUrl);
  options.cachePath = (dataFolder / "remote-cache.db").string();
  zr::StoreOpenError error;
  auto store = zr::RemoteDocumentStore::Open(queue, options, &error);
  if (!store) {
    screens.Stop(zr::StoreOpenFailedProblem(error, options.cachePath));
    return nullptr;
  }
  for (auto& [collection, rule] : zr::GameConflictRules()) store->SetConflictRule(collection, std::move(rule));
  accounts = std::make_unique<zr::RemoteAccounts>(queue, *store, zr::DeviceSecretFile(dataFolder / "device-secret"));
  accounts->UseStoredSecret();
  return store;
}

std::unique_ptr<zr::SdlPlatform> OpenWindow(const zr::AppSettings& settings) {
  zr::SdlPlatformOptions windowOptions;
  windowOptions.windowWidth = settings.windowWidth;
  windowOptions.windowHeight = settings.windowHeight;
  windowOptions.assetsFolder = settings.assetsFolder;
  windowOptions.reportFirstFrame = settings.quitAfterFirstFrame;
  auto window = zr::SdlPlatform::Open(windowOptions);
  if (!window) {
    std::cerr << "Could not open the game's window (is there a display?). Try --terminal.\n";
    return nullptr;
  }
  if (!window->HasFont()) {
    // Nothing could be read in the window, not even an error screen.
    std::cerr << "No font could be loaded, so the game cannot show any text. Install fonts-dejavu-core "
                 "(or fonts-inter) and start the game again.\n";
    return nullptr;
  }
  return window;
}

// Runs the window until it is closed (or to its first frame, for the start-up
// checks), then destroys the scenes, so the services stop listening to the
// store before it closes.
void RunScenes(const zr::AppSettings& settings, zr::SdlPlatform& window, zr::Engine& engine) {
  window.RequestRepaint();
  if (settings.quitAfterFirstFrame) {
    while (window.FramesDrawn() == 0 && window.RunFrame(engine)) {
    }
  } else {
    window.Run(engine);
  }
  engine.DestroyAllObjects();
}

int RunGame(const zr::AppSettings& settings, zr::SdlPlatform& window, const std::filesystem::path& dataFolder,
            WordFiles wordFiles) {
  StartUpScreens screens(window);
  zr::SystemClock clock;
  zr::SystemRandom random;
  zr::FilePreferences preferences(dataFolder);
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);
  const bool playedBefore = !zr::ReadPref(preferences, zr::PrefKeys::AccountId).empty();
  // Destroyed after the store, whose worker may still finish its requests.
  std::unique_ptr<zr::RemoteAccounts> remoteAccounts;
  std::optional<zr::ServerProviderAccounts> serverProviderAccounts;
  std::unique_ptr<zr::DocumentStore> store;
  if (settings.serverUrl.empty()) {
    const std::filesystem::path storeFile =
        settings.storeFile.empty() ? dataFolder / "documents.db" : settings.storeFile;
    store = OpenStoreAsked(screens, engine.MainThread(), storeFile, playedBefore, clock.UtcNow());
  } else {
    store = OpenRemoteStore(screens, engine.MainThread(), settings, dataFolder, remoteAccounts);
  }
  if (!store) return 1;
  zr::FolderShareSheet shareSheet(dataFolder);
  zr::HouseAdverts adverts(engine);
  zr::SystemdUserNotifications notifications;
  // The desktop offers none of the phone platforms' sign-in services.
  zr::UnavailableIdentityProvider facebook(zr::IdentityProviderKind::Facebook, "Facebook", engine.MainThread());
  zr::UnavailableIdentityProvider apple(zr::IdentityProviderKind::Apple, "Sign in with Apple", engine.MainThread());
  zr::UnavailableIdentityProvider googlePlay(zr::IdentityProviderKind::PlayGames, "Google Play Games",
                                             engine.MainThread());

  zr::GamePlatform platform{*store,
                            preferences,
                            clock,
                            random,
                            window.Audio(),
                            window.Clipboard(),
                            shareSheet,
                            window.ScreenCapture(),
                            window.WebLinks(),
                            adverts,
                            notifications,
                            facebook,
                            apple,
                            googlePlay,
                            zr::LoadGameSettings(settings.assetsFolder / "settings.json"),
                            zr::LoadAudioAssets(window.Audio(), settings.assetsFolder / "sounds"),
                            zr::TemporaryCacheFolder().value_or(std::filesystem::path()),
                            std::move(wordFiles.answers),
                            std::move(wordFiles.accepted),
                            zr::EnvironmentDigitGrouping()};
  zr::GameServices services = zr::CreateGameServices(engine, platform);
  services.accounts->accountIssuer = remoteAccounts.get();
  // Over the server, provider logins and links go by the token it verifies.
  if (remoteAccounts) services.accounts->UseProviderAccounts(serverProviderAccounts.emplace(*remoteAccounts));
  zr::RegisterThemeLooks(window.Sprites(), zr::ThemeUtility::Instance->allThemes());
  const zr::Board board = settings.gridBoard ? zr::Board::Grid : zr::Board::Tiles;
  zr::RegisterGameScenes(engine, platform, board);
  zr::LoginPageController& loginPage = zr::OpenFrontDoor(engine, platform);
  if (settings.roundRequested) {
    const zr::RoundRequest request{settings.roundType, settings.difficulty, board};
    loginPage.moveOn = [request] { zr::StartRound(request); };
  }

  RunScenes(settings, window, engine);
  return 0;
}

// The operator's statistics page: only the store file, which it reads and
// never makes, beside a game that may be running on it.
int RunStatistics(const zr::AppSettings& settings, zr::SdlPlatform& window, const std::filesystem::path& dataFolder) {
  StartUpScreens screens(window);
  zr::SystemClock clock;
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);
  const std::filesystem::path storeFile = settings.storeFile.empty() ? dataFolder / "documents.db" : settings.storeFile;
  zr::StoreOpenError error;
  auto store = OpenStore(engine.MainThread(), storeFile, false, error);
  if (!store) return screens.Stop(zr::StatisticsFileProblem(error, storeFile));
  engine.CreateObject("Services").AddComponent<zr::CloudStoreUtility>(*store);
  zr::BuildStatisticsScene(engine, clock);
  RunScenes(settings, window, engine);
  return 0;
}

int RunWindow(const zr::AppSettings& settings) {
  auto window = OpenWindow(settings);
  if (!window) return 1;
  StartUpScreens screens(*window);
  auto dataFolder = DataFolderFor(settings);
  if (!dataFolder) return screens.Stop(zr::DataFolderProblem(settings.dataFolder));
  if (settings.statistics) return RunStatistics(settings, *window, *dataFolder);
  // Held until the program ends.
  zr::DataFolderLockAttempt lock = zr::DataFolderLock::Acquire(*dataFolder);
  if (lock.heldElsewhere) return screens.Stop(zr::AlreadyRunningProblem(*dataFolder));
  if (!lock.lock) zr::Log("The data folder could not be locked (" + lock.error + "); going on without the lock.");
  auto wordFiles = ReadWordFiles(settings.assetsFolder);
  if (auto* problem = std::get_if<zr::StartUpProblem>(&wordFiles)) return screens.Stop(*problem);
  return RunGame(settings, *window, *dataFolder, std::move(std::get<WordFiles>(wordFiles)));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zr::ParsedSettings parsed = zr::ParseAppSettings(arguments, ZIRURIZE_ASSETS_DIR);
  if (!parsed.settings) {
    std::cerr << "zirurize: " << parsed.error << "\n" << zr::AppUsage();
    return 2;
  }
  const zr::AppSettings& settings = *parsed.settings;
  if (settings.showHelp) {
    std::cout << zr::AppUsage();
    return 0;
  }
  if (settings.terminal) return RunTerminal(settings);
  return RunWindow(settings);
}
