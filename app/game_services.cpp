/*
 * Puts the game's services together on one "Services" object, registers the scenes and builds the
 * login page. CreateGameServices makes the components in a fixed order and collects their
 * addresses in a GameServices, which the three Add functions fill in turn and later steps read.
 * Settings and devices come from GamePlatform and are passed in, so the choice of device is made
 * by the caller.
 */
#include "app/game_services.h"

#include "accounts/account_utility.h"
#include "accounts/apple_sign_in_utiliity.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/facebook_utility.h"
#include "accounts/friends_list_utility.h"
#include "accounts/google_play_sign_in_utility.h"
#include "accounts/pending_writes_utility.h"
#include "board_drag/test_game_scene.h"
#include "board_grid/game_scene.h"
#include "common/generic_utility.h"
#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "leaderboards/record_bests.h"
#include "menus/login_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/settings_menu_controller.h"
#include "platform/engine/engine.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "shell/android_notifications_utility.h"
#include "shell/apple_notifications_utility.h"
#include "shell/audio_utility.h"
#include "shell/loading_screen_controller.h"
#include "shell/particle_utility.h"
#include "shell/save_failure_notice.h"
#include "shop/advert_service_starts.h"
#include "shop/coin_ad_utility.h"
#include "shop/interstitial_ad_utility.h"
#include "shop/multiplier_ad_utility.h"
#include "shop/theme_utility.h"
#include "words/current_round_utility.h"
#include "words/word_utility.h"

namespace zr {

namespace {

// Sets `services.generic`, which AddShellServices dereferences, so this must run before it.
void AddPlayerServices(GameObject& object, GamePlatform& platform, GameServices& services) {
  GenericDevices devices{platform.random,       platform.preferences,   platform.clock,  platform.clipboard,
                         platform.shareSheet,   platform.screenCapture, platform.adverts};
  services.generic =
      &object.AddComponent<GenericUtility>(devices, platform.settings.advertSdkKey, platform.cacheFolder);
  services.generic->numberGrouping = platform.numberGrouping;
  services.accounts = &object.AddComponent<AccountUtility>(platform.preferences, platform.clock);
  services.themes = &object.AddComponent<ThemeUtility>();
  // Joins two services made above: accounts get the theme prices as a look-up, so the theme
  // service has to exist by now.
  services.accounts->themeCoinCost = services.themes->CoinCostLookup();
  services.friends = &object.AddComponent<FriendsListUtility>();
  services.facebook = &object.AddComponent<FacebookUtility>(platform.facebook);
  services.apple = &object.AddComponent<AppleSignInUtiliity>(platform.apple);
  services.googlePlay = &object.AddComponent<GooglePlaySignInUtility>(platform.googlePlay);
  services.dailies = &object.AddComponent<DailiesUtility>(platform.preferences, platform.clock);
  services.challenges = &object.AddComponent<ChallengesUtility>(platform.preferences);
  services.dailyLeaderboard = &object.AddComponent<DailyLeaderboardUtility>();
  services.challengeLeaderboard = &object.AddComponent<ChallengeLeaderboardUtility>();
  // Dereferences both record services, so it must stay below their creation.
  SendRecordBestsToLeaderboards(*services.dailies, *services.challenges);
}

void AddRoundServices(GameObject& object, GamePlatform& platform, GameServices& services) {
  services.words = &object.AddComponent<WordUtility>(platform.clock, platform.random);
  // Both word sources must be in place before the first frame, when the services start and the
  // word lists load.
  services.words->usableWords = platform.usableWords;
  services.words->dictionaryWords = platform.dictionaryWords;
  services.rounds = &object.AddComponent<CurrentRoundUtility>();
}

// Call after AddPlayerServices: the advert starts are stored in the GenericUtility made there.
void AddShellServices(GameObject& object, GamePlatform& platform, GameServices& services) {
  services.audio =
      &object.AddComponent<AudioUtility>(platform.audio, platform.preferences, platform.random, platform.audioAssets);
  services.particles = &object.AddComponent<ParticleUtility>();
  const auto& settings = platform.settings;
  services.interstitial = &object.AddComponent<InterstitialAdUtility>(platform.adverts, platform.preferences,
                                                                      settings.interstitialAdUnitId);
  services.multiplier = &object.AddComponent<MultiplierAdUtility>(platform.adverts, settings.multiplierAdUnitId);
  services.coinAds = &object.AddComponent<CoinAdUtility>(platform.adverts, platform.preferences, platform.clock,
                                                         settings.coinAdUnitId);
  // GenericUtility is made before the three advert services, so it cannot be given them when
  // constructed. They are handed over here, once all three exist and still before the first frame,
  // when it starts them.
  services.generic->advertServiceStarts = AdvertServiceStarts(*services.interstitial, *services.multiplier, *services.coinAds);
  // Both notification services are added without a test of the platform; only this one is given
  // the notification device and the clock.
  services.androidNotifications =
      &object.AddComponent<AndroidNotificationsUtility>(platform.notifications, platform.clock);
  services.appleNotifications = &object.AddComponent<AppleNotificationsUtility>();
}

}  // namespace

GameServices CreateGameServices(Engine& engine, GamePlatform& platform) {
  GameServices services;
  GameObject& object = engine.CreateObject("Services");
  // Keeps the object through scene loads. The pointers collected in `services` lead to its
  // components and would dangle if it were destroyed.
  engine.DontDestroyOnLoad(object);
  services.object = &object;
  // Starts run in this order at the first frame: the store handle is taken,
  // the word lists load, GenericUtility starts the advert services, music
  // starts, the reminder is rescheduled; the login page, built after, starts last.
  // Every service writes through the notice, so a refused write of the
  // player's documents is shown.
  services.saveFailures = &object.AddComponent<SaveFailureNotice>(platform.store);
  // The notice has to be made first, because this service and the next take their store from it.
  // Given `platform.store` directly, they would write past the notice and a refused write would
  // not be shown.
  services.cloud = &object.AddComponent<CloudStoreUtility>(services.saveFailures->Store());
  services.pendingWrites = &object.AddComponent<PendingWritesUtility>(services.saveFailures->Store());
  // The order of these three calls is also the order of the starts. Round services go first so the
  // word lists load before the adverts start; shell services go last because they need the
  // GenericUtility from the player services.
  AddRoundServices(object, platform, services);
  AddPlayerServices(object, platform, services);
  AddShellServices(object, platform, services);
  services.loading = &CreateLoadingScreen(engine);
  return services;
}

void RegisterGameScenes(Engine& engine, GamePlatform& platform, Board board) {
  // `board` is passed to the main menu alone. The scenes for both boards are registered below
  // whatever its value, so either can be opened.
  RegisterMainMenuScene(engine.Scenes(), {platform.preferences, platform.clock, board, &platform.webLinks,
                                          platform.settings.privacyPolicyLink, platform.settings.termsLink,
                                          platform.settings.gameWebLink});
  // Captured by copy in the hook below, which can run after this function has returned; a captured
  // reference to this local would then dangle.
  const SettingsMenuDevices settings{platform.preferences, platform.webLinks, platform.settings.privacyPolicyLink,
                                     platform.settings.termsLink};
  RegisterTestGameScene(engine.Scenes(), platform.preferences, platform.random,
                        [settings](GameObject& root) { AddInGameSettings(root, settings); });
  RegisterGameScene(engine.Scenes(), platform.preferences, platform.random);
}

// Call after CreateGameServices: starts follow the order of creation, and the login page has to
// start behind the services.
LoginPageController& OpenFrontDoor(Engine& engine, GamePlatform& platform) {
  return BuildLoginScene(engine, platform.preferences);
}

}  // namespace zr
