/*
 * Tests building the mode list and applying the graphics settings on a headless platform that
 * reports the fixed mode list kDisplay. BuildModeList reduces the display modes to distinct usable
 * sizes and picks the requested one or keeps the one already chosen. ApplyGraphicsSettings opens
 * the chosen mode, sets the virtual screen size and the widescreen flag, and logs each step.
 * Because every apply also runs the engine test, the frame hook makes frames slow so that test
 * ends quickly.
 */
#include "engine/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine_test.h"
#include "engine/frame.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/graphics_internal.h"
#include "engine/services/platform.h"
#include "engine/setup_file.h"
#include "tests/engine/engine_fixture.h"

namespace {

// 640x480, 800x600, 1280x720, 1024x768, 1366x768 and 1920x1080 are usable, in this order.
const std::vector<GraphicsMode> kDisplay = {
    {640, 480, 32, 60},   {800, 600, 32, 60},   {800, 600, 16, 60},  {1280, 1024, 32, 60},
    {1280, 720, 32, 60},  {1024, 768, 24, 60},  {1024, 768, 16, 75}, {1366, 768, 32, 60},
    {720, 400, 32, 60},   {1920, 1080, 32, 60}, {0, 0, 32, 60},
};

// Goes back to the default settings first, so a case starts from 800 x 600 unless it asks for
// another size.
void Request(int w, int h) {
  SetDefaultSettings();
  ::Setup().settings[kSetWidth] = w;
  ::Setup().settings[kSetHeight] = h;
}

struct HeadlessGraphics {
  HeadlessGraphics() {
    PlatformOptions options;
    options.headless = true;
    InitPlatform(options);
    SetFakeGraphicsModes(kDisplay);
    Gfx() = GraphicsState();
    // Every apply runs the engine test; a slow machine ends it after two loads.
    SetEngineTestFrameHook([](int) { AdvanceVirtualClock(50); });
  }
  ~HeadlessGraphics() {
    SetEngineTestFrameHook(nullptr);
    ShutdownPlatform();
  }
};

// The log from the first line equal to from, up to and including the first line equal to to.
std::vector<std::string> Section(const std::vector<std::string>& log, const std::string& from,
                                 size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] != from) continue;
    for (size_t j = i; j < log.size() && out.size() < count; ++j) out.push_back(log[j]);
    break;
  }
  return out;
}

}  // namespace

TEST(GraphicsMode, ModeListKeepsUsableShapesOnceInDisplayOrder) {
  HeadlessGraphics platform;
  const struct {
    int w, h;
    int chosenW, chosenH, index;
  } cases[] = {
      {1024, 768, 1024, 768, 4},
      {1280, 720, 1280, 720, 3},
      {1280, 1024, 800, 600, 2},  // 5:4 is not usable: the previous mode stays
      {0, 0, 800, 600, 2},        // an unreadable size matches nothing
  };
  for (const auto& c : cases) {
    Gfx() = GraphicsState();
    Request(c.w, c.h);
    BuildModeList();
    const GraphicsState& g = Gfx();
    // Six of the eleven display entries are usable: repeated sizes, 5:4, 720x400 and 0x0 drop out.
    // The index stored in the settings counts from 1.
    ASSERT_EQ(g.modeCount, 6);
    std::string list;
    for (int i = 1; i <= g.modeCount; ++i) {
      list += std::to_string(g.modeWidth[i]) + "x" + std::to_string(g.modeHeight[i]) + " ";
    }
    EXPECT_EQ(list, "640x480 800x600 1280x720 1024x768 1366x768 1920x1080 ");
    EXPECT_EQ(g.chosenWidth, c.chosenW) << c.w << "x" << c.h;
    EXPECT_EQ(g.chosenHeight, c.chosenH) << c.w << "x" << c.h;
    EXPECT_EQ(::Setup().settings[kSetWidth], c.chosenW);
    EXPECT_EQ(::Setup().settings[kSetHeight], c.chosenH);
    EXPECT_EQ(::Setup().settings[kSetModeIndex], c.index) << c.w << "x" << c.h;
  }
  // After a change the previous mode is the one to fall back on.
  Request(1024, 768);
  BuildModeList();
  Request(1280, 1024);
  BuildModeList();
  // Gfx keeps the earlier 1024 x 768, so the refused request falls back to it rather than to the
  // defaults.
  EXPECT_EQ(Gfx().chosenWidth, 1024);
  EXPECT_EQ(::Setup().settings[kSetWidth], 1024);
  EXPECT_EQ(::Setup().settings[kSetModeIndex], 4);
}

TEST(GraphicsMode, ApplyOpensTheModeAndLogsEachStep) {
  HeadlessGraphics platform;
  GameFolderFixture folder;
  Request(1280, 720);
  ApplyGraphicsSettings();
  // The virtual screen is the display mode scaled by 1.25: 1280 x 720 gives 1600 x 900, and 1024 x
  // 768 below gives 1280 x 960.
  EXPECT_EQ(Gfx().screenWidth, 1600);
  EXPECT_EQ(Gfx().screenHeight, 900);
  EXPECT_EQ(::Setup().settings[kSetWidescreen], 1);
  EXPECT_EQ(GraphicsWidth(), 1280);
  EXPECT_EQ(GraphicsHeight(), 720);
  EXPECT_EQ(VirtualWidth(), 1600);
  EXPECT_EQ(Gfx().graphicsOpen, 1);
  std::vector<std::string> log = folder.LogLines();
  EXPECT_EQ(Section(log, "Applying Graphical Settings", 5),
            (std::vector<std::string>{"Applying Graphical Settings", "\tUsing OpenGL Driver",
                                      "\tResolution : 1280x720,0", "\tWidescreen mode!", ""}));
  ASSERT_GE(log.size(), 3u);
  // The log is framed: the second line and the last line are separator rows.
  EXPECT_EQ(log[1], "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  EXPECT_EQ(log.back(), "-=-=-=-=-=-=-=-=-=-=-=-=-=-");

  // Again from the settings panel: full screen at the first depth the display has.
  folder.ClearLog();
  ::Setup().settings[kSetWidth] = 1024;
  ::Setup().settings[kSetHeight] = 768;
  ::Setup().settings[kSetFullscreen] = 1;
  ::Setup().settings[kSetGfxEngine] = 1;
  // Graphics are already open, so this apply logs the mid-game change. Full screen takes 24 bits,
  // the first depth kDisplay lists for 1024 x 768, and engine 1 logs the DirectX 9 driver.
  ApplyGraphicsSettings();
  EXPECT_EQ(Gfx().screenWidth, 1280);
  EXPECT_EQ(Gfx().screenHeight, 960);
  EXPECT_EQ(::Setup().settings[kSetWidescreen], 0);
  EXPECT_EQ(Section(folder.LogLines(), "Applying Graphical Settings", 5),
            (std::vector<std::string>{"Applying Graphical Settings", "\tChanged Graphics Mode ingame.",
                                      "\tUsing DirectX 9 Driver", "\tResolution : 1024x768,24", ""}));
  EXPECT_TRUE(Frame().messages.empty());
}

TEST(GraphicsMode, FullScreenWithoutADepthOpensAWindowAndSaysSo) {
  HeadlessGraphics platform;
  GameFolderFixture folder;
  Request(1280, 1024);  // refused: the default 800 x 600 stays
  ::Setup().settings[kSetFullscreen] = 1;
  // The fake list is swapped after Request, so the default 800 x 600 has no full-screen depth. The
  // mode opens as a window at depth 0 and a message is queued.
  SetFakeGraphicsModes({{1024, 768, 32, 60}});
  Frame().messages.clear();
  ApplyGraphicsSettings();
  EXPECT_EQ(GraphicsWidth(), 800);
  EXPECT_EQ(::Setup().settings[kSetWidth], 800);
  EXPECT_EQ(Section(folder.LogLines(), "\tUsing OpenGL Driver", 2),
            (std::vector<std::string>{"\tUsing OpenGL Driver", "\tResolution : 800x600,0"}));
  ASSERT_FALSE(Frame().messages.empty());
  EXPECT_EQ(Frame().messages.front().txt, "Can't set to fullscreen in this resolution.");
}

TEST(GraphicsMode, FullScreenTheDisplayRefusesOpensAWindowAndSaysSo) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  HeadlessGraphics platform;
  // Switches to the real graphics service. If it will not start, the test restores it with
  // InitGraphicsService(true), as at its end, and skips.
  if (!InitGraphicsService(false)) {
    InitGraphicsService(true);
    GTEST_SKIP() << "no video system";
  }
  GameFolderFixture folder;
  // The list offers 1040 x 780 at 32 bits; the real display has no such mode
  // and refuses it when asked.
  SetFakeGraphicsModes({{1040, 780, 32, 60}});
  Request(1040, 780);
  ::Setup().settings[kSetFullscreen] = 1;
  Frame().messages.clear();
  ApplyGraphicsSettings();
  // The refused full-screen request still opens a window at the requested size and shows the same
  // message once.
  EXPECT_EQ(GraphicsOpen(), 1);
  EXPECT_EQ(GraphicsWidth(), 1040);
  EXPECT_EQ(GraphicsHeight(), 780);
  EXPECT_EQ(Section(folder.LogLines(), "\tUsing OpenGL Driver", 2),
            (std::vector<std::string>{"\tUsing OpenGL Driver", "\tResolution : 1040x780,32"}));
  ASSERT_EQ(Frame().messages.size(), 1u);
  EXPECT_EQ(Frame().messages.front().txt, "Can't set to fullscreen in this resolution.");
  InitGraphicsService(true);
}
