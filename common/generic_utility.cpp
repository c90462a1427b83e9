/*
 * Provides shared helpers that work mostly through the device references passed at construction.
 * Awake must run before GetRandom5Code, because it fills the symbols, and before
 * ScreenDigitGrouping can find this instance. SetAdWatchTime and HasItBeenXMinutes are linked only
 * by a stored preference. Both share methods end at the share sheet, and ShareScreenshot falls
 * back to ShareResultText.
 */
#include "common/generic_utility.h"

#include <chrono>
#include <cmath>

#include "platform/local_date_time_json.h"
#include "platform/log.h"
#include "common/preference_keys.h"

namespace zr {

void GenericUtility::Awake() {
  Instance = this;
  // Clearing first keeps the list at 36 symbols if Awake runs again, instead of doubling it.
  charStringList.clear();
  for (char digit = '0'; digit <= '9'; ++digit) charStringList.emplace_back(1, digit);
  for (char letter = 'A'; letter <= 'Z'; ++letter) charStringList.emplace_back(1, letter);
}

void GenericUtility::Start() {
  // The initialised event needs no handling: the advert services start
  // loading at once and the mediation service queues their loads.
  _devices.adverts.AddListener(this);
  // Lets OnDestroy skip the removal when Start never ran.
  _listening = true;
  _devices.adverts.SetSdkKey(_advertSdkKey);
  _devices.adverts.Initialise();
  for (const auto& startService : advertServiceStarts) startService();
}

void GenericUtility::OnDestroy() {
  if (_listening) _devices.adverts.RemoveListener(this);
  _listening = false;
  // Another instance may have replaced this one in its own Awake, and that one must stay
  // reachable.
  if (Instance == this) Instance = nullptr;
}

std::string GenericUtility::GetRandom5Code() {
  std::string code;
  for (int i = 0; i < 5; ++i) {
    // Range's upper bound is exclusive: indices 0 to 35.
    code += charStringList[static_cast<std::size_t>(
        _devices.random.Range(0, static_cast<int>(charStringList.size())))];
  }
  return code;
}

float GenericUtility::ConvertFloatNaNToZero(float val) { return std::isnan(val) ? 0.0f : val; }

void GenericUtility::CopyToClipboard(const std::string& text) { _devices.clipboard.SetText(text); }

// Correct, None, Exists gives a green square, two spaces and a yellow square, so an unscored tile
// shows as a wider gap.
std::string GenericUtility::GetRowEmojiString(const std::vector<Correctness>& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) {
    switch (row[i]) {
      case Correctness::Correct: text += "\U0001F7E9"; break;
      case Correctness::Exists: text += "\U0001F7E8"; break;
      case Correctness::Incorrect: text += "\u2B1C"; break;
      case Correctness::None: break;
    }
    if (i + 1 < row.size()) text += ' ';
  }
  return text;
}

bool GenericUtility::HasItBeenXMinutes(int minutes) const {
  const std::string stored = ReadPref(_devices.preferences, PrefKeys::LastAdWatched);
  const auto watchedAt = LocalDateTimeFromJson(stored);
  if (!watchedAt) {
    if (!stored.empty()) Log("unreadable LAST_AD_WATCHED: " + stored);
    return true;
  }
  // Real elapsed time: the spacing is minutes of the player's life, whatever
  // the wall clock does meanwhile.
  const auto elapsed = std::chrono::duration<double, std::ratio<60>>(_devices.clock.UtcNow() - *watchedAt);
  // The fraction is kept: 4 minutes 59 seconds counts as about 4.98 and fails a 5 minute wait,
  // while exactly 5 passes. A stored time ahead of the clock gives a negative value.
  return elapsed.count() >= minutes;
}

void GenericUtility::SetAdWatchTime() {
  WritePref(_devices.preferences, PrefKeys::LastAdWatched,
            LocalDateTimeToJson(_devices.clock.UtcNow(), _devices.clock));
}

void GenericUtility::ShareResultText(const std::string& resultText) {
  _devices.shareSheet.Share(ShareRequest{resultText, "", std::nullopt});
}

std::filesystem::path GenericUtility::SharedImagePath() const {
  if (_cacheFolder.empty()) return {};
  return _cacheFolder / "shared_img.png";
}

// On a 720 x 1280 screen, x is (720 - 1080) / 2 = -180 and y is -222.5 rounded to -223.
PixelRect ShareCaptureRect(int screenWidth, int screenHeight) {
  PixelRect rect;
  rect.width = kShareCaptureWidth;
  rect.height = kShareCaptureHeight;
  // Half a pixel rounds away from zero, so an odd margin leans right and up.
  rect.x = static_cast<int>(std::lround((screenWidth - kShareCaptureWidth) * 0.5));
  rect.y = static_cast<int>(std::lround((screenHeight - kShareCaptureHeight) * 0.5));
  return rect;
}

void GenericUtility::ShareScreenshot(const std::string& resultText) {
  const std::filesystem::path file = SharedImagePath();
  const ScreenCapture& screen = _devices.screenCapture;
  const PixelRect rect = ShareCaptureRect(screen.ScreenWidth(), screen.ScreenHeight());
  // The empty path is tested first, so no capture is attempted without a cache folder.
  if (file.empty() || !_devices.screenCapture.CapturePng(rect, file)) {
    Log("no screenshot to share; sharing the result text alone");
    ShareResultText(resultText);
    return;
  }
  _devices.shareSheet.Share(ShareRequest{resultText, "ZIRURIZE!", file});
}

const DigitGrouping& ScreenDigitGrouping() {
  // Static because the function returns a reference, which must stay valid after the call. The
  // other result lives inside the GenericUtility, so do not keep it beyond that object's life.
  static const DigitGrouping plain;
  return GenericUtility::Instance != nullptr ? GenericUtility::Instance->numberGrouping : plain;
}

}  // namespace zr
