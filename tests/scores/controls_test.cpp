#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/services/input.h"
#include "engine/setup_file.h"
#include "scores/controls.h"

namespace {

void Key(int key, bool down) {
  InputEvent e;
  e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
  e.code = key;
  PostInputEvent(e);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInput();
    Controls() = ControlsState{};
  }
  void TearDown() override {
    ResetInput();
    Controls() = ControlsState{};
  }
  void Script(const std::string& text) {
    std::string why;
    ASSERT_TRUE(ParseInputScript(text, &why)) << why;
  }
};

TEST_F(ControlsTest, KeyNamesCoverKeysAndJoystickInputs) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {
      {13, "Return"},     {100, "4"},         {226, "\\"},         {220, "\\"},
      {300, "Y-"},        {331, "1"},         {370, "Up"},         {0, "?!"},
      {1, "Left Mousebutton"}, {8, "Backspace"}, {19, "Pause"},    {33, "Page Up"},
      {48, "0"},          {57, "9"},          {65, "A"},           {90, "Z"},
      {92, "Sys Right"},  {106, "*"},         {109, "-"},          {111, "/"},
      {112, "F1"},        {123, "F12"},       {145, "ScrollLock"}, {160, "LShift"},
      {165, "RAlt"},      {175, "Volume Up"}, {186, ";"},          {192, "'"},
      {219, "["},         {222, "#"},         {223, "`"},
      {47, "17"},         {16, "-14"},        {255, "Z+"},         // unlisted keys: by m
      {311, "R+"},        {373, "Left"},      {425, "Right"},      {478, "Down"},
      {349, "19"},        {305, "Z+"},        {456, "U-"},         {309, "V+"},
      {-5, "-35"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << "code " << c.code;
}

TEST_F(ControlsTest, InputDownReadsKeysAndCalibratedJoysticks) {
  // Port 1 rests with its Z axis at -1 (a raw trigger); port 3 has no hat flag
  // because its hat was not centred at calibration; port 2 is empty.
  Script("0 joy 0 connect 20 Pad\n0 joy 0 axis Z -1\n"
         "0 joy 2 connect 4 Stick\n0 joy 2 hat 0.5\n"
         "1 joy 0 axis Y -0.5\n1 joy 0 axis X 0.29\n1 joy 0 axis Z -0.65\n"
         "1 joy 0 hat 0.125\n1 joy 0 button 3 down\n1 joy 0 button 19 down\n"
         "1 joy 2 hat 0\n1 joy 2 axis R 0.5\n");
  CalibrateJoysticks();
  EXPECT_EQ(Controls().joystickCount, 3);
  EXPECT_EQ(Controls().ports[1].present, 1);
  EXPECT_EQ(Controls().ports[2].present, 0);
  EXPECT_EQ(Controls().ports[3].hatCentred, 0);
  EXPECT_EQ(Controls().ports[1].rest[2], -1.0f);
  OnFlip(1);
  Key(90, true);
  Key(8, true);
  struct Case {
    int code;
    int held;
  } cases[] = {
      {90, 1},   {88, 0},   {8, 0},  {9, 0},  {255, 0}, {299, 0}, {-300, 0},  // keys
      {300, 1},  {301, 0},  {302, 0}, {303, 0},  // Y- held, X+ only 0.29 from rest
      {304, 0},  {305, 1},  // Z moved 0.35 up from its rest of -1
      {306, 0},  {311, 0},  {312, 0},            // U, R at rest; m 12 is not an input
      {320, 1},  {325, 1},  {328, 0}, {323, 0},  // hat 0.125: up and right
      {333, 1},  {349, 1},  {330, 0}, {350, 0},  // buttons 3 and 19; code 350 is port 2
      {370, 0},  {380, 0},                       // port 2 is empty
      {420, 0},  {411, 1},                       // port 3: no hat flag; R+ held
      {500, 0},  {550, 0},  {1000, 0}, {INT_MAX, 0}, {INT_MIN, 0},  // beyond port 4
  };
  for (const Case& c : cases) EXPECT_EQ(InputDown(c.code), c.held) << "code " << c.code;

  ::Setup().keyBindings[10] = 333;
  ::Setup().keyBindings[20 + 10] = 88;
  ::Setup().keyBindings[100] = 90;
  EXPECT_EQ(ControlDown(10, 1), 1);
  EXPECT_EQ(ControlDown(10, 2), 0);
  EXPECT_EQ(ControlDown(0, 6), 1) << "slot 100 is the last binding";
  EXPECT_EQ(ControlDown(1, 6), 0) << "past the table";
  EXPECT_EQ(ControlDown(0, 0), 0);
  EXPECT_EQ(ControlDown(-1, 1), 0);
  SetDefaultSettings();
}

TEST_F(ControlsTest, ScanInputFindsInputsInOrder) {
  struct Case {
    const char* events;  // delivered at the flip of its row
    int found;
  } cases[] = {
      {"", 0},
      {"joy 1 button 0 down", 380},
      {"joy 0 button 20 down", 380},  // above the scanned buttons
      {"joy 0 button 18 down", 348},
      {"joy 0 hat 0.75", 323},
      {"joy 0 hat 0.625", 348},  // only the four exact directions
      {"joy 0 axis R -0.5", 310},
      {"joy 0 axis U 0.5", 307},
      {"joy 0 axis X 0.9", 303},
      {"joy 0 axis Y 0.4", 301},
      {"press 255", 255},
      {"press LShift", 160},  // the generic Shift code is passed over
      {"press Backspace", 8},
      {"press F12", 0},  // F12 hides everything
      {"release F12", 8},
      {"press F11", 0},
  };
  long frame = 1;
  std::string script;
  for (const Case& c : cases) {
    if (*c.events) script += std::to_string(frame) + " " + c.events + "\n";
    ++frame;
  }
  Script("0 joy 0 connect 24 Pad\n0 joy 1 connect 4 Pad Two\n" + script);
  CalibrateJoysticks();
  frame = 1;
  for (const Case& c : cases) {
    OnFlip(frame++);
    EXPECT_EQ(ScanInput(), c.found) << "after '" << c.events << "'";
  }
}

TEST_F(ControlsTest, PadsPluggedInOrOutWhileRunning) {
  Script("0 joy 0 connect 8 First\n"
         "1 joy 0 button 2 down\n1 joy 0 axis X -0.8\n"
         "2 joy 0 disconnect\n"
         "3 joy 0 connect 8 Second\n3 joy 0 axis Y 0.6\n"
         "4 joy 0 axis Y 0.2\n"
         "5 joy 1 connect 4 Third\n5 joy 1 button 1 down\n");
  ::Setup().keyBindings[10] = 332;
  CalibrateJoysticks();
  OnFlip(1);
  EXPECT_EQ(ControlDown(10, 1), 1);
  EXPECT_EQ(InputDown(302), 1);
  OnFlip(2);
  EXPECT_EQ(ControlDown(10, 1), 0) << "an unplugged pad is not held";
  EXPECT_EQ(InputDown(302), 0);
  EXPECT_EQ(ScanInput(), 0);
  EXPECT_EQ(::Setup().keyBindings[10], 332) << "bindings stay";
  OnFlip(3);
  EXPECT_EQ(InputDown(301), 0) << "a new pad is calibrated as it is";
  EXPECT_EQ(Controls().ports[1].name, "Second");
  OnFlip(4);
  EXPECT_EQ(InputDown(300), 1) << "0.4 below its rest";
  OnFlip(5);
  EXPECT_EQ(ScanInput(), 300);
  EXPECT_EQ(InputDown(381), 1) << "a pad on a port start-up never saw";
  EXPECT_EQ(Controls().joystickCount, 2);
  // The player switches the pad off in the settings panel: it stays off while plugged in.
  Controls().ports[2].present = 0;
  EXPECT_EQ(InputDown(381), 0);
  EXPECT_EQ(ScanInput(), 300);
  EXPECT_EQ(Controls().ports[2].present, 0);
  SetDefaultSettings();
}

}  // namespace
