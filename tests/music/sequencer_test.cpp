// The music sequencer: phrase arithmetic, rows, picks, timing and whole tunes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/channels.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/random.h"
#include "music/music.h"
#include "music/sequencer.h"
#include "tests/music/music_fixture.h"

namespace {

// Records the notes the sequencer starts.
struct NoteLog {
  // Drives the sequencer through the shared state returned by Music(). StartMusic loads a
  // description by name and sets the step length, UpdateMusic plays steps as the virtual clock
  // makes them due, and NoteLog hooks onNote to record every MusicNote started. The pure helpers
  // MusicPhase, BuildTrackRow, StretchPattern and PickPattern are called directly. Whole-tune
  // tests make a MusicFolder, write a sample bank and a tune, and call LoadMusicSamples before
  // StartMusic. They then clear the silent flags, because the seed may silence tracks for a
  // phrase.
  std::vector<MusicNote> notes;
  // The lambda captures this, so the log must outlive every UpdateMusic call made while it is
  // installed. A new NoteLog replaces any earlier hook, and its destructor clears the hook.
  NoteLog() {
    Music().onNote = [this](const MusicNote& n) { notes.push_back(n); };
  }
  ~NoteLog() { Music().onNote = nullptr; }
  // Keeps the notes of one track in the order they started.
  std::vector<MusicNote> Track(int track) const {
    std::vector<MusicNote> out;
    for (const MusicNote& n : notes)
      if (n.track == track) out.push_back(n);
    return out;
  }
};

// Plays count steps, advancing the clock by exactly one step before each.
void PlaySteps(int count) {
  for (int i = 0; i < count; i++) {
    // Before the first step (step < 0), 251 ms are added because the first step only falls due
    // once more than 250 ms have passed. After that, each call advances exactly one stepMs.
    AdvanceVirtualClock(Music().step < 0 ? 251 : Music().stepMs);
    UpdateMusic();
  }
}

// Lets every track play this phrase and the next, whatever the seed drew.
void UnsilenceAll() {
  // Both flags are cleared because silence is decided for the current phrase and for the next one.
  for (int t = 0; t < kMusicTracks; t++) Music().silent[t] = Music().silentNext[t] = 0;
}

// With 8 chords the phrase is two bars and each chord lasts 16 steps, so chord = (phraseBar - 1) *
// 4 + step / 16; bar 2, step 47 gives 4 + 2 = 6. Only the phrase's last bar leaves phase 0: phase
// 1 from step 48 and phase 2 from step 56. With length 0, steps 0 and 63 both give phase 2.
TEST(MusicSequencer, PhaseAndChordFollowThePhrase) {
  const struct {
    int length, phraseBar, step, phase, chord;
  } cases[] = {
      {8, 1, 63, 0, 3}, {8, 2, 0, 0, 4},  {8, 2, 47, 0, 6}, {8, 2, 48, 1, 7},
      {8, 2, 55, 1, 7}, {8, 2, 56, 2, 7}, {8, 2, 63, 2, 7}, {0, 1, 0, 2, 0},
      {0, 1, 63, 2, 3}, {4, 1, 47, 0, 2}, {4, 1, 48, 1, 3}, {4, 1, 56, 2, 3},
  };
  for (const auto& c : cases) {
    int chord = -1;
    // The chord is returned through the pointer; the six-chord loop below leaves that argument
    // out.
    EXPECT_EQ(MusicPhase(c.step, c.phraseBar, c.length, &chord), c.phase)
        << "length " << c.length << " bar " << c.phraseBar << " step " << c.step;
    EXPECT_EQ(chord, c.chord) << "length " << c.length << " step " << c.step;
  }
  // Six chords make a one-bar phrase whose last chord never comes: no lead-in phase.
  for (int s = 0; s < kBarSteps; s++) EXPECT_EQ(MusicPhase(s, 1, 6), 0) << "step " << s;
}

TEST(MusicSequencer, RowsDecodeDrumsAndPitchedPatterns) {
  float row[kBarSteps];
  // A drum pattern repeats to fill all 64 steps, and each digit becomes that step's value: "1020"
  // puts 1 on every fourth step and 2 two steps later.
  BuildTrackRow(kTrackDrumsA, "1020", 1, row);
  for (int s = 0; s < kBarSteps; s++)
    EXPECT_EQ(row[s], s % 4 == 0 ? 1.0f : s % 4 == 2 ? 2.0f : 0.0f) << "step " << s;

  // 100 characters over a two-bar phrase: 0..63, then 64..99 and 0..27.
  std::string bass(100, ' ');
  // A pitched pattern is read as one stream across the phrase's bars, wrapping at its length. In
  // bar 2, step s reads character (64 + s) % 100: step 35 gives 99 ('r'), step 36 gives 0 ('t')
  // and step 63 gives 27 ('y').
  bass[0] = 't', bass[27] = 'y', bass[28] = 'u', bass[63] = 'w', bass[64] = 'e', bass[99] = 'r';
  BuildTrackRow(kTrackBass, bass, 1, row);
  EXPECT_EQ(row[0], NoteRatio('t'));
  EXPECT_EQ(row[27], NoteRatio('y'));
  EXPECT_EQ(row[63], NoteRatio('w'));
  BuildTrackRow(kTrackBass, bass, 2, row);
  EXPECT_EQ(row[0], NoteRatio('e'));
  EXPECT_EQ(row[35], NoteRatio('r'));
  EXPECT_EQ(row[36], NoteRatio('t'));
  EXPECT_EQ(row[63], NoteRatio('y'));
  // Character 28 would be reached only at step 128, which is in a third bar.
  for (int s = 0; s < kBarSteps; s++)
    EXPECT_NE(row[s], NoteRatio('u')) << "character 28 is past the second bar";

  // A 32-character pattern stretched once: a note on every other step.
  BuildTrackRow(kTrackMelody, StretchPattern(std::string(32, 'q')), 1, row);
  for (int s = 0; s < kBarSteps; s++) EXPECT_EQ(row[s], s % 2 ? 0.0f : 1.0f) << "step " << s;

  BuildTrackRow(kTrackBass, "", 1, row);
  // Row is reused, so the loop checks only the row left by this drum call.
  BuildTrackRow(kTrackDrumsB, "", 1, row);
  for (int s = 0; s < kBarSteps; s++) EXPECT_EQ(row[s], 0.0f);
}

// One pattern, "abcd", is picked 40 times under each mode, and the set of picked lengths shows
// which stretches a mode allows. Never gives 4, once gives 8, double gives 16, random gives 4 or
// 8, and random+ gives 4, 8 or 16.
TEST(MusicSequencer, PickedPatternsAreStretchedByTheirMode) {
  Music() = MusicState{};
  MusicDescription& desc = Music().description;
  ParseMusicDescription("[bass]\n\"abcd\"", desc);
  const struct {
    int mode;
    std::set<size_t> lengths;
  } cases[] = {{kStretchNever, {4}},
               {kStretchOnce, {8}},
               {kStretchDouble, {16}},
               {kStretchRandom, {4, 8}},
               {kStretchRandomPlus, {4, 8, 16}}};
  for (const auto& c : cases) {
    desc.stretchMode[kBass] = c.mode;
    std::set<size_t> seen;
    for (int bar = 0; bar < 40; bar++) {
      // Changing barsPlayed changes the pick's seed, so each of the 40 bars draws anew.
      Music().barsPlayed = bar;
      Music().phraseBar = 1;
      seen.insert(PickPattern(kBass, 13).size());
    }
    EXPECT_EQ(seen, c.lengths) << "mode " << c.mode;
  }
  // The chords section holds no patterns here.
  EXPECT_EQ(PickPattern(kChords, 13), "") << "an empty section picks a rest";

  // Each pick seeds with seed * 1024 + phraseBar + barsPlayed + salt, wrapping in 32 bits.
  Music().musicSeed = 0x7fffffff;
  Music().phraseBar = 2;
  Music().barsPlayed = 5;
  PickPattern(kBass, 13);
  // 0x7fffffff * 1024 wraps to 0xfffffc00, and adding 2 + 5 + 13 gives 0xfffffc14, which as int32
  // is -1004; so 13 is the salt.
  EXPECT_EQ(RndSeed(), int32_t(0x7fffffffu * 1024u + 20u));
  // This test has no MusicFolder, so it resets the state itself for the tests after it.
  Music() = MusicState{};
}

TEST(MusicSequencer, StepsFollowTheTempoAndCatchUpAfterAStall) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("beat", "[drums]\nSTRETCH FALSE\n\"1\"");
  LoadMusicSamples();
  // A third argument of 251 gives 125 ms steps, as the next check shows.
  StartMusic("beat", 5, 251);
  ASSERT_TRUE(Music().musicPlaying);
  EXPECT_EQ(Music().stepMs, 125);
  // With drums A unsilenced, the unstretched "1" logs a note on every step.
  Music().silent[kTrackDrumsA] = Music().silentNext[kTrackDrumsA] = 0;
  NoteLog log;

  // The first step is due 250 ms after the start, not at 250 ms exactly.
  AdvanceVirtualClock(250);
  UpdateMusic();
  EXPECT_EQ(Music().step, -1);
  AdvanceVirtualClock(1);
  UpdateMusic();
  EXPECT_EQ(Music().step, 0);
  // Without a clock advance, nothing is due.
  UpdateMusic();
  EXPECT_EQ(Music().step, 0) << "one step per 125 ms";

  // A one-second stall: eight steps are owed, one is paid per frame.
  AdvanceVirtualClock(1000);
  for (int frame = 1; frame <= 8; frame++) {
    UpdateMusic();
    EXPECT_EQ(Music().step, frame);
  }
  UpdateMusic();
  EXPECT_EQ(Music().step, 8) << "caught up";
  const std::vector<MusicNote> drums = log.Track(kTrackDrumsA);
  // Steps 0 to 8 each logged once: owed steps are played late, not skipped.
  ASSERT_EQ(drums.size(), 9u) << "no step dropped";
  for (int i = 0; i < 9; i++) EXPECT_EQ(drums[i].step, i);
}

TEST(MusicSequencer, SameDescriptionSeedAndTempoPlayTheSameTune) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("song",
                   "[chords]\n\"qwer\"\n\"tyuiqwer\"\n\"35\"\n"
                   "[drums]\nSTRETCH RANDOM\n\"1020\"\n\"3 4 5 6\"\n\"8\"\n"
                   "[bass]\nSTRETCH RANDOM+\n\"q e t\"\n\"wer\"\n"
                   "[melody]\n\"qwertyui\"\n\"i u y\"\n"
                   "[accompany]\nSTRETCH DOUBLE\n\"qe\"\n\"ty\"\n");
  LoadMusicSamples();
  // Each run gets its own NoteLog, and 64 * 12 steps cover twelve bars. The equality check below
  // shows that StartMusic leaves nothing from an earlier run that changes the next.
  auto play = [](int seed) {
    NoteLog log;
    StartMusic("song", seed, 200);
    PlaySteps(64 * 12);
    return log.notes;
  };
  const std::vector<MusicNote> first = play(1234);
  const std::vector<MusicNote> again = play(1234);
  // The size check keeps the equality check from passing on two empty logs.
  ASSERT_GT(first.size(), 200u);
  EXPECT_TRUE(first == again) << "the same seed played another tune";
  EXPECT_FALSE(play(99) == first) << "the seed is not taking part";
  // Seeds whose product with 1024 leaves 32 bits wrap rather than misbehave.
  EXPECT_FALSE(play(0x7fffffff).empty());
}

// With no chord line every bar is a whole phrase, so phraseBar stays 1. The rate is the note's
// ratio times the chord's (see the chord test), and with no chord it is 0. barsPlayed still reads
// bar after the bar's 64 steps, so it moves on only when the next bar starts.
TEST(MusicSequencer, EmptyChordLineMakesEveryBarAPhraseAtRateZero) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("flat", "[bass]\nSTRETCH FALSE\n\"q\"");
  LoadMusicSamples();
  NoteLog log;
  StartMusic("flat", 3, 250);
  for (int bar = 0; bar < 3; bar++) {
    // Every bar is a new phrase here, and a new phrase may draw silence again.
    UnsilenceAll();
    PlaySteps(64);
    EXPECT_EQ(Music().barsPlayed, bar);
    EXPECT_EQ(Music().phraseBar, 1);
  }
  const std::vector<MusicNote> bass = log.Track(kTrackBass);
  ASSERT_EQ(bass.size(), 3u * 64u);
  for (const MusicNote& n : bass) EXPECT_EQ(n.rate, 0.0f);
}

TEST(MusicSequencer, PitchedNotesFollowTheChordLine) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("chords", "[chords]\n\"qwertyui\"\n[bass]\nSTRETCH FALSE\n\"e\"");
  LoadMusicSamples();
  NoteLog log;
  StartMusic("chords", 8, 250);
  UnsilenceAll();
  PlaySteps(128);
  const std::vector<MusicNote> bass = log.Track(kTrackBass);
  ASSERT_EQ(bass.size(), 128u);
  const std::string chords = "qwertyui";
  for (const MusicNote& n : bass) {
    // The 8 chords span two bars of four 16-step chords. For example, bar 1, step 40 gives chord 4
    // + 2 = 6 ('u').
    const int chord = (n.bar % 2) * 4 + n.step / 16;
    EXPECT_FLOAT_EQ(n.rate, NoteRatio('e') * NoteRatio(chords[chord]))
        << "bar " << n.bar << " step " << n.step;
  }
}

// The bass starts the phrase silent. A lead-in of 1 brings it in at step 48 of the last bar (phase
// 1) and a lead-in of 2 at step 56 (phase 2), giving 16 or 8 notes. It stays out if it is also
// silent next phrase, or if the phase never reaches a lead-in.
TEST(MusicSequencer, SilentInstrumentsLeadIntoTheNextPhrase) {
  const struct {
    const char* chords;
    int silentNext, leadIn;
    int firstStep;  // of the bass's notes in the phrase's last bar; -1 none
  } cases[] = {
      {"qwertyui", 0, 1, 48},  // a whole chord early
      {"qwertyui", 0, 2, 56},  // half a chord early
      {"qwertyui", 1, 1, -1},  // stays out next phrase too
      {"qwerty", 0, 1, -1},    // the last chord of a six-chord line never comes
  };
  for (const auto& c : cases) {
    MusicFolder folder;
    folder.WriteFullBank();
    folder.WriteTune("lead", std::string("[chords]\n\"") + c.chords +
                                 "\"\n[bass]\nSTRETCH FALSE\n\"q\"");
    LoadMusicSamples();
    NoteLog log;
    StartMusic("lead", 11, 250);
    // The flags are set after StartMusic so they replace whatever the seed drew.
    MusicState& m = Music();
    m.silent[kTrackBass] = 1;
    m.silentNext[kTrackBass] = c.silentNext;
    m.leadIn[kTrackBass] = c.leadIn;
    // Four chords make a bar: 8 chords give 2 bars, and 6 give 1, by integer division.
    const int phraseBars = int(std::string(c.chords).size()) / 4;
    PlaySteps(64 * phraseBars);
    const std::vector<MusicNote> bass = log.Track(kTrackBass);
    SCOPED_TRACE(std::string(c.chords) + " leadIn " + std::to_string(c.leadIn));
    if (c.firstStep < 0) {
      EXPECT_TRUE(bass.empty());
      continue;
    }
    // The unstretched "q" plays on every step from the lead-in to the end of the bar.
    ASSERT_EQ(int(bass.size()), 64 - c.firstStep);
    EXPECT_EQ(bass.front().bar, phraseBars - 1);
    EXPECT_EQ(bass.front().step, c.firstStep);
  }
}

TEST(MusicSequencer, PanSpreadAndVolumesPerTrack) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("all", "[drums]\nSTRETCH FALSE\n\"1\"\n[bass]\n\"q\"\n[melody]\n\"q\"\n"
                          "[accompany]\n\"q\"\n[chords]\n\"qqqq\"");
  LoadMusicSamples();
  // StartMusic resets the spread to 0.3, as the first expected pans show.
  SetMusicPan(0.9f);  // before the start: overwritten by it
  StartMusic("all", 2, 250);
  UnsilenceAll();
  {
    NoteLog log;
    PlaySteps(1);
    ASSERT_EQ(log.notes.size(), 5u);
    // Indexed by track. Melody is never panned (panSet false); the others sit at plus or minus the
    // spread. Accompany's volume is half that of the other tracks.
    const float pans[kMusicTracks] = {0.3f, -0.3f, -0.3f, 0, 0.3f};
    for (const MusicNote& n : log.notes) {
      EXPECT_EQ(n.panSet, n.track != kTrackMelody) << "track " << n.track;
      if (n.panSet) {
        EXPECT_FLOAT_EQ(n.pan, pans[n.track]) << "track " << n.track;
      }
      EXPECT_FLOAT_EQ(n.volume, n.track == kTrackAccompany ? 0.125f : 0.25f);
    }
  }
  // The new spread and the changed volume settings apply to the notes started after this point.
  SetMusicPan(0.6f);
  ::Setup().settings[kSetMasterVolume] = 80;
  ::Setup().settings[kSetMusicVolume] = 30;
  NoteLog log;
  PlaySteps(2);  // the pitched patterns are stretched: step 2 has all five again
  ASSERT_FALSE(log.notes.empty());
  const float pans[kMusicTracks] = {0.6f, -0.6f, -0.6f, 0, 0.6f};
  for (const MusicNote& n : log.notes) {
    if (n.panSet) {
      EXPECT_FLOAT_EQ(n.pan, pans[n.track]) << "track " << n.track;
    }
    EXPECT_FLOAT_EQ(n.volume, n.track == kTrackAccompany ? 0.12f : 0.24f);
  }
  // The stretched accompany pattern rests on step 1, so it logs only one note over the two steps.
  EXPECT_EQ(log.Track(kTrackAccompany).size(), 1u);

  // The channels of the last notes carry the same values.
  const Channel* slot = Channels().slot;
  // slot holds, per track, the channel of that track's last note.
  for (int t = 0; t < kMusicTracks; t++) ASSERT_NE(slot[t], 0) << "track " << t;
  EXPECT_FLOAT_EQ(ChannelPan(slot[kTrackDrumsA]), 0.6f);
  EXPECT_FLOAT_EQ(ChannelPan(slot[kTrackBass]), -0.6f);
  EXPECT_FLOAT_EQ(ChannelPan(slot[kTrackMelody]), 0.0f);
  EXPECT_FLOAT_EQ(ChannelPan(slot[kTrackAccompany]), 0.6f);
  EXPECT_FLOAT_EQ(ChannelVolume(slot[kTrackAccompany]), 0.12f);
  // Drums play at ratio 1. Melody's 'q' under chord 'q' gives 1 * 1.
  EXPECT_FLOAT_EQ(ChannelRate(slot[kTrackDrumsB]), 1.0f);
  EXPECT_FLOAT_EQ(ChannelRate(slot[kTrackMelody]), 1.0f);
  EXPECT_EQ(ChannelPlaying(slot[kTrackBass]), 1);
}

// Each tune lacks one piece, and the named track must stay quiet for three bars even with silence
// cleared. WriteFullBank fills drum slots 1 to 8 only, so 9 and 0 are rests. '1', '4', ' ' and 'a'
// have ratio 0.
TEST(MusicSequencer, MissingThingsPlayAsRests) {
  const struct {
    const char* name;
    const char* tune;
    const char* missingSample;  // removed from the full bank
    int track;                  // stays silent
  } cases[] = {
      {"empty section", "[bass]\n[drums]\n\"1\"", nullptr, kTrackBass},
      {"no section at all", "[drums]\n\"1\"", nullptr, kTrackMelody},
      {"empty pattern", "[accompany]\n\"\"", nullptr, kTrackAccompany},
      {"no variant of the family", "[bass]\nSTRETCH FALSE\n\"q\"", "bass1.wav", kTrackBass},
      {"missing drum sample", "[drums]\nSTRETCH FALSE\n\"2\"", "d1-2.wav", kTrackDrumsA},
      {"drum rests 9, 0 and others", "[drums]\nSTRETCH FALSE\n\"90 a\"", nullptr, kTrackDrumsA},
      {"keys outside the table", "[melody]\nSTRETCH FALSE\n\"14 a\"", nullptr, kTrackMelody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MusicFolder folder;
    folder.WriteFullBank();
    // The relative path works because MusicFolder made the temporary folder current.
    if (c.missingSample) std::filesystem::remove(std::string("music/") + c.missingSample);
    folder.WriteTune("t", c.tune);
    LoadMusicSamples();
    NoteLog log;
    StartMusic("t", 4, 250);
    for (int bar = 0; bar < 3; bar++) {
      UnsilenceAll();
      PlaySteps(64);
    }
    EXPECT_TRUE(log.Track(c.track).empty());
  }
}

TEST(MusicSequencer, StopAndMissingDescriptions) {
  MusicFolder folder;
  folder.WriteFullBank();
  folder.WriteTune("beat", "[drums]\nSTRETCH FALSE\n\"1\"");
  LoadMusicSamples();
  StartMusic("none", 1, 250);
  EXPECT_FALSE(Music().musicPlaying) << "no description, no tune";
  StartMusic("beat", 1, 250);
  MusicState& m = Music();
  m.silent[kTrackDrumsA] = m.silentNext[kTrackDrumsA] = 0;
  // The drums section also feeds drums B, so silencing it leaves one drums A note per step.
  m.silent[kTrackDrumsB] = m.silentNext[kTrackDrumsB] = 1;
  // A failed start keeps the running tune and its flags.
  StartMusic("none", 1, 250);
  EXPECT_TRUE(Music().musicPlaying) << "a missing description leaves the tune playing";
  NoteLog log;
  PlaySteps(4);
  EXPECT_EQ(log.notes.size(), 4u) << "the current phrase plays on";
  StopMusic();
  AdvanceVirtualClock(1000);
  // After StopMusic, even a full second of due steps starts no note.
  UpdateMusic();
  EXPECT_EQ(log.notes.size(), 4u);
}

}  // namespace

namespace {

TEST(MusicSequencer, TheShippedTunePlaysOnEveryTrack) {
  MusicFolder folder;  // resets the sequencer and bank, restores the folder after
  // LoadMusicSamples and StartMusic read relative paths, so switching to the shipped folder loads
  // its samples and its "space" tune.
  std::filesystem::current_path(SourceDir() + "/Files/241");
  LoadMusicSamples();
  NoteLog log;
  StartMusic("space", 1, 250);
  ASSERT_TRUE(Music().musicPlaying);
  PlaySteps(64 * 32);
  std::set<int> tracks;
  for (const MusicNote& n : log.notes) tracks.insert(n.track);
  // Over 32 bars, every one of the five tracks, indices 0 to 4, starts at least one note.
  EXPECT_EQ(tracks, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
