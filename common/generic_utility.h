#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/adverts.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/digit_grouping.h"
#include "platform/engine/component.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/screen_capture.h"
#include "platform/share_sheet.h"
#include "common/correctness.h"

namespace zr {

// The shared screenshot: 1080 x 1725 pixels centred on a screen of the given
// size (x from the left edge, y from the bottom edge). On a smaller screen the
// rectangle reaches past the edges; the capture shows black there.
inline constexpr int kShareCaptureWidth = 1080;
inline constexpr int kShareCaptureHeight = 1725;
PixelRect ShareCaptureRect(int screenWidth, int screenHeight);

// The outside services GenericUtility reaches; each must outlive it.
struct GenericDevices {
  Random& random;
  Preferences& preferences;
  Clock& clock;
  Clipboard& clipboard;
  ShareSheet& shareSheet;
  ScreenCapture& screenCapture;
  AdvertMediation& adverts;
};

// Small shared helpers of the game, as one service: account codes, the
// clipboard and the rows of result squares, sharing, the advert start-up and
// the time of the last advert. `Instance` is set in Awake and cleared in
// OnDestroy (if it is still this one).
class GenericUtility : public Component, public AdvertListener {
 public:
  static inline GenericUtility* Instance = nullptr;

  // `cacheFolder` is where a shared screenshot is written; empty when the
  // device has none (a screenshot share then shares the text alone).
  GenericUtility(GenericDevices devices, std::string advertSdkKey, std::filesystem::path cacheFolder)
      : _devices(devices), _advertSdkKey(std::move(advertSdkKey)), _cacheFolder(std::move(cacheFolder)) {}

  // The 36 symbols of an account ID, "0" ... "9" then "A" ... "Z"; filled in Awake.
  std::vector<std::string> charStringList;

  // How counts and coin amounts group their digits on screen: the device
  // locale's, which the program reads once at start; "," in threes until set.
  DigitGrouping numberGrouping;

  void Awake() override;
  // Run by Start after the mediation service has started, in order; the
  // program wires the interstitial, multiplier and coin advert services here.
  std::vector<std::function<void()>> advertServiceStarts;

  // Starts the advert mediation service (SDK key, initialisation), then,
  // without waiting for it, runs advertServiceStarts in order.
  void Start() override;
  void OnDestroy() override;

  // A fresh 5-character account ID: each character drawn independently and
  // uniformly from charStringList.
  std::string GetRandom5Code();

  // 0 for not-a-number, the value otherwise (statistics divide by counts that
  // may be zero).
  static float ConvertFloatNaNToZero(float val);

  void CopyToClipboard(const std::string& text);

  // One square per scored tile, in order, with one space after each tile but
  // the last; a None tile adds no square but still takes its space. Both
  // boards pass their tiles' Correctness.
  static std::string GetRowEmojiString(const std::vector<Correctness>& row);

  // True when at least `minutes` minutes of real time have passed since
  // "LAST_AD_WATCHED", or when no readable time is stored there.
  bool HasItBeenXMinutes(int minutes) const;
  // Stores the current local date and time under "LAST_AD_WATCHED".
  void SetAdWatchTime();

  // Opens the share sheet with `resultText`.
  void ShareResultText(const std::string& resultText);
  // Captures the centred 1080 x 1725 screenshot to "shared_img.png" in the
  // cache folder and shares it with the subject "ZIRURIZE!" and `resultText`.
  // Call at the end of a frame. When the file cannot be written the text is
  // shared alone, so the player still gets the result.
  void ShareScreenshot(const std::string& resultText);

  // Where ShareScreenshot writes its file; empty without a cache folder.
  std::filesystem::path SharedImagePath() const;

 private:
  GenericDevices _devices;
  std::string _advertSdkKey;
  std::filesystem::path _cacheFolder;
  bool _listening = false;
};

// The grouping screens show counts with (FormatN0, ParseN0): GenericUtility's,
// or the default while there is none.
const DigitGrouping& ScreenDigitGrouping();

}  // namespace zr
