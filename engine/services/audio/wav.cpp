// WAV decoding and encoding. The reader walks the RIFF chunks with every size
// checked against the bytes actually present, because sound files come from
// disk and may be truncated or garbage.
#include "engine/services/audio/wav.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMaxRate = 384000;  // anything above is not a sound we can play

uint32_t Le32(const std::string& b, uint64_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, uint64_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b += char((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& b, uint16_t v) {
  b += char(v & 0xFF);
  b += char(v >> 8);
}

}  // namespace

bool ParseWav(const std::string& bytes, SoundData& out, std::string* why) {
  const uint64_t size = bytes.size();
  if (size < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return Fail(why, "not a RIFF/WAVE file");

  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  uint64_t dataAt = 0, dataSize = 0;
  bool haveData = false;

  // Chunks are id, 32-bit size, body, padded to an even length. The RIFF size
  // field is ignored: writers often get it wrong, the real length is known.
  uint64_t at = 12;
  while (at + 8 <= size) {
    const std::string id = bytes.substr(at, 4);
    const uint64_t chunkSize = Le32(bytes, at + 4);
    const uint64_t body = at + 8;
    const uint64_t present = std::min(chunkSize, size - body);
    if (id == "fmt ") {
      if (present < 16) return Fail(why, "format chunk too short");
      format = Le16(bytes, body);
      channels = Le16(bytes, body + 2);
      rate = Le32(bytes, body + 4);
      bits = Le16(bytes, body + 14);
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
      if (format == 0xFFFE) {
        if (present < 26) return Fail(why, "extensible format chunk too short");
        format = Le16(bytes, body + 24);
      }
      haveFormat = true;
    } else if (id == "data" && !haveData) {
      dataAt = body;
      dataSize = present;
      haveData = true;
    }
    at = body + chunkSize + (chunkSize & 1);
  }

  if (!haveFormat) return Fail(why, "no format chunk");
  if (!haveData) return Fail(why, "no data chunk");
  if (format != 1) return Fail(why, "not PCM");
  if (channels != 1 && channels != 2) return Fail(why, "not mono or stereo");
  if (bits != 8 && bits != 16) return Fail(why, "not 8- or 16-bit");
  if (rate == 0 || rate > kMaxRate) return Fail(why, "bad sample rate");

  const uint64_t frameBytes = uint64_t(channels) * (bits / 8);
  const uint64_t frames = dataSize / frameBytes;
  if (frames == 0) return Fail(why, "no samples");
  if (frames > uint64_t(INT32_MAX)) return Fail(why, "too long");

  SoundData sound;
  sound.channels = channels;
  sound.rate = int(rate);
  sound.frames = int(frames);
  const uint64_t count = frames * channels;
  sound.samples.resize(count);
  if (bits == 8) {
    for (uint64_t i = 0; i < count; i++)
      sound.samples[i] = int16_t((int(uint8_t(bytes[dataAt + i])) - 128) * 256);
  } else {
    for (uint64_t i = 0; i < count; i++) sound.samples[i] = int16_t(Le16(bytes, dataAt + 2 * i));
  }
  out = std::move(sound);
  return true;
}

std::string WavHeader(int channels, int rate, uint32_t dataBytes) {
  std::string b = "RIFF";
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, uint16_t(channels));
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * channels * 2));
  Put16(b, uint16_t(channels * 2));
  Put16(b, 16);
  b += "data";
  Put32(b, dataBytes);
  return b;
}
