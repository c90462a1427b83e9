/*
 * Runs the audio service on a recording output, in-memory preferences and scripted random draws,
 * so song choice, volumes and played clips can be compared exactly. The fixture puts the service
 * on an engine object and steps frames by hand; source 0 of the output carries the music and the
 * sources after it form the effect pool. A test queues the index a draw will return before the
 * step or call that draws it, then reads the outcome from the source's call log and volume. The
 * last two tests check how clips are gathered from the music and effects folders on disk.
 */
#include "shell/audio_utility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/scripted_random.h"
#include "shell/audio_assets.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using Call = RecordingSoundSource::Call;

// Turns names into clips that share one length in seconds. The 60 s default is long enough for a
// song to play on well before its last 5 s, where the fade-out begins.
std::vector<std::shared_ptr<const SoundClip>> Clips(std::vector<std::string> names, float length = 60) {
  std::vector<std::shared_ptr<const SoundClip>> clips;
  for (auto& name : names) clips.push_back(RecordingAudioOutput::MakeClip(std::move(name), length));
  return clips;
}

// The clip names a source was asked to play, immediate or delayed, in order.
std::vector<std::string> Played(const RecordingSoundSource& source) {
  // SetClip entries are left out because a play is logged as a call of its own, so counting both
  // would list each clip twice.
  std::vector<std::string> played;
  for (const Call& call : source.Calls()) {
    if (call.kind != Call::Kind::SetClip) played.push_back(call.clip);
  }
  return played;
}

// Holds the doubles the service is given and the engine that drives it. A test may move a song's
// position with SetTime instead of stepping through a whole minute.
class AudioUtilityTest : public ::testing::Test {
 protected:
  // Two songs of 60 s and the effects the game plays, on a pool of four.
  AudioUtility& AddAudio(std::vector<std::string> effects = {}, int sourceCount = 4) {
    AudioAssets assets{Clips({"song_a", "song_b"}), Clips(std::move(effects), 0.5f), sourceCount};
    GameObject& object = engine.CreateObject("Audio");
    return object.AddComponent<AudioUtility>(output, preferences, random, std::move(assets));
  }
  // Adds the service and runs its first frame; the first song is song_a.
  AudioUtility& StartAudio(std::vector<std::string> effects = {}, int sourceCount = 4) {
    // The draw for the first song is queued after the component is added but before the first
    // frame, which is when the song is chosen. Index 0 of the two songs gives song_a.
    AudioUtility& audio = AddAudio(std::move(effects), sourceCount);
    random.Queue(0);
    engine.Step();
    return audio;
  }
  RecordingSoundSource& Music() { return output.Source(0); }
  // Effect indices start at 0 for the first pool source, which is source 1 of the output because
  // the music comes before it.
  RecordingSoundSource& Effect(std::size_t index) { return output.Source(1 + index); }

  // Steps frames until the music source starts another song; the game
  // seconds that took, or nullopt after `limit` seconds.
  std::optional<double> SecondsUntilNextSong(double limit) {
    // Watches the number of calls on the music source, not the clip name, so the same song drawn
    // twice in a row would be noticed too. Volume changes do not end the wait, which lets it span
    // a whole fade.
    std::size_t calls = Music().Calls().size();
    double begin = engine.Time();
    while (engine.Time() - begin < limit) {
      engine.Step();
      if (Music().Calls().size() != calls) return engine.Time() - begin;
    }
    return std::nullopt;
  }

  // The engine is declared last and so destroyed first, while the output, preferences and random
  // source handed to its components still exist. It also needs the frame clock constructed before
  // it.
  RecordingAudioOutput output;
  MemoryPreferences preferences;
  ScriptedRandom random;
  VirtualFrameClock frames;
  Engine engine{frames};
};

TEST_F(AudioUtilityTest, AppliesTheStoredSettingsAtStartAndWritesThemBack) {
  // A missing value falls back to 0.5 and an out-of-range one is pulled to the nearest end of 0 to
  // 1, so 7.5 becomes 1 and -3 becomes 0. A stored 0 has to stay 0 and not be taken for a missing
  // value.
  struct Case {
    const char* name;
    std::optional<float> storedMusic, storedEffects;
    float music, effects;  // the settings in force afterwards
  };
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, 0.5f, 0.5f},
      {"stored values", 0.2f, 0.8f, 0.2f, 0.8f},
      {"silenced", 0.0f, 0.0f, 0.0f, 0.0f},
      {"damaged file", 7.5f, -3.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own output and preferences, so neither sources nor stored values carry
    // over from the case before.
    RecordingAudioOutput caseOutput;
    MemoryPreferences casePreferences;
    if (c.storedMusic) casePreferences.SetFloat("BGMUSIC_VOLUME_ADJUSTMENT", *c.storedMusic);
    if (c.storedEffects) casePreferences.SetFloat("SFXMUSIC_VOLUME_ADJUSTMENT", *c.storedEffects);
    // A draw of 1 picks the second song, which the check on song_b below relies on.
    random.Queue(1);
    AudioAssets assets{Clips({"song_a", "song_b"}), Clips({"ui_click"}), 3};
    auto& audio =
        engine.CreateObject("Audio").AddComponent<AudioUtility>(caseOutput, casePreferences, random, std::move(assets));
    engine.Step();

    EXPECT_FLOAT_EQ(audio.GetBGMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(audio.GetSFXVolume(), c.effects);
    // The setting is scaled before it reaches a source: music by 0.9 and effects by 0.6. For the
    // stored values 0.2 and 0.8 the sources end up at 0.18 and 0.48.
    EXPECT_FLOAT_EQ(caseOutput.Source(0).Volume(), c.music * 0.9f);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(caseOutput.Source(i).Volume(), c.effects * 0.6f);
    // The fallback of -1 lies outside the valid range, so a key that was not written back fails
    // the comparison.
    EXPECT_FLOAT_EQ(casePreferences.GetFloat("BGMUSIC_VOLUME_ADJUSTMENT", -1), c.music);
    EXPECT_FLOAT_EQ(casePreferences.GetFloat("SFXMUSIC_VOLUME_ADJUSTMENT", -1), c.effects);
    EXPECT_EQ(Played(caseOutput.Source(0)), std::vector<std::string>{"song_b"});
    // The service refers to this case's output and preferences, so it is destroyed, and a frame is
    // run to carry that out, before they go out of scope.
    Destroy(audio.gameObject());
    engine.Step();
  }
}

// Follows one whole change of song: full volume, fade-out, next song, fade-in. With the setting at
// 0.5 the volume goes from 0.45 down to 0.025, then from 0.05 back up to 0.45, moving 0.25 per
// second both ways.
TEST_F(AudioUtilityTest, FadesASongOutOverItsLastSecondsAndTheNextOneIn) {
  StartAudio();
  const float full = 0.5f * 0.9f;
  Music().SetTime(55);  // exactly 5 s left: not yet
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(Music().Volume(), full);
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt) << "no fade: a sleeping front-end may sleep";

  // Now 4.5 s are left, inside the 5 s window. The draw for the next song is queued already,
  // because the fade picks it when it ends.
  Music().SetTime(55.5f);
  random.Queue(1);
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0) << "a fade wants every frame";
  // From 0.9 to 0.05 of the setting at half the setting per second: 1.7 s.
  std::optional<double> fadeOut = SecondsUntilNextSong(5);
  ASSERT_TRUE(fadeOut.has_value()) << "the next song never started";
  // The tolerance is one and a half frames of 1/60 s plus one more, since the Step above has
  // already run the first frame of the fade before the measurement starts.
  EXPECT_NEAR(*fadeOut, 1.7, 1.5 / 60 + 1.0 / 60);
  EXPECT_EQ(Played(Music()), (std::vector<std::string>{"song_a", "song_b"}));
  // StartAudio's return value was not kept, so the service is reached through its static instance.
  AudioUtility& audio = *AudioUtility::Instance;
  EXPECT_TRUE(audio.isFaded);
  // The new song starts at 0.1 of the setting, 0.05 here, and the 0.01 on top leaves room for a
  // first step of the fade-in.
  EXPECT_LT(Music().Volume(), 0.1f * 0.5f + 0.01f);

  // From 0.1 back to 0.9 of the setting: 1.6 s, ending exactly on it.
  double fadeInBegin = engine.Time();
  while (audio.isFaded && engine.Time() - fadeInBegin < 5) engine.Step();
  // The loop also gives up after 5 s, so a fade-in that never ends fails here instead of hanging
  // the test.
  EXPECT_NEAR(engine.Time() - fadeInBegin, 1.6, 1.5 / 60);
  EXPECT_FLOAT_EQ(Music().Volume(), full);
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt) << "the fade is over";
  // Ten more frames show that the volume stays where the fade left it and does not creep on.
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(Music().Volume(), full);
}

// At a setting of 0 the fade's speed and its target are both 0, so a fade that waited for the
// volume to fall below the target would never end. The songs must still change, and the next one
// must not fade in to something audible.
TEST_F(AudioUtilityTest, MusicAtZeroStaysSilentAndSongsStillAdvance) {
  AudioUtility& audio = StartAudio();
  audio.ChangeBGMusicVolume(0);
  EXPECT_FLOAT_EQ(Music().Volume(), 0);
  EXPECT_FLOAT_EQ(preferences.GetFloat("BGMUSIC_VOLUME_ADJUSTMENT", -1), 0);

  // With 3 s left the song is inside its fade window, yet the next one has to start within 1 s,
  // since there is nothing to fade.
  Music().SetTime(57);
  random.Queue(1);
  ASSERT_TRUE(SecondsUntilNextSong(1).has_value());
  EXPECT_EQ(Played(Music()).back(), "song_b");
  // At 1/60 s a frame this covers 2 s, longer than the 1.6 s a normal fade-in takes. ASSERT stops
  // at the first audible frame, so one failure is reported and not a long run of them.
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step();
    ASSERT_FLOAT_EQ(Music().Volume(), 0) << "frame " << frame;
  }
}

// Thirty frames with 4 s left bring the volume below its full 0.45 without reaching the next song,
// so no draw is queued. The new setting must then apply at once, as 0.8 * 0.9 = 0.72, and not from
// wherever the fade had got to.
TEST_F(AudioUtilityTest, AVolumeChangeCutsAFadeShort) {
  AudioUtility& audio = StartAudio();
  Music().SetTime(56);
  engine.RunFrames(30);
  ASSERT_LT(Music().Volume(), 0.45f);
  audio.ChangeBGMusicVolume(0.8f);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.8f * 0.9f);
}

// A stopped source counts as a finished song whatever time was left on it. The next song starts in
// the very next frame, without a fade-out first.
TEST_F(AudioUtilityTest, ASongThatStopsEarlyIsFollowedByTheNext) {
  StartAudio();
  Music().Stop();
  random.Queue(1);
  engine.Step();
  EXPECT_EQ(Played(Music()), (std::vector<std::string>{"song_a", "song_b"}));
  EXPECT_TRUE(Music().IsPlaying());
}

// Setting the flag starts a fade although nearly the whole song is left. It ends at 0.1 of the
// setting, not at the 0.05 of a fade near the song's end, so it takes 0.8 / 0.5 = 1.6 s. The flag
// is cleared by the time the next song starts, otherwise that song would be faded out as well.
TEST_F(AudioUtilityTest, AForcedFadeMovesOnEarly) {
  AudioUtility& audio = StartAudio();
  audio.forceFade = true;
  random.Queue(1);
  // From 0.9 to 0.1 of the setting: 1.6 s, mid-song.
  std::optional<double> fade = SecondsUntilNextSong(5);
  ASSERT_TRUE(fade.has_value());
  EXPECT_NEAR(*fade, 1.6, 1.5 / 60);
  EXPECT_FALSE(audio.forceFade);
}

// Effects go to the first source that is not playing, and when none is free the first source is
// taken over. The four earlier sounds are still playing when purchase_sound arrives, so it cuts
// off win_round.
TEST_F(AudioUtilityTest, FiveEffectsOnAPoolOfFourReplaceTheFirstSourcesClip) {
  AudioUtility& audio = StartAudio({"win_round", "lose_round", "add_coins", "remove_coins", "purchase_sound"});
  for (const char* key : {"win_round", "lose_round", "add_coins", "remove_coins", "purchase_sound"}) {
    // Each of these keys matches a single clip, so index 0 is the one draw that fits.
    random.Queue(0);
    audio.PlaySFX(key, 0);
  }
  EXPECT_EQ(Played(Effect(0)), (std::vector<std::string>{"win_round", "purchase_sound"}));
  EXPECT_EQ(Played(Effect(1)), std::vector<std::string>{"lose_round"});
  EXPECT_EQ(Played(Effect(2)), std::vector<std::string>{"add_coins"});
  EXPECT_EQ(Played(Effect(3)), std::vector<std::string>{"remove_coins"});
  EXPECT_EQ(Effect(0).ClipName(), "purchase_sound");

  // Once a source is free again it is the one used.
  Effect(2).Stop();
  // Source 2 has just been stopped while the others still play, so the effect must go there and
  // not to the first source.
  random.Queue(0);
  audio.PlaySFX("win_round", 0);
  EXPECT_EQ(Played(Effect(2)), (std::vector<std::string>{"add_coins", "win_round"}));
}

// The pool has one source, so both plays land in the same log. Index 1 gives ui_click_2, the
// second match; in the full clip list the same index would be key_click.
TEST_F(AudioUtilityTest, AKeyMatchingSeveralClipsPlaysOneOfThemAtRandom) {
  AudioUtility& audio = StartAudio({"ui_click_1", "key_click", "ui_click_2"}, 1);
  random.Queue(1);
  audio.PlaySFX("ui_click", 0);
  random.Queue(0);
  audio.PlaySFX("ui_click", 0);
  EXPECT_EQ(Played(Effect(0)), (std::vector<std::string>{"ui_click_2", "ui_click_1"}));
  // The draw is over the matching clips only.
  ASSERT_GE(random.Requests().size(), 2u);
  // A request holds the lower bound and the exclusive upper bound, so {0, 2} means a choice
  // between two clips, not between the three loaded ones.
  EXPECT_EQ(random.Requests().back(), (ScriptedRandom::Request{0, 2}));
}

// The key has to be contained in the clip name, with the same case. UI_CLICK therefore fails, and
// so does ui_click_2, which is longer than the clip name it contains.
TEST_F(AudioUtilityTest, AKeyWithNoMatchingClipPlaysNothing) {
  AudioUtility& audio = StartAudio({"ui_click", "key_click"});
  // The count taken here already includes the draw for the first song. It must not grow, since a
  // key without a match has nothing to draw from.
  std::size_t draws = random.Requests().size();
  for (const char* key : {"win_round", "UI_CLICK", "ui_click_2"}) audio.PlaySFX(key, 0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Effect(i).Calls().empty()) << "source " << i;
  EXPECT_EQ(random.Requests().size(), draws);
}

// The first effect is still waiting out its 0.5 s when the second is asked for, and its source
// must count as busy or the second would replace it. A negative delay is treated as none and leads
// to Play, not PlayDelayed.
TEST_F(AudioUtilityTest, ADelayedEffectStartsLaterAndCountsAsPlaying) {
  AudioUtility& audio = StartAudio({"ui_click"}, 2);
  random.Queue(0);
  audio.PlaySFX("ui_click", 0.5f);
  random.Queue(0);
  audio.PlaySFX("ui_click", -1);
  // The play is the second call on the source, so the size is asserted before index 1 is read.
  ASSERT_EQ(Effect(0).Calls().size(), 2u);
  EXPECT_EQ(Effect(0).Calls()[1].kind, Call::Kind::PlayDelayed);
  EXPECT_FLOAT_EQ(Effect(0).Calls()[1].delay, 0.5f);
  ASSERT_EQ(Effect(1).Calls().size(), 2u);
  EXPECT_EQ(Effect(1).Calls()[1].kind, Call::Kind::Play);
}

// A source count of 0 still yields one effect source. No draw is queued, because an empty playlist
// gives nothing to choose from.
TEST_F(AudioUtilityTest, AnEmptyPlaylistAndNoEffectsAreQuiet) {
  GameObject& object = engine.CreateObject("Audio");
  auto& audio = object.AddComponent<AudioUtility>(output, preferences, random, AudioAssets{{}, {}, 0});
  engine.RunFrames(5);
  audio.PlaySFX("ui_click", 0);
  EXPECT_EQ(output.Sources().size(), 2u) << "music and one effect source";
  EXPECT_TRUE(Music().Calls().empty());
  EXPECT_TRUE(Effect(0).Calls().empty());
}

// The music files are created with b before a, so the order checked below has to come from sorting
// by name. broken.wav exists on disk but is never made known to the output, which makes it the
// file that fails to decode.
TEST(AudioAssetsTest, LoadsEveryReadableFileOfBothFoldersInNameOrder) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "music");
  std::filesystem::create_directories(folder.Path() / "effects");
  for (const char* file : {"music/b_theme.ogg", "music/a_theme.ogg", "effects/ui_click.wav", "effects/broken.wav"}) {
    std::ofstream(folder.Path() / file) << "sound";
  }
  RecordingAudioOutput output;
  // The output is told which file names it can decode and how long each clip is; what the files on
  // disk contain does not matter.
  output.AddFile("a_theme.ogg", 90);
  output.AddFile("b_theme.ogg", 120);
  output.AddFile("ui_click.wav", 0.2f);

  AudioAssets assets = LoadAudioAssets(output, folder.Path(), 3);
  ASSERT_EQ(assets.music.size(), 2u);
  // A clip's name is its file name without the extension, which is what effect keys are matched
  // against.
  EXPECT_EQ(assets.music[0]->Name(), "a_theme");
  EXPECT_EQ(assets.music[1]->Name(), "b_theme");
  EXPECT_FLOAT_EQ(assets.music[1]->Length(), 120);
  ASSERT_EQ(assets.effects.size(), 1u) << "the undecodable file is skipped";
  EXPECT_EQ(assets.effects[0]->Name(), "ui_click");
  EXPECT_EQ(assets.sourceCount, 3);
  // Start-up waits for neither: music streams, effects are decoded later.
  EXPECT_EQ(output.StreamRequests().size(), 2u);
  // Both effect files are requested, broken.wav included, because its failure shows up only after
  // the request.
  EXPECT_EQ(output.LaterRequests().size(), 2u);
  for (const auto& file : output.StreamRequests()) EXPECT_EQ(file.parent_path().filename(), "music") << file;
  for (const auto& file : output.LaterRequests()) EXPECT_EQ(file.parent_path().filename(), "effects") << file;
}

// A folder that does not exist and one without files give the same result: empty lists, no
// exception and no load request to the output.
TEST(AudioAssetsTest, MissingOrEmptyFoldersGiveNoClips) {
  testing::TempFolder folder;
  RecordingAudioOutput output;
  AudioAssets missing = LoadAudioAssets(output, folder.Path() / "nowhere");
  EXPECT_TRUE(missing.music.empty());
  EXPECT_TRUE(missing.effects.empty());

  std::filesystem::create_directories(folder.Path() / "music");
  std::filesystem::create_directories(folder.Path() / "effects");
  AudioAssets empty = LoadAudioAssets(output, folder.Path());
  EXPECT_TRUE(empty.music.empty());
  EXPECT_TRUE(empty.effects.empty());
  EXPECT_TRUE(output.LoadRequests().empty());
}

}  // namespace
}  // namespace zr
