// "Setup.ini": read once at start-up, rewritten whole whenever the settings
// change. The reader is forgiving (hand-edited files are expected); the writer
// replaces the file atomically so a crash never leaves half a file.
#include "engine/setup_file.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/folders.h"
#include "engine/services/log.h"
#include "engine/replay.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/text.h"
#include "engine/split_field.h"

SetupState& Setup() {
  static SetupState state;
  return state;
}

void SetDefaultSettings() {
  SetupState& s = Setup();
  for (int& v : s.settings) v = 0;
  for (int& v : s.keyBindings) v = 0;
  s.settings[kSetWidth] = 800;
  s.settings[kSetHeight] = 600;
  s.settings[kSetMasterVolume] = s.settings[kSetSoundVolume] = s.settings[kSetMusicVolume] = 50;
  s.keyBindings[0] = 38;
  s.keyBindings[3] = 37;
  s.keyBindings[5] = 39;
  s.keyBindings[8] = 40;
  s.keyBindings[10] = 90;
  s.keyBindings[11] = 88;
  s.keyBindings[12] = 67;
  s.keyBindings[13] = 86;
}

namespace {

using namespace std::string_view_literals;

const char kSetupFile[] = "Setup.ini";
const char kSlowSystemLine[] =
    "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..";

// Absolute value of a number read from the file. The smallest 32-bit number
// has no positive counterpart; it reads as the largest one instead of
// overflowing.
int AbsInt(const std::string& text) {
  int64_t v = ToInt(text);
  if (v < 0) v = -v;
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Volumes feed multiplications in the mixer settings; a hand-edited huge
// value would overflow them, so keep them in their range.
int Volume(const std::string& text) {
  int v = AbsInt(text);
  return v > 100 ? 100 : v;
}

void ReadSetupLine(const std::string& line, const std::vector<std::string>& drivers) {
  SetupState& s = Setup();
  // The key is what stands before the first "=", the value what stands
  // between it and the next; a line without one is both key and value.
  const std::string text = Trim(line);
  const size_t equals = text.find('=');
  const std::string key = Upper(Trim(text.substr(0, equals)));
  std::string value = text;
  if (equals != std::string::npos) {
    const size_t next = text.find('=', equals + 1);
    value = Trim(text.substr(equals + 1, next == std::string::npos ? next : next - equals - 1));
  }
  // The keys are distinct, so at most one test below acts.
  if (key == "AUDIODRIVER"sv) {
    s.driverChosen = 1;
    bool matched = false;
    for (size_t i = 0; i < drivers.size(); ++i) {
      if (drivers[i] == value) {
        s.settings[kSetAudioDriver] = static_cast<int>(i);
        matched = true;
      }
    }
    // Kept only while no line of the file names a driver that is here: one
    // that is here is the choice in use, and is written back as such.
    if (matched) s.driverMatched = true;
    if (!matched) s.keptDriver = value;
    s.driverKept = !s.driverMatched;
  } else if (key == "FULLSCREEN"sv) {
    std::string v = Upper(value);
    if (v == "TRUE" || v == "ON") {
      s.settings[kSetFullscreen] = 1;
      WriteLog("\tSetting to Fullscreen");
    }
  } else if (key == "GFX ENGINE"sv || key == "GFXENGINE"sv) {
    std::string v = Upper(value);
    if (v == "DX9") {
      s.settings[kSetGfxEngine] = 1;
      WriteLog("\tDirectX 9 Mode");
    } else if (v == "DX7") {
      s.settings[kSetGfxEngine] = 2;
      WriteLog("\tDirectX 7 Mode");
    }
  } else if (key == "WIDTH"sv) s.settings[kSetWidth] = AbsInt(value);
  else if (key == "HEIGHT"sv) s.settings[kSetHeight] = AbsInt(value);
  else if (key == "ESS"sv) {
    s.settings[kSetSlowSystem] = 1;
    WriteLog("\tAssuming Emergency Slow System values.");
  } else if (key == "KEY"sv) {
    int i = AbsInt(SplitField(value, ",", 1, 0));
    int code = AbsInt(SplitField(value, ",", 2, 0));
    if (i >= 0 && i < 100) s.keyBindings[i] = code;
  } else if (key == "MASTER"sv) s.settings[kSetMasterVolume] = Volume(value);
  else if (key == "SOUND"sv) s.settings[kSetSoundVolume] = Volume(value);
  else if (key == "MUSIC"sv) s.settings[kSetMusicVolume] = Volume(value);
}

}  // namespace

bool ChooseDefaultAudioDriver(const std::vector<std::string>& drivers) {
  SetupState& s = Setup();
  bool chosen = false;
  for (size_t i = 0; i < drivers.size(); ++i) {
    const std::string& name = drivers[i];
    // A DirectSound-style driver always wins; otherwise the first OpenAL or Free one.
    bool pick = Upper(Left(name, 6)) == "DIRECT" ||
                (!chosen && (Upper(Left(name, 6)) == "OPENAL" || Upper(Left(name, 4)) == "FREE"));
    if (pick) {
      s.settings[kSetAudioDriver] = static_cast<int>(i);
      chosen = true;
    }
  }
  return chosen;
}

namespace {

// Lines as any editor ends them (CR LF, LF or CR alone), after a UTF-8
// byte-order mark some editors put first.
void ReadText(const std::string& text, const std::vector<std::string>& drivers) {
  for (const std::string_view line : TextLines(text)) ReadSetupLine(std::string(line), drivers);
}

void ForgetFile() {
  SetupState& s = Setup();
  s.driverChosen = 0;
  s.driverKept = false;
  s.driverMatched = false;
  s.keptDriver.clear();
  s.unreadable.clear();
  s.noDriverChoice = false;
  s.textOnDisk.clear();
}

// After reading: the default driver when none was named, and the slot a kept
// driver name stands on.
void FinishReading(const std::vector<std::string>& drivers) {
  SetupState& s = Setup();
  if (!s.driverChosen) s.noDriverChoice = !ChooseDefaultAudioDriver(drivers);
  s.keptDriverSlot = s.settings[kSetAudioDriver];
}

}  // namespace

void ReadSetupText(const std::string& text, const std::vector<std::string>& drivers) {
  ForgetFile();
  ReadText(text, drivers);
  FinishReading(drivers);
}

void ReadSetup(const std::vector<std::string>& drivers) {
  ForgetFile();
  std::string text, why;
  const bool exists = !PathIsMissing(kSetupFile);
  bool read = exists && ReadAllBytes(kSetupFile, text, &why);
  if (read && !(why = NotPlainText(text)).empty()) read = false;
  if (read) {
    WriteLog("\tReading Setup File");
    ReadText(text, drivers);
  } else if (exists) {
    // Only a missing file means defaults: this one holds the player's
    // settings (or is no file of ours), so it is left alone for the whole run.
    Setup().unreadable = why;
    WriteLog("\tCould not read " + std::string(kSetupFile) + " : " + why);
  }
  FinishReading(drivers);
  if (read) Setup().textOnDisk = SetupText(drivers);
}

std::string SetupText(const std::vector<std::string>& drivers) {
  const SetupState& s = Setup();
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line("[Graphics]");
  if (s.settings[kSetFullscreen] == 0) line("Fullscreen = False");
  if (s.settings[kSetFullscreen] == 1) line("Fullscreen = True");
  static const char* const kEngines[] = {"OpenGL", "DX9", "DX7"};
  int engine = s.settings[kSetGfxEngine];
  if (engine >= 0 && engine <= 2) line(std::string("GFX Engine = ") + kEngines[engine]);
  line("Width=" + std::to_string(s.settings[kSetWidth]));
  line("Height=" + std::to_string(s.settings[kSetHeight]));
  if (s.settings[kSetSlowSystem] == 1) line(kSlowSystemLine);
  line("");
  line("[Audio]");
  line("Master = " + std::to_string(s.settings[kSetMasterVolume]));
  line("Sound = " + std::to_string(s.settings[kSetSoundVolume]));
  line("Music = " + std::to_string(s.settings[kSetMusicVolume]));
  int driver = s.settings[kSetAudioDriver];
  bool known = driver >= 0 && driver < static_cast<int>(drivers.size());
  if (s.driverKept && driver == s.keptDriverSlot) {
    line("AudioDriver = " + s.keptDriver);
  } else if (s.noDriverChoice && driver == s.keptDriverSlot) {
    // Taken because nothing else was there: no line, so the default rule
    // chooses again next time.
  } else {
    line("AudioDriver = " + (known ? drivers[driver] : std::string()));
  }
  for (const std::string& name : drivers) line("; AudioDriver = " + name);
  line("");
  line("[Controls]");
  for (int i = 0; i < 100; ++i) {
    if (s.keyBindings[i] > 0) {
      line("Key=" + std::to_string(i) + "," + std::to_string(s.keyBindings[i]));
    }
  }
  return out;
}

void SaveSetup() {
  // A replay plays with the recording's settings, not the player's; a file
  // that could not be read is never replaced.
  if (PlaysRecordedSettings() || !Setup().unreadable.empty()) return;
  SetupState& s = Setup();
  SaveInFilesFolder(kSetupFile, SetupText(AudioDrivers()), s.textOnDisk, s.shownFailure);
}
