#pragma once

#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_local_notifications.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/recording_web_links.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/scripted_identity_provider.h"

namespace zr {

// The doubles of a device's platform services that every test device and
// benchmark device has alike: they record what the game asked of them, and
// the adverts and sign-ins answer as a test scripts them.
struct DeviceDoubles {
  RecordingAudioOutput audio;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screenCapture;
  RecordingWebLinks webLinks;
  ScriptedAdvertMediation adverts;
  RecordingLocalNotifications notifications;
  ScriptedIdentityProvider facebook{IdentityProviderKind::Facebook, "Facebook"};
  ScriptedIdentityProvider apple{IdentityProviderKind::Apple, "Sign in with Apple"};
  ScriptedIdentityProvider googlePlay{IdentityProviderKind::PlayGames, "Google Play Games"};
};

}  // namespace zr
