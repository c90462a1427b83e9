#pragma once

#include <filesystem>
#include <string>

#include "platform/adverts.h"
#include "platform/audio.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/digit_grouping.h"
#include "platform/identity_provider.h"
#include "platform/local_notifications.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/screen_capture.h"
#include "platform/share_sheet.h"
#include "platform/store/document_store.h"
#include "platform/web_links.h"
#include "shell/audio_assets.h"
#include "common/game_settings.h"
#include "menus/round_start.h"

namespace zr {

class AccountUtility;
class AndroidNotificationsUtility;
class AppleNotificationsUtility;
class AppleSignInUtiliity;
class AudioUtility;
class ChallengeLeaderboardUtility;
class ChallengesUtility;
class CloudStoreUtility;
class CoinAdUtility;
class CurrentRoundUtility;
class DailiesUtility;
class DailyLeaderboardUtility;
class Engine;
class FacebookUtility;
class FriendsListUtility;
class GameObject;
class GenericUtility;
class GooglePlaySignInUtility;
class InterstitialAdUtility;
class LoadingScreenController;
class LoginPageController;
class MultiplierAdUtility;
class PendingWritesUtility;
class ParticleUtility;
class SaveFailureNotice;
class ThemeUtility;
class WordUtility;

// The device: every outside service the game reaches, and what it reads at
// start-up. The desktop program fills it from its backends, a test from the
// doubles. Everything referenced must outlive the engine's objects.
struct GamePlatform {
  DocumentStore& store;
  Preferences& preferences;
  Clock& clock;
  Random& random;
  AudioOutput& audio;
  Clipboard& clipboard;
  ShareSheet& shareSheet;
  ScreenCapture& screenCapture;
  WebLinks& webLinks;
  AdvertMediation& adverts;
  LocalNotifications& notifications;
  // The three sign-in providers the register screen offers.
  IdentityProvider& facebook;
  IdentityProvider& apple;
  IdentityProvider& googlePlay;
  GameSettings settings;
  AudioAssets audioAssets;
  // Where a shared screenshot is written; empty: screenshots share text only.
  std::filesystem::path cacheFolder;
  // The texts of the two word files (answers, accepted guesses).
  std::string usableWords;
  std::string dictionaryWords;
  // How the device's locale groups digits, read once at start.
  DigitGrouping numberGrouping;
};

// The services, as created; each is also reachable through its Instance.
struct GameServices {
  GameObject* object = nullptr;
  SaveFailureNotice* saveFailures = nullptr;
  CloudStoreUtility* cloud = nullptr;
  PendingWritesUtility* pendingWrites = nullptr;
  GenericUtility* generic = nullptr;
  AccountUtility* accounts = nullptr;
  ThemeUtility* themes = nullptr;
  FriendsListUtility* friends = nullptr;
  FacebookUtility* facebook = nullptr;
  AppleSignInUtiliity* apple = nullptr;
  GooglePlaySignInUtility* googlePlay = nullptr;
  DailiesUtility* dailies = nullptr;
  ChallengesUtility* challenges = nullptr;
  DailyLeaderboardUtility* dailyLeaderboard = nullptr;
  ChallengeLeaderboardUtility* challengeLeaderboard = nullptr;
  WordUtility* words = nullptr;
  CurrentRoundUtility* rounds = nullptr;
  AudioUtility* audio = nullptr;
  ParticleUtility* particles = nullptr;
  InterstitialAdUtility* interstitial = nullptr;
  MultiplierAdUtility* multiplier = nullptr;
  CoinAdUtility* coinAds = nullptr;
  AndroidNotificationsUtility* androidNotifications = nullptr;
  AppleNotificationsUtility* appleNotifications = nullptr;
  LoadingScreenController* loading = nullptr;
};

// Creates every service on one object kept through scene loads (the loading
// cover on its own kept object), in an order where each Awake finds what it
// registers beside. Their Starts run at the next frame, in this order: the
// store handle is taken, the word lists load, the advert services
// initialise, music starts, the reminder is rescheduled.
GameServices CreateGameServices(Engine& engine, GamePlatform& platform);

// Registers the scenes this build has with the engine's scene manager: the
// main menu (whose rounds open on `board`) and both play scenes.
void RegisterGameScenes(Engine& engine, GamePlatform& platform, Board board = Board::Tiles);

// Builds the start-up scene, the login page, whose flow starts at the next
// frame (after the services' first run, which the services created before it
// get first). Call after CreateGameServices.
LoginPageController& OpenFrontDoor(Engine& engine, GamePlatform& platform);

}  // namespace zr
