// Devices that come and go or are not there at all: SDL's virtual joysticks
// plugged in and out during a play and while a binding is being captured, a
// machine without any audio device, one without the OpenAL library, and a
// display that offers no usable mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/services/audio.h"
#include "engine/services/audio_internal.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/input/virtual_pad.h"
#include "engine/services/input_internal.h"
#include "engine/setup_file.h"
#include "game/play_state.h"
#include "game/player.h"
#include "scores/controls.h"
#include "settings/panel.h"
#include "tests/engine/engine_fixture.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"

namespace {

// Button 0 of the first joystick (port 1 in the bindings, 0 for the platform).
constexpr int kPadButton0 = 250 + 50 * 1 + 30;

struct SdlPads {
  SdlPads() { InitInputService(true); }
  ~SdlPads() {
    ShutdownInputService();
    InitInputService(false);
  }
};

float RunFrames(PlayWorld& world, int frames) {
  for (int i = 0; i < frames; ++i) {
    PumpEvents();
    Step(world, ReadPlayerInput());
  }
  return world.play.px;
}

TEST(Devices, PadsPluggedAndUnpluggedDuringAPlay) {
  UseHeadlessPlatform();
  if (!GraphicsServiceReady()) GTEST_SKIP() << "needs the graphics service";
  InstallFixtureImages();
  SdlPads sdl;
  SetDefaultSettings();
  ::Setup().keyBindings[5] = kPadButton0;  // set 1, right
  int pad = AttachVirtualPad(false, 2, 4, 0);
  if (pad < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here";
  PumpEvents();
  auto world = StartedWorld({"#..............................................#",
                             "#S............................................o#",
                             "################################################"});
  const float start = RunFrames(*world, 10);

  SetVirtualPadButton(pad, 0, true);
  const float running = RunFrames(*world, 30);
  EXPECT_GT(running, start + 20) << "the pad's button runs right";

  DetachVirtualPad(pad);  // pulled out with the button held
  PumpEvents();
  EXPECT_EQ(JoyConnected(0), 0);
  EXPECT_EQ(InputDown(kPadButton0), 0) << "an absent port reads as not held";
  const float coasted = RunFrames(*world, 30);
  EXPECT_LT(RunFrames(*world, 30) - coasted, 1.0f) << "the player stopped with the pad gone";
  EXPECT_EQ(::Setup().keyBindings[5], kPadButton0) << "the binding keeps its code";
  EXPECT_EQ(world->play.endCode, 0);

  // Plugged in again, the same binding works at once.
  pad = AttachVirtualPad(false, 2, 4, 0);
  ASSERT_GE(pad, 0);
  PumpEvents();
  SetVirtualPadButton(pad, 0, true);
  const float before = RunFrames(*world, 1);
  EXPECT_GT(RunFrames(*world, 30), before + 20) << "the pad works again after replugging";
  SetVirtualPadButton(pad, 0, false);
  DetachVirtualPad(pad);
  PumpEvents();
  RunFrames(*world, 5);
}

// The settings panel lists the pads and lights a port while its first button
// is held; pads pulled out and put back while it is open change only that.
TEST(Devices, PadsComeAndGoOnTheOpenSettingsPanel) {
  UseHeadlessPlatform();
  SdlPads sdl;
  const SetupState setup = ::Setup();
  const FrameState frame = Frame();
  const GraphicsState gfx = Gfx();
  SetDefaultSettings();
  ::Setup().keyBindings[5] = kPadButton0;
  ::Setup().keyBindings[25] = 250 + 50 * 2 + 31;  // set 2, right: button 1 of the second pad
  const SetupState bound = ::Setup();
  int first = AttachVirtualPad(false, 2, 4, 0);
  if (first < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here";
  const int second = AttachVirtualPad(false, 2, 4, 0);
  ASSERT_GE(second, 0);
  Frame().settingsOpen = 1;
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) {
      PumpEvents();
      SyncJoysticks();
      DrawSettingsPanel();
    }
  };
  frames(40);
  EXPECT_EQ(PanelY(), 20) << "the panel is open";
  SetVirtualPadButton(first, 0, true);
  SetVirtualPadButton(second, 1, true);
  frames(2);
  EXPECT_EQ(ControlDown(5, 1), 1);
  DetachVirtualPad(first);  // pulled out with its button held
  frames(10);
  EXPECT_EQ(JoyDown(0, 0), 0);
  EXPECT_EQ(ControlDown(5, 1), 0) << "an absent port reads as not held";
  EXPECT_EQ(ControlDown(5, 2), 1) << "the other pad keeps its port";
  first = AttachVirtualPad(false, 2, 4, 0);
  ASSERT_GE(first, 0);
  frames(10);
  EXPECT_EQ(ControlDown(5, 1), 0) << "a pad plugged back in starts released";
  SetVirtualPadButton(first, 0, true);
  frames(2);
  EXPECT_EQ(ControlDown(5, 1), 1);
  DetachVirtualPad(first);
  DetachVirtualPad(second);
  frames(10);
  for (int slot = 0; slot < 101; ++slot) {
    EXPECT_EQ(::Setup().keyBindings[slot], bound.keyBindings[slot]) << "binding " << slot;
  }
  Frame().settingsOpen = 0;
  frames(40);
  ::Setup() = setup;
  Frame() = frame;
  Gfx() = gfx;
}

// With nothing bound for the first pad its defaults apply: through SDL's
// mapping where SDL knows the pad (its virtual controller has Start at raw
// button 6 and the d-pad as buttons 11..14), at raw buttons 0, 1 and 7 and
// the first hat where it does not.
TEST(Devices, TheFirstPadsDefaultsOnKnownAndUnknownPads) {
  UseHeadlessPlatform();
  SdlPads sdl;
  const SetupState setup = ::Setup();
  const struct {
    bool controller;
    int axes, buttons, hats;
    int start;  // raw button
  } cases[] = {{true, 6, 15, 0, 6}, {false, 2, 8, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controller ? "a pad SDL knows" : "an unknown pad");
    SetDefaultSettings();
    const int pad = AttachVirtualPad(c.controller, c.axes, c.buttons, c.hats);
    if (pad < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here";
    PumpEvents();
    EXPECT_EQ(ControlDown(10, 1) + ControlDown(0, 1) + PadBackDown() + PadPauseDown(), 0)
        << "a pad at rest holds nothing";
    const struct {
      const char* what;
      void (*press)(int pad, bool controller, bool down);
      int (*held)();
    } inputs[] = {
        {"A jumps and confirms", [](int p, bool, bool d) { SetVirtualPadButton(p, 0, d); },
         [] { return ControlDown(10, 1); }},
        {"B backs out", [](int p, bool, bool d) { SetVirtualPadButton(p, 1, d); }, PadBackDown},
        {"d-pad up",
         [](int p, bool ctl, bool d) {
           if (ctl) {
             SetVirtualPadButton(p, 11, d);
           } else {
             SetVirtualPadHat(p, 0, d ? 1 : 0);
           }
         },
         [] { return ControlDown(0, 1); }},
        {"left stick left", [](int p, bool, bool d) { SetVirtualPadAxis(p, 0, d ? -1.0f : 0.0f); },
         [] { return ControlDown(3, 1); }},
    };
    for (const auto& in : inputs) {
      in.press(pad, c.controller, true);
      PumpEvents();
      EXPECT_EQ(in.held(), 1) << in.what;
      in.press(pad, c.controller, false);
      PumpEvents();
      EXPECT_EQ(in.held(), 0) << in.what << ", released";
    }
    SetVirtualPadButton(pad, c.start, true);
    PumpEvents();
    EXPECT_EQ(PadPauseDown(), 1) << "Start pauses";
    EXPECT_EQ(ControlDown(10, 2), 0) << "the defaults belong to binding set 1";
    // Once the player binds any input of the first pad, the move and jump
    // defaults stand down. B and Start keep backing out and pausing, which
    // no slot can take, until a slot takes the button itself.
    SetVirtualPadButton(pad, 0, true);
    SetVirtualPadButton(pad, 1, true);
    PumpEvents();
    ::Setup().keyBindings[13] = kPadButton0 + 3;
    EXPECT_EQ(ControlDown(10, 1), 0) << "A, once any pad input is bound";
    EXPECT_EQ(PadPauseDown() + PadBackDown(), 2) << "Start and B, bound to nothing";
    ::Setup().keyBindings[12] = kPadButton0 + 7;
    ::Setup().keyBindings[11] = kPadButton0 + 1;
    EXPECT_EQ(PadPauseDown() + PadBackDown(), 0) << "Start and B, bound to actions";
    DetachVirtualPad(pad);
    PumpEvents();
  }
  ::Setup() = setup;
}

// The settings panel binds a control to whatever ScanInput sees first.
TEST(Devices, CapturingABindingWhilePadsComeAndGo) {
  UseHeadlessPlatform();
  SdlPads sdl;
  const int first = AttachVirtualPad(false, 2, 4, 0);
  if (first < 0) GTEST_SKIP() << "SDL cannot make a virtual pad here";
  const int second = AttachVirtualPad(false, 2, 4, 0);
  ASSERT_GE(second, 0);
  PumpEvents();
  EXPECT_EQ(ScanInput(), 0) << "pads at rest hold nothing";
  SetVirtualPadButton(second, 1, true);
  PumpEvents();
  EXPECT_EQ(ScanInput(), 250 + 50 * 2 + 31) << "button 1 of the second pad";
  DetachVirtualPad(first);
  PumpEvents();
  EXPECT_EQ(JoyConnected(0), 0);
  EXPECT_EQ(ScanInput(), 250 + 50 * 2 + 31) << "the second pad keeps its port";
  EXPECT_EQ(InputDown(kPadButton0), 0);
  DetachVirtualPad(second);
  PumpEvents();
  EXPECT_EQ(ScanInput(), 0) << "nothing held once every pad is gone";
  EXPECT_EQ(InputDown(250 + 50 * 2 + 31), 0);
}

// No audio device at all: the silent driver takes over and keeps the
// channels' state and time, so the game can test and steer its sounds.
TEST(Devices, NoAudioDeviceLeavesTheSilentDriverKeepingChannels) {
  UseHeadlessPlatform();
  ShutdownAudioService();
  setenv("SDL_AUDIODRIVER", "none", 1);
  InitAudioService(false);
  EXPECT_EQ(CurrentAudioDriver(), "Silent");
  EXPECT_EQ(SetAudioDriver("FreeAudio"), 0);
  EXPECT_EQ(CurrentAudioDriver(), "Silent");
  std::string wav = "RIFF....WAVEfmt ";
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) wav += char(v >> (8 * i));
  };
  le(16, 4), le(1, 2), le(1, 2), le(44100, 4), le(88200, 4), le(2, 2), le(16, 2);
  wav += "data";
  le(4410 * 2, 4);
  wav += std::string(4410 * 2, '\x10');  // 100 ms
  const Sound sound = LoadSoundFromMemory(wav, 0);
  ASSERT_NE(sound, 0);
  const Channel channel = CueSound(sound);
  SetChannelVolume(channel, 0.5f);
  SetChannelPaused(channel, 0);
  EXPECT_EQ(ChannelPlaying(channel), 1);
  AdvanceVirtualClock(50);
  EXPECT_EQ(ChannelPlaying(channel), 1) << "halfway through";
  SetChannelPaused(channel, 1);
  AdvanceVirtualClock(500);
  EXPECT_EQ(ChannelPlaying(channel), 1) << "paused sounds wait";
  SetChannelPaused(channel, 0);
  AdvanceVirtualClock(80);
  EXPECT_EQ(ChannelPlaying(channel), 0) << "the sound ended in silent time";
  ShutdownAudioService();
  unsetenv("SDL_AUDIODRIVER");
  InitAudioService(true);
}

// A machine without the OpenAL library: the OpenAL drivers are not offered,
// a setup file asking for one changes nothing, and sound goes on through the
// device that works.
TEST(Devices, WithoutTheOpenALLibrarySoundStaysOnAWorkingDriver) {
  UseHeadlessPlatform();
  ShutdownAudioService();
  setenv("ZANKU_OPENAL_LIBRARY", "libzanku-no-openal.so.1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  InitAudioService(false);
  EXPECT_EQ(EnableOpenALAudio(), 0);
  const std::vector<std::string> drivers = AudioDrivers();
  for (const std::string& name : drivers) EXPECT_NE(name.rfind("OpenAL", 0), 0u) << name;
  const std::string before = CurrentAudioDriver();
  SetDefaultSettings();
  ReadSetupText("AudioDriver = OpenAL Default\r\n", drivers);
  EXPECT_EQ(::Setup().settings[kSetAudioDriver], 0);
  EXPECT_EQ(SetAudioDriver("OpenAL Default"), 0);
  EXPECT_EQ(CurrentAudioDriver(), before);
  EXPECT_TRUE(before == "FreeAudio" || before == "Silent") << before;
  ShutdownAudioService();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("ZANKU_OPENAL_LIBRARY");
  InitAudioService(true);
}

// A display whose modes are all of other shapes: the game keeps its own
// window size, windowed or asked for full screen, and draws on.
TEST(Devices, ADisplayWithNoUsableModeKeepsAWindow) {
  UseHeadlessPlatform();
  GameFolderFixture folder;
  for (int fullscreen : {0, 1}) {
    SetDefaultSettings();
    ::Setup().settings[kSetFullscreen] = fullscreen;
    ::Setup().settings[kSetWidth] = 1280;
    ::Setup().settings[kSetHeight] = 1024;
    SetFakeGraphicsModes({{1280, 1024, 32, 60}, {2560, 1080, 32, 60}, {720, 576, 16, 50}});
    Gfx() = GraphicsState();
    ApplyGraphicsSettings();
    EXPECT_EQ(Gfx().modeCount, 0) << "no 4:3 or 16:9 mode in the list";
    EXPECT_EQ(GraphicsWidth(), 800) << "fullscreen " << fullscreen;
    EXPECT_EQ(GraphicsHeight(), 600);
    EXPECT_EQ(Gfx().graphicsOpen, 1);
    Cls();
    DrawText("still drawing", 10, 10);
    Flip(0);
  }
  SetFakeGraphicsModes({});
  CloseGraphics();
}

}  // namespace
