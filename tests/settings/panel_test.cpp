// The settings panel driven as a player drives it: pointer and keys through
// the input service, one DrawSettingsPanel call per frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/flow/main_flow.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/controls.h"
#include "settings/panel.h"
#include "tests/support/headless.h"

namespace {

constexpr int kBackspace = 8;

class SettingsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessPlatform();
    setup_ = ::Setup();
    controls_ = Controls();
    gfx_ = Gfx();
    frame_ = Frame();
    controlMode_ = Flow().controlMode;
    previous_ = std::filesystem::current_path();
    const std::string dir = MakeTempDir();
    std::filesystem::create_directories(dir + "/Files/241");
    std::filesystem::current_path(dir + "/Files/241");
    SetDefaultSettings();
    Flow().controlMode = 0;
    Controls().joystickCount = 0;
    GraphicsState& gfx = Gfx();
    gfx.screenWidth = 1280;
    gfx.screenHeight = 960;
    SetModes({{800, 600}});
    ::Setup().settings[kSetModeIndex] = 1;
    Close();
  }
  void TearDown() override {
    Close();
    ResetInput();
    // Other suites share these tables: leave them as they were found.
    ::Setup() = setup_;
    Controls() = controls_;
    Gfx() = gfx_;
    Flow().controlMode = controlMode_;
    Frame() = frame_;
    std::filesystem::current_path(previous_);
  }

  static void SetModes(const std::vector<std::pair<int, int>>& modes) {
    GraphicsState& gfx = Gfx();
    gfx.modeCount = int(modes.size());
    for (int i = 0; i < gfx.modeCount; i++) {
      gfx.modeWidth[i + 1] = modes[i].first;
      gfx.modeHeight[i + 1] = modes[i].second;
    }
  }
  static void Open() {
    Frame().settingsOpen = 1;
    for (int i = 0; i < 10; i++) DrawSettingsPanel();
    ASSERT_EQ(PanelY(), 20);
  }
  static void Close() {
    Frame().settingsOpen = 0;
    for (int i = 0; i < 10; i++) DrawSettingsPanel();
  }
  static void Post(InputEventType type, int code = 0, float x = 0, float y = 0) {
    InputEvent e;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    PostInputEvent(e);
  }
  static void MoveTo(float x, float y) { Post(InputEventType::MouseMove, 0, x, y); }
  // A click of the button at (x, y), seen by the next frame.
  static void Click(float x, float y, int button = 1) {
    MoveTo(x, y);
    Post(InputEventType::MouseDown, button);
    Post(InputEventType::MouseUp, button);
    DrawSettingsPanel();
  }
  // A key held through one frame, then let go through the next.
  static void Tap(int key) {
    Post(InputEventType::KeyDown, key);
    DrawSettingsPanel();
    Post(InputEventType::KeyUp, key);
    DrawSettingsPanel();
  }
  static void PressKey(int key) {
    Post(InputEventType::KeyDown, key);
    Post(InputEventType::KeyUp, key);
  }

  std::filesystem::path previous_;
  SetupState setup_;
  ControlsState controls_;
  GraphicsState gfx_;
  FrameState frame_;
  int controlMode_ = 0;
};

TEST_F(SettingsPanel, SlidesThirtyTwoPixelsAFrame) {
  Frame().settingsOpen = 1;
  for (int frame = 1; frame <= 12; frame++) {
    DrawSettingsPanel();
    EXPECT_EQ(PanelY(), frame <= 10 ? -300 + 32 * frame : 20);
  }
  Frame().settingsOpen = 0;
  for (int frame = 1; frame <= 12; frame++) {
    DrawSettingsPanel();
    EXPECT_EQ(PanelY(), frame <= 10 ? 20 - 32 * frame : -300);
  }
}

TEST_F(SettingsPanel, OptionButtonsCycleThroughTheirLabels) {
  Open();
  int* settings = ::Setup().settings;
  const struct {
    int slot;
    float x, y;  // a point on the button
    std::vector<int> values;
  } cases[] = {
      {kSetFullscreen, 30, 66, {1, 0, 1}},
      {kSetGfxEngine, 30, 220, {1, 2, 0, 1}},
      {kSetSlowSystem, 30, 182, {1, 0}},
  };
  for (const auto& c : cases) {
    settings[c.slot] = 0;
    for (size_t i = 0; i < c.values.size(); i++) {
      Click(c.x, c.y);
      EXPECT_EQ(settings[c.slot], c.values[i]) << "slot " << c.slot << " click " << i + 1;
    }
  }
  // Hovering without a click changes nothing; a click elsewhere neither.
  MoveTo(30, 66);
  DrawSettingsPanel();
  Click(600, 700);
  EXPECT_EQ(settings[kSetFullscreen], 1);
}

TEST_F(SettingsPanel, ResolutionStepsThroughTheModes) {
  Open();
  int* settings = ::Setup().settings;
  SetModes({{800, 600}, {1024, 768}, {1280, 720}});
  settings[kSetModeIndex] = 1;
  Click(30, 106);  // left click: next
  EXPECT_EQ(settings[kSetModeIndex], 2);
  EXPECT_EQ(settings[kSetWidth], 1024);
  EXPECT_EQ(settings[kSetHeight], 768);
  Click(200, 140, 2);  // right click beside the button: previous
  Click(200, 140, 2);  // before 1 comes the last
  EXPECT_EQ(settings[kSetModeIndex], 3);
  EXPECT_EQ(settings[kSetWidth], 1280);
  EXPECT_EQ(settings[kSetHeight], 720);
  PressKey(39);  // Right: after the last comes 1
  DrawSettingsPanel();
  EXPECT_EQ(settings[kSetModeIndex], 1);
  PressKey(40);  // Down: previous
  DrawSettingsPanel();
  EXPECT_EQ(settings[kSetModeIndex], 3);
  MoveTo(600, 700);  // away from the row the arrows do nothing
  PressKey(39);
  DrawSettingsPanel();
  EXPECT_EQ(settings[kSetModeIndex], 3);

  SetModes({{800, 600}});
  settings[kSetModeIndex] = 1;
  Click(30, 106);
  Click(30, 106, 2);
  PressKey(38);
  DrawSettingsPanel();
  EXPECT_EQ(settings[kSetModeIndex], 1);
  EXPECT_EQ(settings[kSetWidth], 800);
  EXPECT_EQ(settings[kSetHeight], 600);
}

TEST_F(SettingsPanel, VolumeSlidersSnapAtTheirEnds) {
  Open();
  int* settings = ::Setup().settings;
  const float left = 1280 - 280 - 2;  // the sliders' track starts here
  const struct {
    int slot;
    float y;
    int offset, value;
  } cases[] = {
      {kSetMasterVolume, 95, 3, 0},    {kSetMasterVolume, 95, 5, 0},
      {kSetMasterVolume, 95, 6, 6},    {kSetMasterVolume, 95, 50, 50},
      {kSetSoundVolume, 145, 94, 94},  {kSetSoundVolume, 145, 95, 100},
      {kSetMusicVolume, 195, 97, 100}, {kSetMusicVolume, 195, 1, 0},
  };
  for (const auto& c : cases) {
    MoveTo(left + c.offset, c.y);
    Post(InputEventType::MouseDown, 1);
    DrawSettingsPanel();
    Post(InputEventType::MouseUp, 1);
    EXPECT_EQ(settings[c.slot], c.value) << "slot " << c.slot << " at " << c.offset;
  }
  // Moving over a slider without holding the button leaves it alone.
  MoveTo(left + 30, 95);
  DrawSettingsPanel();
  EXPECT_EQ(settings[kSetMasterVolume], 50);
}

TEST_F(SettingsPanel, BindingButtonsCaptureWhatIsPressed) {
  int* bindings = ::Setup().keyBindings;
  const int up = 0;  // set 1, action 0: its button is at (300, panelY + 10)
  ASSERT_EQ(bindings[up], 38);

  // Still sliding in (panelY -12): nothing is captured.
  Frame().settingsOpen = 1;
  for (int i = 0; i < 9; i++) DrawSettingsPanel();
  ASSERT_EQ(PanelY(), -12);
  MoveTo(320, 20);
  Post(InputEventType::KeyDown, 65);
  DrawSettingsPanel();
  Post(InputEventType::KeyUp, 65);
  EXPECT_EQ(bindings[up], 38);

  ASSERT_EQ(PanelY(), 20);
  MoveTo(320, 50);
  const struct {
    int key, binding;
  } cases[] = {{4, 38}, {7, 38}, {1, 38}, {kBackspace, 0}, {5, 0}, {65, 65}, {13, 13}};
  for (const auto& c : cases) {
    Post(InputEventType::KeyDown, c.key);
    DrawSettingsPanel();
    Post(InputEventType::KeyUp, c.key);
    DrawSettingsPanel();
    EXPECT_EQ(bindings[up], c.binding) << "key " << c.key;
  }
  // Set 4's "10" action sits at (840, panelY + 220), clear of its "11" and "12".
  MoveTo(870, 270);
  Post(InputEventType::KeyDown, 90);
  DrawSettingsPanel();
  Post(InputEventType::KeyUp, 90);
  EXPECT_EQ(bindings[3 * 20 + 10], 90);
  EXPECT_EQ(bindings[up], 13);
}

// The keys alone work the panel: Up and Down walk the items (wrapping), Left
// and Right change the value under the focus, Return presses it, and a
// binding takes the next key pressed once the Return is let go.
TEST_F(SettingsPanel, KeysMoveTheFocusAndWorkTheItemUnderIt) {
  constexpr int kReturn = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
  SetModes({{800, 600}, {1024, 768}});
  Open();
  int* settings = ::Setup().settings;
  const int* bindings = ::Setup().keyBindings;
  settings[kSetFullscreen] = 0;
  settings[kSetGfxEngine] = 0;
  settings[kSetMusicVolume] = 50;
  const struct {
    std::vector<int> keys;
    int slot, value;  // settings slot, or -1 for binding slot 0 (set 1, up)
  } steps[] = {
      {{kRight}, kSetFullscreen, 1},                // the first item has the focus
      {{kReturn}, kSetFullscreen, 0},               // Return presses it
      {{kDown, kRight}, kSetModeIndex, 2},          // Resolution steps the modes
      {{kRight}, kSetModeIndex, 1},                 // and wraps
      {{kDown, kDown, kLeft}, kSetGfxEngine, 2},    // back from the first driver to the last
      {{kDown, kDown, kReturn, 65}, -1, 65},        // past Apply to a binding: it takes A
      {{kUp, kUp, kRight}, kSetGfxEngine, 0},       // the captured A moved nothing
      {{kUp, kUp, kUp, kUp, kLeft}, kSetMusicVolume, 40},  // Up from the first item: the last
  };
  for (const auto& step : steps) {
    for (int key : step.keys) Tap(key);
    const int value = step.slot < 0 ? bindings[0] : settings[step.slot];
    EXPECT_EQ(value, step.value) << "after key " << step.keys.back() << " on slot " << step.slot;
  }
  EXPECT_EQ(settings[kSetWidth], 800);
  EXPECT_EQ(Frame().settingsOpen, 1) << "no key so far backs out";

  // The first pad's B backs out, with nothing bound for the pad.
  Post(InputEventType::JoyAdded, 16);
  DrawSettingsPanel();
  Post(InputEventType::JoyButtonDown, 1);
  DrawSettingsPanel();
  EXPECT_EQ(Frame().settingsOpen, 0);
  Post(InputEventType::JoyButtonUp, 1);
}

TEST_F(SettingsPanel, JoystickNamesSwitchTheirPortOnAndOff) {
  ControlsState& controls = Controls();
  controls.joystickCount = 2;
  controls.ports[1].name = "Pad One";
  controls.ports[1].present = 1;
  controls.ports[2].name = "Pad Two";
  controls.ports[2].present = 1;
  Open();
  Click(1003, 257);  // first name, y = panelY + 230
  EXPECT_EQ(controls.ports[1].present, 0);
  EXPECT_EQ(controls.ports[2].present, 1);
  EXPECT_EQ(Frame().mouseHit1, 0) << "the click is consumed";
  Click(1003, 272);  // second line, 15 pixels lower
  Click(1003, 257);
  EXPECT_EQ(controls.ports[1].present, 1);
  EXPECT_EQ(controls.ports[2].present, 0);
  controls.joystickCount = 0;
}

TEST_F(SettingsPanel, ApplySavesAndOpensTheChosenMode) {
  SetFakeGraphicsModes({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}});
  ApplyGraphicsSettings();
  ASSERT_EQ(Gfx().modeCount, 3);
  Open();
  int* settings = ::Setup().settings;
  settings[kSetModeIndex] = 2;
  Click(30, 106);  // on to 1280 x 720
  ASSERT_EQ(settings[kSetWidth], 1280);
  EXPECT_EQ(Gfx().chosenWidth, 800) << "nothing changes before Apply";
  Click(25, 285);  // "Apply" at (20, panelY + 260)
  EXPECT_EQ(Frame().settingsOpen, 0);
  EXPECT_EQ(Frame().mouseHit1, 0) << "the click is consumed";
  EXPECT_EQ(Gfx().chosenWidth, 1280);
  EXPECT_EQ(Gfx().chosenHeight, 720);
  EXPECT_EQ(Gfx().screenWidth, 1600) << "a 16:9 mode draws on the wide virtual screen";
  EXPECT_EQ(settings[kSetWidescreen], 1);
  std::string saved;
  ASSERT_TRUE(ReadAllBytes("../Setup.ini", saved));
  EXPECT_NE(saved.find("Width=1280"), std::string::npos);
  DrawSettingsPanel();
  EXPECT_LT(PanelY(), 20);
  // Leave the display as the other tests expect it.
  settings[kSetWidth] = 800;
  settings[kSetHeight] = 600;
  ApplyGraphicsSettings();
  SetFakeGraphicsModes({});
}

}  // namespace
