// The game's entry point: reads the command line, wires the device backends to
// the game's services, and plays a round in the terminal until the desktop
// window exists.

#include <iostream>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/terminal_round.h"
#include "platform/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/file_preferences.h"
#include "platform/log.h"
#include "platform/system_clock.h"
#include "platform/system_random.h"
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

// Loads both word files into the service; false (with a message) when either is missing.
bool GiveWordFiles(zr::WordUtility& words, const std::filesystem::path& assets) {
  auto answers = zr::ReadWordFile(assets / "words" / "answers.txt");
  auto accepted = zr::ReadWordFile(assets / "words" / "accepted.txt");
  if (!answers || !accepted) {
    std::cerr << "The word files are missing from " << (assets / "words") << "\n";
    return false;
  }
  words.usableWords = std::move(*answers);
  words.dictionaryWords = std::move(*accepted);
  return true;
}

void PrepareRound(const zr::AppSettings& settings) {
  if (settings.roundType == zr::RoundType::Daily) {
    zr::CurrentRoundUtility::Instance->StartDailyRound(settings.difficulty);
  } else {
    zr::CurrentRoundUtility::Instance->StartChallengeRound(settings.difficulty);
  }
}

int Run(const zr::AppSettings& settings) {
  auto dataFolder = DataFolderFor(settings);
  if (!dataFolder) {
    std::cerr << "No folder to keep the game's data in; pass one with --data.\n";
    return 1;
  }
  zr::SystemClock clock;
  zr::SystemRandom random;
  zr::FilePreferences preferences(*dataFolder);
  zr::RealFrameClock frameClock;
  zr::Engine engine(frameClock);

  zr::GameObject& services = engine.CreateObject("Services");
  engine.DontDestroyOnLoad(services);
  auto& words = services.AddComponent<zr::WordUtility>(clock, random);
  services.AddComponent<zr::CurrentRoundUtility>();
  if (!GiveWordFiles(words, settings.assetsFolder)) return 1;
  engine.Step();  // the services' first run loads the word lists

  PrepareRound(settings);
  auto round = zr::CurrentRoundUtility::Instance->GetCurrentRoundInfo();
  std::cout << "Zirurize (terminal mode: the desktop window is not built yet)\n";
  if (settings.roundType == zr::RoundType::Daily) {
    std::cout << "Daily word #" << words.GetDaysSince() << "\n";
  }
  zr::TerminalRound terminal(*round, words, random, std::cin, std::cout);
  terminal.Play();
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
  if (parsed.settings->showHelp) {
    std::cout << zr::AppUsage();
    return 0;
  }
  return Run(*parsed.settings);
}
