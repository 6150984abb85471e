// The software mixer. Integer arithmetic throughout (32.32 fixed-point
// positions, Q15 gains), so the same commands always render the same bytes.
//
// Pan is a balance: the near side keeps the full volume and the far side fades
// linearly to silence at -1 / +1, so a centred sound plays at its recorded
// level on both sides.
//
// Clicks: gain changes (volume, pan) glide over about 3 ms, and a voice that is
// stopped, paused or re-cued while audible leaves a fade-out copy of itself
// behind, so the channel itself can change at once (its Playing state, its
// next sound) while the listener hears a short fade.
//
// Loudness: voices add up in 32 bits, so a busy moment has all the headroom it
// needs, and a peak limiter brings the sum back under full scale instead of
// clipping it. While no peak passes 30000 the limiter leaves every sample as
// it is, so quiet mixes (the default volumes) come out exactly as summed.
#include "engine/services/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

constexpr int32_t kUnity = 32768;       // Q15 gain of 1.0
constexpr int32_t kRampStep = 256;      // per frame: silence to full in 128 frames (2.9 ms)
constexpr int kMaxFades = 512;          // beyond this a stop simply cuts
constexpr int kChunk = 512;             // frames rendered per pass
constexpr int64_t kLimitOne = int64_t(1) << 30;  // limiter gain of 1.0
constexpr int64_t kAim = 30000;      // peaks above this turn the gain down to bring them here
constexpr int64_t kKnee = 31000;     // the soft clip leaves samples up to here untouched
constexpr int64_t kCeiling = 32700;  // and keeps every sample under this
constexpr int kAttackShift = 2;      // gain follows the envelope in about 4 frames (0.1 ms)
constexpr int kReleaseShift = 11;    // a peak is let go over about 2048 frames (46 ms)

struct Limiter {
  int64_t envelope = 0;
  int64_t gain = kLimitOne;
};

struct Voice {
  int channel = 0;  // 0 for a fade-out copy
  uint32_t gen = 0;
  std::shared_ptr<const SoundData> sound;
  uint64_t pos = 0, step = 0;  // 32.32 frames of the sound
  int32_t gainL = 0, gainR = 0, targetL = 0, targetR = 0;
  bool paused = true;
  bool started = false;  // has sounded since its cue
};

struct MixerState {
  // Shared with the game thread; held only to move vectors around.
  std::mutex queueLock;
  std::vector<MixCommand> queue;
  std::vector<MixEnd> ends;
  std::atomic<bool> hasEnds{false};
  // The renderer's own state, held while rendering.
  std::mutex renderLock;
  std::vector<MixCommand> work;
  std::vector<Voice> voices;
  std::vector<Voice> fades;
  std::vector<MixEnd> newEnds;
  std::vector<int32_t> acc;
  Limiter limiter;
};

MixerState& Mixer() {
  static MixerState state;
  return state;
}

int32_t ToGain(float g) { return int32_t(std::lround(std::clamp(g, 0.0f, 1.0f) * kUnity)); }

void SetTargets(Voice& v, float volume, float pan, float rate) {
  v.targetL = ToGain(volume * std::min(1.0f, 1.0f - pan));
  v.targetR = ToGain(volume * std::min(1.0f, 1.0f + pan));
  // Step 0 only for a rest (rate 0): it ends the voice at its first frame.
  const double step = double(rate) * v.sound->rate / kMixRate;
  v.step = rate > 0 ? std::max<uint64_t>(1, uint64_t(std::llround(step * 4294967296.0))) : 0;
}

bool Audible(const Voice& v) { return v.started && !v.paused && (v.gainL > 0 || v.gainR > 0); }

void LeaveFade(MixerState& m, const Voice& v) {
  if (!Audible(v) || int(m.fades.size()) >= kMaxFades) return;
  Voice fade = v;
  fade.channel = 0;
  fade.targetL = fade.targetR = 0;
  m.fades.push_back(std::move(fade));
}

Voice* FindVoice(MixerState& m, int channel) {
  for (auto& v : m.voices)
    if (v.channel == channel) return &v;
  return nullptr;
}

void Apply(MixerState& m, MixCommand& c) {
  Voice* v = FindVoice(m, c.channel);
  switch (c.kind) {
    case MixCommand::Cue:
      if (v) {
        LeaveFade(m, *v);
      } else {
        m.voices.emplace_back();
        v = &m.voices.back();
      }
      *v = Voice{};
      v->channel = c.channel;
      v->gen = c.gen;
      v->sound = std::move(c.sound);
      v->paused = true;
      SetTargets(*v, c.volume, c.pan, c.rate);
      break;
    case MixCommand::Stop:
      if (v) {
        LeaveFade(m, *v);
        *v = std::move(m.voices.back());
        m.voices.pop_back();
      }
      break;
    case MixCommand::Pause:
      if (!v || v->paused == c.paused) break;
      if (c.paused) {
        LeaveFade(m, *v);
        v->gainL = v->gainR = 0;  // glides back in on resume
      } else if (!v->started) {
        // The first start plays the sound's own attack untouched.
        v->started = true;
        v->gainL = v->targetL;
        v->gainR = v->targetR;
      }
      v->paused = c.paused;
      break;
    case MixCommand::Params:
      if (!v) break;
      if (!(c.rate > 0)) LeaveFade(m, *v);  // a sounding voice turned into a rest fades out
      SetTargets(*v, c.volume, c.pan, c.rate);
      if (!v->started) {
        v->gainL = v->targetL;
        v->gainR = v->targetR;
      }
      break;
  }
}

void ApplyCommands(MixerState& m) {
  {
    std::lock_guard<std::mutex> lock(m.queueLock);
    m.work.swap(m.queue);
  }
  for (auto& c : m.work) Apply(m, c);
  m.work.clear();
}

void PublishEnds(MixerState& m) {
  if (m.newEnds.empty()) return;
  std::lock_guard<std::mutex> lock(m.queueLock);
  m.ends.insert(m.ends.end(), m.newEnds.begin(), m.newEnds.end());
  m.hasEnds = true;
  m.newEnds.clear();
}

int32_t Glide(int32_t gain, int32_t target) {
  if (gain < target) return std::min(gain + kRampStep, target);
  if (gain > target) return std::max(gain - kRampStep, target);
  return gain;
}

// Adds frames of the voice into acc; false once it has nothing more to play
// (its sound ended, or a fade reached silence).
bool RenderVoice(Voice& v, int32_t* acc, int frames) {
  const SoundData& s = *v.sound;
  const int16_t* d = s.samples.data();
  const uint64_t end = uint64_t(s.frames) << 32;
  const uint32_t last = uint32_t(s.frames - 1);
  const bool stereo = s.channels == 2;
  const bool fading = v.channel == 0;
  if (v.step == 0) return false;
  for (int i = 0; i < frames; i++) {
    if (v.pos >= end) return false;
    v.gainL = Glide(v.gainL, v.targetL);
    v.gainR = Glide(v.gainR, v.targetR);
    const uint32_t at = uint32_t(v.pos >> 32);
    const uint32_t next = at < last ? at + 1 : at;
    const int32_t frac = int32_t((v.pos >> 17) & 0x7FFF);
    int32_t l, r;
    if (stereo) {
      const int32_t l0 = d[2 * at], r0 = d[2 * at + 1];
      l = l0 + (((d[2 * next] - l0) * frac) >> 15);
      r = r0 + (((d[2 * next + 1] - r0) * frac) >> 15);
    } else {
      const int32_t s0 = d[at];
      l = r = s0 + (((d[next] - s0) * frac) >> 15);
    }
    acc[2 * i] += (l * v.gainL) >> 15;
    acc[2 * i + 1] += (r * v.gainR) >> 15;
    v.pos += v.step;
    if (fading && v.gainL == 0 && v.gainR == 0) return false;
  }
  return v.pos < end;
}

// Above the knee, samples bend smoothly towards the ceiling (slope 1 at the
// knee, never reaching the ceiling): this only shapes the first moments of a
// loud attack, before the limiter's gain has come down.
int32_t SoftClip(int64_t v) {
  const int64_t a = v < 0 ? -v : v;
  if (a <= kKnee) return int32_t(v);
  const int64_t d = a - kKnee, room = kCeiling - kKnee;
  const int64_t bent = kKnee + room * d / (room + d);
  return int32_t(v < 0 ? -bent : bent);
}

// Brings the summed frames under the knee with one gain for both sides, so a
// loud moment keeps its stereo image. The envelope holds each peak and lets it
// go slowly; the gain follows the envelope within a fraction of a millisecond.
void Limit(Limiter& lim, const int32_t* acc, short* out, int frames) {
  for (int i = 0; i < frames; i++) {
    const int64_t l = acc[2 * i], r = acc[2 * i + 1];
    const int64_t peak = std::max(l < 0 ? -l : l, r < 0 ? -r : r);
    lim.envelope = std::max(peak, lim.envelope - (lim.envelope >> kReleaseShift));
    const int64_t target = lim.envelope > kAim ? (kAim << 30) / lim.envelope : kLimitOne;
    const int64_t step = (target - lim.gain) >> kAttackShift;
    lim.gain = step == 0 ? target : lim.gain + step;
    out[2 * i] = short(SoftClip((l * lim.gain) >> 30));
    out[2 * i + 1] = short(SoftClip((r * lim.gain) >> 30));
  }
}

void RenderChunk(MixerState& m, short* out, int frames) {
  int32_t* acc = m.acc.data();
  std::fill(acc, acc + 2 * frames, 0);
  for (size_t i = 0; i < m.voices.size();) {
    Voice& v = m.voices[i];
    if (v.paused || RenderVoice(v, acc, frames)) {
      i++;
      continue;
    }
    m.newEnds.push_back({v.channel, v.gen});
    v = std::move(m.voices.back());
    m.voices.pop_back();
  }
  for (size_t i = 0; i < m.fades.size();) {
    if (RenderVoice(m.fades[i], acc, frames)) {
      i++;
      continue;
    }
    m.fades[i] = std::move(m.fades.back());
    m.fades.pop_back();
  }
  Limit(m.limiter, acc, out, frames);
}

}  // namespace

void PostMixCommand(MixCommand command) {
  auto& m = Mixer();
  std::lock_guard<std::mutex> lock(m.queueLock);
  m.queue.push_back(std::move(command));
}

bool TakeMixEnds(std::vector<MixEnd>& out) {
  auto& m = Mixer();
  if (!m.hasEnds) return false;
  std::lock_guard<std::mutex> lock(m.queueLock);
  out.insert(out.end(), m.ends.begin(), m.ends.end());
  m.ends.clear();
  m.hasEnds = false;
  return true;
}

void MixFrames(short* out, int frames) {
  auto& m = Mixer();
  std::lock_guard<std::mutex> lock(m.renderLock);
  ApplyCommands(m);
  m.acc.resize(2 * kChunk);
  for (int done = 0; done < frames;) {
    const int n = std::min(kChunk, frames - done);
    RenderChunk(m, out + 2 * done, n);
    done += n;
  }
  PublishEnds(m);
}

void AdvanceFrames(int64_t frames) {
  auto& m = Mixer();
  std::lock_guard<std::mutex> lock(m.renderLock);
  ApplyCommands(m);
  m.fades.clear();
  for (size_t i = 0; i < m.voices.size();) {
    Voice& v = m.voices[i];
    if (!v.paused) {
      v.gainL = v.targetL;
      v.gainR = v.targetR;
      const uint64_t end = uint64_t(v.sound->frames) << 32;
      // Frames until it ends; a rest has nothing to play.
      const uint64_t left = v.step == 0 ? 0 : (end - v.pos + v.step - 1) / v.step;
      if (uint64_t(frames) >= left) {
        m.newEnds.push_back({v.channel, v.gen});
        v = std::move(m.voices.back());
        m.voices.pop_back();
        continue;
      }
      v.pos += v.step * uint64_t(frames);
    }
    i++;
  }
  PublishEnds(m);
}

void ResetMixer() {
  auto& m = Mixer();
  std::lock_guard<std::mutex> lock(m.renderLock);
  {
    std::lock_guard<std::mutex> queue(m.queueLock);
    m.queue.clear();
    m.ends.clear();
    m.hasEnds = false;
  }
  m.voices.clear();
  m.fades.clear();
  m.newEnds.clear();
  m.limiter = Limiter{};
}
