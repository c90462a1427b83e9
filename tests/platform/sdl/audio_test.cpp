// Sound on SDL_mixer with the silent driver: clips, sources, delayed starts,
// and the game's generated sound files. Real time passes here (a sound plays
// in real time), kept to a few tenths of a second.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/log.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kSounds = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets" / "sounds";

class AudioTest : public SdlTest {
 protected:
  SdlAudioOutput& Audio() { return platform->Audio(); }
};

TEST(SilentAudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
  LogCapture log;
  {
    SdlAudioOutput output;
    EXPECT_TRUE(output.IsSilent());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("silent"));
    // Clips and sources keep working, so songs still end and move on.
    auto clip = output.LoadClip(kSounds / "effects" / "ui_click.ogg");
    ASSERT_NE(clip, nullptr);
    auto source = output.CreateSource();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(source->IsPlaying());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(AudioTest, EveryEffectTheGamePlaysHasADecodableClip) {
  const char* keys[] = {"ui_click", "key_click", "win_round", "lose_round", "coin_explosion",
                        "purchase_sound", "add_coins", "remove_coins"};
  std::vector<std::shared_ptr<const SoundClip>> clips;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds / "effects")) {
    auto clip = Audio().LoadClip(entry.path());
    ASSERT_NE(clip, nullptr) << entry.path();
    EXPECT_GT(clip->Length(), 0.02f) << clip->Name();
    EXPECT_LT(clip->Length(), 2.0f) << clip->Name() << ": effects are short";
    clips.push_back(clip);
  }
  for (const char* key : keys) {
    int matching = 0;
    for (const auto& clip : clips) matching += clip->Name().find(key) != std::string::npos ? 1 : 0;
    EXPECT_GE(matching, 1) << key;
  }
}

TEST_F(AudioTest, TheMusicPlaylistHoldsThreeTracksOfHalfAMinuteOrSo) {
  int tracks = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds / "music")) {
    auto clip = Audio().LoadClip(entry.path());
    ASSERT_NE(clip, nullptr) << entry.path();
    EXPECT_GE(clip->Length(), 30.0f) << clip->Name();
    EXPECT_LE(clip->Length(), 60.0f) << clip->Name();
    EXPECT_LT(std::filesystem::file_size(entry.path()), 400'000u) << clip->Name() << " stays small";
    ++tracks;
  }
  EXPECT_EQ(tracks, 3);
}

TEST_F(AudioTest, AMissingOrBrokenFileGivesNoClipAndALogLine) {
  LogCapture log;
  EXPECT_EQ(Audio().LoadClip(kSounds / "effects" / "no_such_sound.ogg"), nullptr);
  EXPECT_EQ(Audio().LoadClip(std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets" / "words" / "answers.txt"), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AudioTest, ASourcePlaysItsClipToTheEnd) {
  auto clip = Audio().LoadClip(kSounds / "effects" / "ui_click.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "ui_click");
  EXPECT_NEAR(clip->Length(), 0.05, 0.01);
  auto source = Audio().CreateSource();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing plays";
  source->SetClip(clip);
  source->SetVolume(1.7f);
  EXPECT_EQ(source->Volume(), 1.0f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  std::this_thread::sleep_for(20ms);
  EXPECT_GT(source->Time(), 0.0f);
  EXPECT_LE(source->Time(), clip->Length());
  std::this_thread::sleep_for(250ms);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioTest, ADelayedStartWaitsForTheFrameLoopAfterItsTime) {
  auto clip = Audio().LoadClip(kSounds / "effects" / "win_round.ogg");
  ASSERT_NE(clip, nullptr);
  auto source = Audio().CreateSource();
  source->SetClip(clip);
  source->PlayDelayed(0.1f);
  EXPECT_TRUE(source->IsPlaying()) << "a pending start counts as playing";
  EXPECT_EQ(source->Time(), 0.0f);
  auto wait = Audio().MicrosUntilNextStart();
  ASSERT_TRUE(wait.has_value());
  EXPECT_GT(*wait, 0);
  EXPECT_LE(*wait, 100'000);
  Audio().Pump();
  EXPECT_EQ(source->Time(), 0.0f) << "not yet due";
  std::this_thread::sleep_for(120ms);
  Audio().Pump();
  EXPECT_EQ(Audio().MicrosUntilNextStart(), std::nullopt);
  std::this_thread::sleep_for(20ms);
  EXPECT_GT(source->Time(), 0.0f);
  // A new clip stops it.
  source->SetClip(clip);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ALaterPlayReplacesAPendingStart) {
  auto clip = Audio().LoadClip(kSounds / "effects" / "ui_click.ogg");
  auto source = Audio().CreateSource();
  source->SetClip(clip);
  source->PlayDelayed(5);
  source->Play();
  EXPECT_EQ(Audio().MicrosUntilNextStart(), std::nullopt);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, ManySourcesPlayAtOnce) {
  auto clip = Audio().LoadClip(kSounds / "effects" / "coin_explosion.ogg");
  std::vector<std::unique_ptr<SoundSource>> sources;
  for (int i = 0; i < 40; ++i) sources.push_back(Audio().CreateSource());
  for (auto& source : sources) {
    source->SetClip(clip);
    source->Play();
  }
  for (auto& source : sources) EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace zr::testing
