// Sound on SDL_mixer with the silent driver: clips, streams, clips decoded
// later, sources, delayed starts, the game's generated sound files, and the
// music service's fades on streamed songs. Real time passes here (a sound
// plays in real time), kept to a few tenths of a second.

#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/log.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/seeded_random.h"
#include "shell/audio_assets.h"
#include "shell/audio_utility.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// Plays the game's real sound files through SDL_mixer and checks what clips and sources report
// while real time passes. Effects are decoded whole, at once or later, while songs are opened as
// streams, and a source plays either kind once it has been given the clip. Sources playing songs
// share the mixer's single music stream, so the latest to start takes it over. Delayed starts and
// clips left for later move on only when Pump or DecodeWaiting is called, or when a clip is played
// early.
const std::filesystem::path kSounds = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets" / "sounds";

class AudioTest : public SdlTest {
 protected:
  SdlAudioOutput& Audio() { return platform->Audio(); }
};

// This test stands outside the fixture because it needs an output of its own, opened while the
// driver name is a bad one.
TEST(SilentAudioTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
  LogCapture log;
  {
    // The log capture already exists at this point, so the line written while the output opens is
    // caught. The block closes the output before the driver name is set back.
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
    // The click lasts about 0.05 seconds, so 200 ms is ample for it to end, even with no device to
    // play it.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(source->IsPlaying());
  }
  // The environment belongs to the whole process, so the dummy driver is put back for the tests
  // that run after this one.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Checks both directions: every file in the folder must decode to a length between 0.02 and 2
// seconds, and every key must be found in some clip's name. The key may be just a part of the
// name, so several files may serve one key.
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

// The count is exact, so adding a song to the folder means changing this test. Any other file left
// there would fail to open and stop it.
TEST_F(AudioTest, TheMusicPlaylistHoldsThreeTracksOfHalfAMinuteOrSo) {
  int tracks = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds / "music")) {
    auto clip = Audio().OpenStream(entry.path());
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
  // This file exists but holds no sound, so it fails in decoding where the one above fails in
  // opening. Each failure adds one log line.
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
  // Volumes above 1 are cut to 1.
  source->SetVolume(1.7f);
  EXPECT_EQ(source->Volume(), 1.0f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  // 20 ms falls inside the 50 ms click, so the position has moved but not reached the end. The
  // longer sleep below goes well past it, after which the position reads 0 again.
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
  // The wait is in microseconds and counts down from the call, so it can be at most the 100,000 of
  // the 0.1 second delay.
  auto wait = Audio().MicrosUntilNextStart();
  ASSERT_TRUE(wait.has_value());
  EXPECT_GT(*wait, 0);
  EXPECT_LE(*wait, 100'000);
  // The start happens inside Pump and only once its time has come. This early call must leave it
  // pending; the one after 120 ms carries it out, and then no start is left to wait for.
  Audio().Pump();
  EXPECT_EQ(source->Time(), 0.0f) << "not yet due";
  std::this_thread::sleep_for(120ms);
  Audio().Pump();
  EXPECT_EQ(Audio().MicrosUntilNextStart(), std::nullopt);
  std::this_thread::sleep_for(20ms);
  EXPECT_GT(source->Time(), 0.0f);
  // A new clip stops it.
  source->SetClip(clip);
  // It was given the same clip again, and even that stops the playing.
  EXPECT_FALSE(source->IsPlaying());
}

// If the pending start survived, the click would sound a second time five seconds later.
TEST_F(AudioTest, ALaterPlayReplacesAPendingStart) {
  auto clip = Audio().LoadClip(kSounds / "effects" / "ui_click.ogg");
  auto source = Audio().CreateSource();
  source->SetClip(clip);
  source->PlayDelayed(5);
  source->Play();
  EXPECT_EQ(Audio().MicrosUntilNextStart(), std::nullopt);
  EXPECT_TRUE(source->IsPlaying());
}

// The mixer's music volume, 0 ... 1.
float StreamVolume() { return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME; }

// The mixer keeps its volume in whole steps of 1/128, about 0.008, so 0.6 may read back as 76/128
// = 0.594. The tolerance of 0.01 leaves room for that one step.
TEST_F(AudioTest, AStreamPlaysOnTheMusicStreamAtItsSourcesVolumeUntilAnotherTakesIt) {
  auto first = Audio().OpenStream(kSounds / "music" / "morning_tiles.ogg");
  auto second = Audio().OpenStream(kSounds / "music" / "quiet_letters.ogg");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Name(), "morning_tiles");
  auto music = Audio().CreateSource();
  music->SetVolume(0.25f);
  music->SetClip(first);
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NE(Mix_PlayingMusic(), 0);
  EXPECT_NEAR(StreamVolume(), 0.25f, 0.01f);
  // A fade sets the volume every frame; the stream follows at once.
  music->SetVolume(0.6f);
  EXPECT_NEAR(StreamVolume(), 0.6f, 0.01f);
  std::this_thread::sleep_for(50ms);
  EXPECT_GT(music->Time(), 0.0f);

  // An effect source's volume leaves the stream alone.
  auto effect = Audio().CreateSource();
  effect->SetVolume(0.1f);
  EXPECT_NEAR(StreamVolume(), 0.6f, 0.01f);

  auto other = Audio().CreateSource();
  other->SetVolume(0.9f);
  other->SetClip(second);
  other->Play();
  EXPECT_TRUE(other->IsPlaying());
  // Losing the stream ends the first source's playing and puts its position back to 0. It can
  // still take a new volume, but that no longer reaches the mixer.
  EXPECT_FALSE(music->IsPlaying()) << "one stream at a time";
  EXPECT_EQ(music->Time(), 0.0f);
  EXPECT_NEAR(StreamVolume(), 0.9f, 0.01f);
  music->SetVolume(0.2f);
  EXPECT_NEAR(StreamVolume(), 0.9f, 0.01f) << "no longer its stream";

  other->SetClip(first);
  EXPECT_FALSE(other->IsPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "a new clip stops the stream";
}

TEST_F(AudioTest, AMissingOrUnreadableStreamGivesNoClipAndALogLine) {
  LogCapture log;
  EXPECT_EQ(Audio().OpenStream(kSounds / "music" / "no_such_song.ogg"), nullptr);
  EXPECT_EQ(Audio().OpenStream(std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets" / "words" / "answers.txt"), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A missing file gives null at once, while an undecodable one gives a clip that looks usable until
// decoding is tried. Callers can therefore hold a clip that turns out to have length 0 and plays
// nothing.
TEST_F(AudioTest, ClipsLeftForLaterAreDecodedAfterStartUpOrWhenFirstNeeded) {
  LogCapture log;
  EXPECT_EQ(Audio().LoadClipLater(kSounds / "effects" / "no_such_sound.ogg"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u) << "a missing file is known at once";
  auto early = Audio().LoadClipLater(kSounds / "effects" / "ui_click.ogg");
  auto waiting = Audio().LoadClipLater(kSounds / "effects" / "win_round.ogg");
  auto broken = Audio().LoadClipLater(std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets" / "words" / "answers.txt");
  ASSERT_NE(early, nullptr);
  ASSERT_NE(waiting, nullptr);
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(Audio().HasWaiting());

  // Played before its turn: decoded there and then.
  auto source = Audio().CreateSource();
  source->SetClip(early);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(early->Length(), 0.05, 0.01);

  // Works through what is still waiting; the click was already decoded by the early play above.
  Audio().DecodeWaiting();
  EXPECT_FALSE(Audio().HasWaiting());
  EXPECT_GT(waiting->Length(), 0.3f);
  EXPECT_EQ(broken->Length(), 0.0f);
  EXPECT_EQ(log.Lines().size(), 2u) << "the undecodable file, once decoding was tried";
  source->SetClip(broken);
  source->Play();
  EXPECT_FALSE(source->IsPlaying()) << "it plays nothing";
}

TEST_F(AudioTest, TheMusicServiceFadesStreamedSongsOutAndInFrameByFrame) {
  MemoryPreferences preferences;
  SeededRandom random;
  GameObject& object = engine.CreateObject("Audio");
  auto& audio = object.AddComponent<AudioUtility>(Audio(), preferences, random, LoadAudioAssets(Audio(), kSounds));
  ASSERT_EQ(audio.staticClips.size(), 3u);
  engine.Step();
  ASSERT_TRUE(audio.bgMusic1->IsPlaying());
  // The stream's full level is the service's ceiling times the player's own music setting.
  const float full = AudioUtility::maxBGVolume * audio.GetBGMusicVolume();
  EXPECT_NEAR(StreamVolume(), full, 0.01f);

  // A forced fade lowers the stream's volume frame by frame (in the mixer's
  // 128 steps), starts the next song quietly, and raises it back to full.
  audio.forceFade = true;
  float previous = StreamVolume();
  int frames = 0;
  // The cap of 200 frames turns a fade that never ends into a failed check instead of a hanging
  // test.
  for (; audio.forceFade && frames < 200; ++frames) {
    engine.Step();
    // The frame that ends the fade also changes the song, so its volume is not held to the falling
    // rule below.
    if (!audio.forceFade) break;
    EXPECT_NEAR(StreamVolume(), audio.bgMusic1->Volume(), 1.0f / MIX_MAX_VOLUME) << "frame " << frames;
    EXPECT_LE(StreamVolume(), previous) << "frame " << frames;
    previous = StreamVolume();
  }
  EXPECT_LT(previous, full / 2);
  ASSERT_FALSE(audio.forceFade) << "the fade never ended";
  EXPECT_TRUE(audio.isFaded);
  EXPECT_TRUE(audio.bgMusic1->IsPlaying()) << "the next song streams";
  EXPECT_NE(Mix_PlayingMusic(), 0);
  EXPECT_NEAR(StreamVolume(), audio.bgMusic1->Volume(), 0.01f);
  // The second half of the fade: isFaded stays set while the new song rises and clears once it is
  // back at full volume.
  for (frames = 0; audio.isFaded && frames < 200; ++frames) engine.Step();
  EXPECT_FALSE(audio.isFaded);
  EXPECT_NEAR(StreamVolume(), full, 0.01f);
  // The preferences and the random source are locals of this test, while the engine lives on in
  // the fixture. The component that was given them is therefore removed before they go.
  Destroy(object);
  engine.Step();
}

// SDL_mixer opens 8 channels by default, so 40 sources need more than that. They are checked only
// after the last has started, which would show a late start that took an earlier source's channel.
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
