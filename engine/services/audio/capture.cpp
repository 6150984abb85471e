// The --audio-out file: a 16-bit stereo WAV written as the mix is rendered,
// its header sizes filled in when it is closed. The bytes depend only on what
// was mixed, so two identical runs write identical files.
#include <cstdio>
#include <string>

#include "engine/services/log.h"
#include "engine/services/audio/mixer.h"
#include "engine/services/audio/outputs.h"
#include "engine/services/audio/wav.h"

namespace {

// The header's 32-bit sizes cap a WAV file just under 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

struct CaptureState {
  FILE* file = nullptr;
  std::string path;
  uint64_t dataBytes = 0;
  bool failed = false;
};

CaptureState& Capture() {
  static CaptureState state;
  return state;
}

bool WriteAll(FILE* file, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

bool OpenCapture(const std::string& path) {
  CloseCapture();
  auto& c = Capture();
  c.file = std::fopen(path.c_str(), "wb");
  if (!c.file) return false;
  c.path = path;
  c.dataBytes = 0;
  c.failed = !WriteAll(c.file, WavHeader(2, kMixRate, 0));
  return true;
}

void WriteCapture(const short* samples, int frames) {
  auto& c = Capture();
  if (!c.file || c.failed || frames <= 0) return;
  const uint64_t bytes = uint64_t(frames) * 4;
  if (c.dataBytes + bytes > kMaxDataBytes) return;
  // Little-endian samples, whatever the machine.
  std::string out(bytes, '\0');
  for (int i = 0; i < 2 * frames; i++) {
    out[2 * i] = char(uint16_t(samples[i]) & 0xFF);
    out[2 * i + 1] = char(uint16_t(samples[i]) >> 8);
  }
  if (!WriteAll(c.file, out)) c.failed = true;
  c.dataBytes += bytes;
}

void CloseCapture() {
  auto& c = Capture();
  if (!c.file) return;
  const std::string header = WavHeader(2, kMixRate, uint32_t(c.dataBytes));
  bool ok = !c.failed && std::fseek(c.file, 0, SEEK_SET) == 0 && WriteAll(c.file, header);
  ok = std::fclose(c.file) == 0 && ok;
  if (!ok) WriteLog("\tThe audio capture " + c.path + " could not be written completely");
  c = CaptureState{};
}
