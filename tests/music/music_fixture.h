// A throw-away game folder with a "music/" folder for music tests: it becomes
// the current folder, and the sequencer, sample bank and channels start empty.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/channels.h"
#include "engine/services/clock.h"
#include "engine/setup_file.h"
#include "music/sequencer.h"
#include "tests/support/headless.h"

// A short 16-bit mono PCM WAV.
inline std::string TinyWav(int samples = 200, int rate = 8000) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  for (int i = 0; i < samples; i++) data += u16(uint16_t(i % 20 < 10 ? 8000 : -8000));
  return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

class MusicFolder {
 public:
  MusicFolder() {
    UseHeadlessPlatform();
    setup_ = Setup();
    dir_ = MakeTempDir();
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "music");
    std::filesystem::current_path(dir_);
    Music() = MusicState{};
    MusicSamples() = MusicBank{};
    Channels() = ChannelTable{};
    SetDefaultSettings();
    UseVirtualClock(true);
  }
  ~MusicFolder() {
    Music() = MusicState{};
    MusicSamples() = MusicBank{};
    Setup() = setup_;
    std::filesystem::current_path(previous_);
  }
  void WriteTune(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / "music" / (name + ".ini"), std::ios::binary) << text;
  }
  void WriteSample(const std::string& file) const {
    std::ofstream(dir_ / "music" / file, std::ios::binary) << TinyWav();
  }
  // Every sample of the bank, one variant of each pitched family.
  void WriteFullBank() const {
    for (int n = 1; n <= 8; n++) {
      WriteSample("d1-" + std::to_string(n) + ".wav");
      WriteSample("d2-" + std::to_string(n) + ".wav");
    }
    WriteSample("bass1.wav");
    WriteSample("lead1.wav");
    WriteSample("accompany1.wav");
  }

 private:
  std::filesystem::path dir_, previous_;
  SetupState setup_;
};
