// The shipped hero's body against the movement rules: where the head stops
// under a ceiling, and how steadily a wall holds him, on the ground and in a
// slide, on either side and at either speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/graphics.h"
#include "game/game_images.h"
#include "game/play_state.h"
#include "tests/game/game_fixture.h"
#include "tests/support/headless.h"

namespace {

// A room 20 cells tall with a wall from top to bottom in column 8 (mirrored:
// column 3) and a one-cell ceiling in row 16 over column 4, a cell above the
// standing hero's head; the floor is row 19.
std::vector<std::string> WallLevel(bool wallOnLeft) {
  std::vector<std::string> rows;
  rows.push_back("############");
  for (int r = 1; r < 19; r++) {
    std::string row = "#.......#..#";
    if (r == 16) row[4] = '#';
    if (r == 18) row[2] = 'S';
    rows.push_back(row);
  }
  rows.push_back("############");
  if (wallOnLeft)
    for (std::string& row : rows) std::reverse(row.begin(), row.end());
  return rows;
}

// The topmost opaque row of each 128 x 128 frame of the hero's sheet.
std::vector<int> FrameTops() {
  Pixmap sheet = LoadPixmap(SourceDir() + "/Files/241/usezanku.png");
  std::vector<int> tops(64, 128);
  for (int f = 0; sheet != 0 && f < 64; f++) {
    const int x0 = f % 8 * 128, y0 = f / 8 * 128;
    for (int y = 0; y < 128 && tops[f] == 128; y++)
      for (int x = 0; x < 128; x++)
        if ((ReadPixel(sheet, x0 + x, y0 + y) & 0xFFFFFF) != 0 &&
            ReadPixel(sheet, x0 + x, y0 + y) >> 24 != 0) {
          tops[f] = y;
          break;
        }
  }
  if (sheet != 0) FreePixmap(sheet);
  return tops;
}

struct Figures {
  float groundJitter = 0;  // spread of the drawn x while running into the wall
  int slideFrames = 0;     // frames from the wall's first touch to the landing
  int slideGaps = 0;       // frames of the slide in which the wall let go
  int tapsTaken = 0;       // one-frame jump taps during a slide that jumped, of 39
  int headInMask = 0;      // mask rows above the ceiling line after a bump
  int headInDrawn = 0;     // drawn rows (of the frame then shown) above it
};

Figures Measure(bool wallOnLeft, int slow) {
  Figures m;
  const std::vector<std::string> level = WallLevel(wallOnLeft);
  const PlayerInput toward = Hold(!wallOnLeft, wallOnLeft, false);
  const PlayerInput towardAndJump = Hold(!wallOnLeft, wallOnLeft, true);
  const PlayerInput none = Hold(false, false, false);
  auto column = [&](int c) { return 64.0f * (wallOnLeft ? 11 - c : c) + 32; };

  // On the ground, running into the wall.
  auto world = StartedWorld(level);
  float lo = 1e9f, hi = -1e9f;
  for (int frame = 0; frame < 100; frame++) {
    if (frame >= 60) lo = std::min(lo, world->play.px), hi = std::max(hi, world->play.px);
    Step(*world, toward, slow);  // the player is drawn where the last frame left him
  }
  m.groundJitter = hi - lo;
  EXPECT_EQ(world->play.px, column(7)) << "he never reached the wall";

  // Dropped two columns from the wall, high up, holding toward it: he
  // reaches it at full speed and slides a long way down.
  world = StartedWorld(level);
  PlayState& p = world->play;
  p.px = column(5);
  p.py = 64 * 3;
  for (int frame = 0; frame < 60 && p.moveState != 2; frame++) Step(*world, toward, slow);
  EXPECT_EQ(p.moveState, 2) << "no slide began";
  const PlayWorld slideStart = *world;
  for (int frame = 0; frame < 200; frame++) {
    Step(*world, toward, slow);
    if (p.groundTimer > 0) break;
    m.slideFrames++;
    m.slideGaps += p.moveState != 2;
  }
  EXPECT_GT(m.slideFrames, 39) << "too short a slide for the taps";
  for (int tap = 0; tap < 39; tap++) {
    *world = slideStart;
    for (int k = 0; k < tap; k++) Step(*world, toward, slow);
    Step(*world, towardAndJump, slow);
    m.tapsTaken += p.vy < 0 && (wallOnLeft ? p.vx > 0 : p.vx < 0);
  }

  // A jump under the ceiling of column 4: where the head rests after the bump.
  *world = *StartedWorld(level);
  p.px = column(4);
  Step(*world, none, slow);
  Step(*world, Hold(false, false, true), slow);
  static const std::vector<int> tops = FrameTops();
  const int ceiling = 64 * 17;
  bool bumped = false;
  for (int frame = 0; frame < 40 && !bumped; frame++) {
    const bool rising = p.vy < 0;
    Step(*world, none, slow);
    bumped = rising && p.vy == 0 && p.groundTimer == 0;
    if (!bumped) continue;
    const int frameTop = static_cast<int>(p.py) - 128;  // the frame is drawn from here
    m.headInMask = ceiling - (frameTop + tops[7]);
    m.headInDrawn = ceiling - (frameTop + tops[p.animTick / 3 + 8]);
  }
  EXPECT_TRUE(bumped) << "the jump never reached the ceiling";
  return m;
}

TEST(HeroFitTest, WallsHoldHimSteadilyAndCeilingsStopHisHead) {
  ASSERT_TRUE(GraphicsServiceReady());
  const GameImages saved = GameImg();
  InstallShippedImages();
  struct Case { bool wallOnLeft; int slow; };
  for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 1}}) {
    const Figures m = Measure(c.wallOnLeft, c.slow);
    const std::string name = std::string(c.wallOnLeft ? "left" : "right") + " wall, " +
                             (c.slow ? "slow" : "normal") + " speed";
    std::printf("%s: ground jitter %.1f px, slide gaps %d of %d frames, taps taken %d of 39, head %d px "
                "(mask) / %d px (drawn) into the ceiling\n",
                name.c_str(), m.groundJitter, m.slideGaps, m.slideFrames, m.tapsTaken, m.headInMask,
                m.headInDrawn);
    EXPECT_EQ(m.groundJitter, 0) << name;
    EXPECT_EQ(m.slideGaps, 0) << name;
    EXPECT_EQ(m.tapsTaken, 39) << name;
    EXPECT_LE(std::abs(m.headInMask), 4) << name;
    EXPECT_LE(std::abs(m.headInDrawn), 4) << name;
  }
  GameImg() = saved;
}

}  // namespace
