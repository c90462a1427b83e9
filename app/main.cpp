// The game's entry point: reads the command line, opens the device backends
// (window, sound, the document store file, the preferences file), wires them
// to the game's services and runs the frame loop until the window closes.

#include <iostream>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/game_services.h"
#include "app/terminal_round.h"
#include "app/theme_looks.h"
#include "platform/data_folder.h"
#include "platform/digit_grouping.h"
#include "platform/engine/engine.h"
#include "platform/file_preferences.h"
#include "platform/log.h"
#include "platform/sdl/folder_share_sheet.h"
#include "platform/sdl/house_adverts.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/unavailable_identity_provider.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/system_clock.h"
#include "platform/system_random.h"
#include "platform/systemd_user_notifications.h"
#include "menus/login_page_controller.h"
#include "menus/round_start.h"
#include "shell/audio_assets.h"
#include "common/game_settings.h"
#include "shop/theme_utility.h"
#include "words/current_round_utility.h"
#include "words/word_lists.h"
#include "words/word_utility.h"

namespace {

std::optional<std::filesystem::path> DataFolderFor(const zr::AppSettings& settings) {
  if (settings.dataFolder.empty()) return zr::DefaultUserDataFolder();
  std::error_code error;
  std::filesystem::create_directories(settings.dataFolder, error);
  if (error) return std::nullopt;
  return settings.dataFolder;
}

// Both word files, or nothing (with a message) when either is missing.
std::optional<std::pair<std::string, std::string>> ReadWordFiles(const std::filesystem::path& assets) {
  auto answers = zr::ReadWordFile(assets / "words" / "answers.txt");
  auto accepted = zr::ReadWordFile(assets / "words" / "accepted.txt");
  if (!answers || !accepted) {
    std::cerr << "The word files are missing from " << (assets / "words") << "\n";
    return std::nullopt;
  }
  return std::make_pair(std::move(*answers), std::move(*accepted));
}

// One round in the terminal, on the word rules alone.
int RunTerminal(const zr::AppSettings& settings) {
  zr::SystemClock clock;
  zr::SystemRandom random;
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);
  zr::GameObject& services = engine.CreateObject("Services");
  auto& words = services.AddComponent<zr::WordUtility>(clock, random);
  services.AddComponent<zr::CurrentRoundUtility>();
  auto wordFiles = ReadWordFiles(settings.assetsFolder);
  if (!wordFiles) return 1;
  words.usableWords = std::move(wordFiles->first);
  words.dictionaryWords = std::move(wordFiles->second);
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

std::unique_ptr<zr::SqliteDocumentStore> OpenStore(zr::MainThreadQueue& queue, const std::filesystem::path& file) {
  zr::SqliteStoreOptions options;
  options.path = file.string();
  options.schema = zr::GameStoreSchema();
  std::string error;
  auto store = zr::SqliteDocumentStore::Open(queue, options, &error);
  if (!store) std::cerr << "Could not open the game's records at " << file << ": " << error << "\n";
  return store;
}

int RunWindow(const zr::AppSettings& settings, const std::filesystem::path& dataFolder) {
  auto wordFiles = ReadWordFiles(settings.assetsFolder);
  if (!wordFiles) return 1;
  zr::SdlPlatformOptions windowOptions;
  windowOptions.windowWidth = settings.windowWidth;
  windowOptions.windowHeight = settings.windowHeight;
  windowOptions.assetsFolder = settings.assetsFolder;
  auto window = zr::SdlPlatform::Open(windowOptions);
  if (!window) {
    std::cerr << "Could not open the game's window (is there a display?). Try --terminal.\n";
    return 1;
  }

  zr::SystemClock clock;
  zr::SystemRandom random;
  zr::FilePreferences preferences(dataFolder);
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);
  auto store = OpenStore(engine.MainThread(), settings.storeFile.empty() ? dataFolder / "documents.db"
                                                                         : settings.storeFile);
  if (!store) return 1;
  zr::FolderShareSheet shareSheet(dataFolder);
  zr::HouseAdverts adverts(engine);
  zr::SystemdUserNotifications notifications;
  // The desktop offers none of the phone platforms' sign-in services.
  zr::UnavailableIdentityProvider facebook("Facebook", engine.MainThread());
  zr::UnavailableIdentityProvider apple("Sign in with Apple", engine.MainThread());
  zr::UnavailableIdentityProvider googlePlay("Google Play Games", engine.MainThread());

  zr::GamePlatform platform{*store,
                            preferences,
                            clock,
                            random,
                            window->Audio(),
                            window->Clipboard(),
                            shareSheet,
                            window->ScreenCapture(),
                            window->WebLinks(),
                            adverts,
                            notifications,
                            facebook,
                            apple,
                            googlePlay,
                            zr::LoadGameSettings(settings.assetsFolder / "settings.json"),
                            zr::LoadAudioAssets(window->Audio(), settings.assetsFolder / "sounds"),
                            zr::TemporaryCacheFolder().value_or(std::filesystem::path()),
                            std::move(wordFiles->first),
                            std::move(wordFiles->second),
                            zr::EnvironmentDigitGrouping()};
  zr::CreateGameServices(engine, platform);
  zr::RegisterThemeLooks(window->Sprites(), zr::ThemeUtility::Instance->allThemes());
  const zr::Board board = settings.gridBoard ? zr::Board::Grid : zr::Board::Tiles;
  zr::RegisterGameScenes(engine, platform, board);
  zr::LoginPageController& loginPage = zr::OpenFrontDoor(engine, platform);
  if (settings.roundRequested) {
    const zr::RoundRequest request{settings.roundType, settings.difficulty, board};
    loginPage.moveOn = [request] { zr::StartRound(request); };
  }

  if (settings.quitAfterFirstFrame) {
    while (window->FramesDrawn() == 0 && window->RunFrame(engine)) {
    }
  } else {
    window->Run(engine);
  }
  // The services stop listening to the backends before those close.
  engine.DestroyAllObjects();
  return 0;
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
  auto dataFolder = DataFolderFor(settings);
  if (!dataFolder) {
    std::cerr << "No folder to keep the game's data in; pass one with --data.\n";
    return 1;
  }
  return RunWindow(settings, *dataFolder);
}
