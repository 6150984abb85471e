// WAV decoding and encoding: the sound data every driver plays, and the file
// format --audio-out writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Decoded PCM: interleaved signed 16-bit samples at the file's own rate
// (resampled when played).
struct SoundData {
  std::vector<int16_t> samples;  // frames * channels
  int channels = 0;              // 1 or 2
  int rate = 0;                  // frames per second
  int frames = 0;
};

// Decodes a RIFF/WAVE file holding 8-bit unsigned or 16-bit signed PCM, mono
// or stereo. Any bytes may be passed: false (with the reason in why) for
// anything that is not such a file. A data chunk cut short keeps the whole
// frames that are present.
bool ParseWav(const std::string& bytes, SoundData& out, std::string* why = nullptr);

// The 44-byte header of a 16-bit PCM WAV file with dataBytes of samples.
std::string WavHeader(int channels, int rate, uint32_t dataBytes);
