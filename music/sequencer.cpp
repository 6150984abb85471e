// The music sequencer: bars, phrases, seeded picks and the notes of each step.
#include "music/sequencer.h"

#include <algorithm>

#include "engine/channels.h"
#include "engine/services/log.h"
#include "engine/services/clock.h"
#include "engine/services/random.h"
#include "engine/setup_file.h"
#include "music/music.h"

MusicState& Music() {
  static MusicState state;
  return state;
}

// seed * 1024 + add, wrapping in 32 bits as the tune's seeding always has.
static int32_t WrappedSeed(int32_t seed, int add) {
  return int32_t(uint32_t(seed) * 1024u + uint32_t(add));
}

int MusicPhase(int step, int phraseBar, int chordLength, int* chordIndex) {
  const int half = step / 8 + (phraseBar - 1) * 8;
  const int chord = step / 16 + (phraseBar - 1) * 4;
  if (chordIndex) *chordIndex = chord;
  if (half >= 2 * chordLength - 1) return 2;
  if (chord >= chordLength - 1) return 1;
  return 0;
}

std::string StretchPattern(const std::string& pattern) {
  std::string out;
  out.reserve(pattern.size() * 2);
  for (char c : pattern) {
    out += c;
    out += ' ';
  }
  return out;
}

void BuildTrackRow(int track, const std::string& pattern, int phraseBar, float row[kBarSteps]) {
  const long length = long(pattern.size());
  // An empty pattern (an empty line or an empty section) is a bar of rests.
  if (length == 0) {
    std::fill(row, row + kBarSteps, 0.0f);
    return;
  }
  // Drum patterns restart every bar; pitched ones run on across the bars of the phrase.
  const bool drums = track <= kTrackDrumsB;
  long at = drums ? 0 : (long(phraseBar - 1) * kBarSteps) % length;
  for (int s = 0; s < kBarSteps; s++) {
    const char c = pattern[at];
    if (drums)
      row[s] = (c >= '0' && c <= '9') ? float(c - '0') : 0.0f;
    else
      row[s] = c == ' ' ? 0.0f : NoteRatio(c);
    if (++at == length) at = 0;
  }
}

// Seeds for a pick and returns the chosen pattern (empty when the section has none).
static std::string PickRaw(int section, int salt) {
  MusicState& m = Music();
  SeedRnd(WrappedSeed(m.musicSeed, m.phraseBar + m.barsPlayed + salt));
  for (int i = 0; i < salt + 4 * m.barsPlayed; i++) Rand(0, 1000);
  const std::vector<std::string>& list = m.description.patterns[section];
  const int count = m.description.patternCount[section];
  // With no patterns the draw still happens, so the tune's random course is
  // the same as with one; the pick is then a rest.
  const int k = Rand(1, count);
  if (k < 1 || k > count || k > int(list.size())) return {};
  return list[k - 1];
}

std::string PickPattern(int section, int salt) {
  std::string p = PickRaw(section, salt);
  const int r = Rand(0, 2);
  const int mode = Music().description.stretchMode[section];
  if ((mode > 0 && r > 0) || mode < 0) p = StretchPattern(p);
  if ((mode == kStretchRandomPlus && r == 2) || mode == kStretchDouble) p = StretchPattern(p);
  return p;
}

std::string PickChordLine(int salt) { return PickRaw(kChords, salt); }

void NextMusicBar() {
  MusicState& m = Music();
  SeedRnd(WrappedSeed(m.musicSeed, m.phraseBar + m.barsPlayed));
  m.barsPlayed++;
  m.phraseBar++;
  const int length = int(m.chordLine.size());
  if (length == 0 || m.phraseBar > length / 4) {
    const MusicBank& bank = MusicSamples();
    for (int f = 0; f < 3; f++) m.variant[f] = Rand(1, bank.maxVariant[f]);
    m.phraseBar = 1;
    m.chordLine = PickChordLine(13);
    for (int i = 0; i < kMusicSlots; i++) {
      m.silent[i] = m.silentNext[i];
      m.silentNext[i] = Rand(0, 1);
      m.leadIn[i] = Rand(1, 2);
    }
    // Keep at least one drum track and one pitched track playing.
    if (m.silent[kTrackDrumsA] && m.silent[kTrackDrumsB]) m.silent[Rand(0, 1)] = 0;
    if (m.silent[kTrackBass] && m.silent[kTrackMelody] && m.silent[kTrackAccompany])
      m.silent[Rand(2, 4)] = 0;
    static const int sections[kMusicTracks] = {kDrums, kDrums, kBass, kMelody, kAccompany};
    static const int salts[kMusicTracks] = {3, 7, 13, 19, 29};
    for (int t = 0; t < kMusicTracks; t++) m.trackPattern[t] = PickPattern(sections[t], salts[t]);
  }
  for (int t = 0; t < kMusicTracks; t++)
    BuildTrackRow(t, m.trackPattern[t], m.phraseBar, m.trackRow[t]);
}

void StartMusic(const std::string& name, int seed, int tempoMs) {
  MusicDescription desc;
  if (ParseMusicDescriptionFile("music/" + name + ".ini", desc)) {
    StartMusicDescription(desc, seed, tempoMs);
  } else {
    Music().description = desc;  // a missing file empties the description, and starts nothing
  }
}

void StartMusicDescription(const MusicDescription& desc, int seed, int tempoMs) {
  MusicState& m = Music();
  m.description = desc;
  SeedRnd(WrappedSeed(seed, 0));
  if (seed == -1) {
    seed = MilliSecs();
    SeedRnd(WrappedSeed(seed, 0));
  }
  m.musicSeed = seed;
  m.panSpread = 0.3f;
  m.chordLine.clear();
  m.step = m.phraseBar = m.barsPlayed = -1;
  m.nextStepTime = MilliSecs();
  // A negative tempo would move the next step ever further into the past.
  m.stepMs = tempoMs > 0 ? tempoMs / 2 : 0;
  for (int i = 0; i < kMusicSlots; i++) m.silentNext[i] = Rand(0, 1);
  NextMusicBar();
  m.nextStepTime = int32_t(uint32_t(MilliSecs()) + 250u);
  m.musicPlaying = true;
}

void StopMusic() { Music().musicPlaying = false; }

void SetMusicPan(float spread) { Music().panSpread = spread; }

// The sample a track plays for a row value, 0 when there is none (a rest).
static Sound TrackSample(int track, float value) {
  const MusicBank& bank = MusicSamples();
  const MusicState& m = Music();
  if (track <= kTrackDrumsB) {
    const int n = int(value);
    if (n < 1 || n > 8) return 0;
    return track == kTrackDrumsA ? bank.drumsA[n] : bank.drumsB[n];
  }
  const int family = track - kTrackBass;
  const int v = m.variant[family];
  return (v >= 1 && v <= 8) ? bank.pitched[family][v] : 0;
}

static void StartNote(int track, float value, float chordRatio) {
  MusicState& m = Music();
  MusicNote note;
  note.bar = m.barsPlayed;
  note.step = m.step;
  note.track = track;
  note.sample = TrackSample(track, value);
  if (!note.sample) return;
  const bool pitched = track >= kTrackBass;
  if (pitched) note.rate = value * chordRatio;
  static const float panSign[kMusicTracks] = {1, -1, -1, 0, 1};
  note.panSet = track != kTrackMelody;
  note.pan = panSign[track] * m.panSpread;
  const SetupState& setup = Setup();
  const int loudness = setup.settings[kSetMasterVolume] * setup.settings[kSetMusicVolume];
  note.volume = float(loudness) / 100.0f / (track == kTrackAccompany ? 200.0f : 100.0f);
  if (m.onNote) m.onNote(note);

  Channel& channel = Channels().slot[track];
  if (channel && ChannelPlaying(channel)) StopChannel(channel);
  channel = AllocChannel();
  if (!channel) return;  // the next note on this track tries again
  channel = CueSound(note.sample, channel);
  if (!channel) return;
  if (note.panSet) SetChannelPan(channel, note.pan);
  if (pitched) SetChannelRate(channel, note.rate);
  SetChannelVolume(channel, note.volume);
  SetChannelPaused(channel, 0);
}

void UpdateMusic() {
  MusicState& m = Music();
  if (!m.musicPlaying) return;
  // Compared as a difference so that the clock's 32-bit wrap does not stall the tune.
  if (int32_t(uint32_t(MilliSecs()) - uint32_t(m.nextStepTime)) <= 0) return;
  // One step per call: after a stall the tune catches up a step a frame, skipping none.
  m.nextStepTime = int32_t(uint32_t(m.nextStepTime) + uint32_t(m.stepMs));
  m.step++;
  if (m.step >= kBarSteps) {
    m.step = 0;
    NextMusicBar();
  }
  const int length = int(m.chordLine.size());
  int chordIndex = 0;
  const int phase = MusicPhase(m.step, m.phraseBar, length, &chordIndex);
  const float chordRatio =
      (chordIndex >= 0 && chordIndex < length) ? NoteRatio(m.chordLine[chordIndex]) : 0.0f;
  for (int t = 0; t < kMusicTracks; t++) {
    // An instrument due in the next phrase leads in a whole or half chord early.
    const bool leadingIn =
        m.silentNext[t] == 0 && ((phase == 1 && m.leadIn[t] == 1) || phase == 2);
    if (m.silent[t] == 1 && !leadingIn) continue;
    const float value = m.trackRow[t][m.step];
    if (t <= kTrackDrumsB ? (int(value) < 1 || int(value) > 8) : value == 0.0f) continue;
    StartNote(t, value, chordRatio);
  }
}

void StartTune(const std::string& name) {
  WriteLog("Starting tune " + name);
  LoadMusicSamples();
  StartMusic(name, -1, 250);
  if (!Music().musicPlaying) WriteLog("\tNo tune named " + name);
}
