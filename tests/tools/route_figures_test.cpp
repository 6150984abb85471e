// The route's figures on a small level and a made-up way through it, where
// every figure can be counted by hand.
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"
#include "tools/route/route_figures.h"

namespace {

// Coins in columns 3, 4, 5 and 25; a crusher in column 3, lava in 14 and 15,
// a fire bar in 24.
const std::vector<std::string> kLevel = {
    "###############################",
    "...C...........................",
    "...oo....................o.....",
    "..S..o.........................",
    "###...........LL........F######",
    "###############################",
};

TEST(RouteFiguresTest, CountsCoinsTravelAndStretchesOfAKnownWay) {
  if (!GraphicsServiceReady()) GTEST_SKIP() << "needs the graphics service";
  auto world = StartedWorld(kLevel);
  const float startX = world->play.px;  // 160, column 2
  ASSERT_EQ(160, startX);

  // 120 frames right at 12 px (to x 1600, column 25), 30 frames back at 6 px;
  // coins after frames 10, 11, 41 and 150.
  std::vector<RouteFrame> frames;
  float x = startX;
  int coins = 0;
  for (int i = 0; i < 150; i++) {
    x += i < 120 ? 12 : -6;
    if (i == 9 || i == 10 || i == 40 || i == 149) coins++;
    frames.push_back({x, coins});
  }
  const RouteFigures f = MeasureRoute(frames, CountColumns(*world), startX);

  EXPECT_EQ(150, f.frames);
  EXPECT_EQ(4, f.coins);
  // Quarters of 150 frames: 0-37, 38-74, 75-112, 113-149 (from 0).
  EXPECT_EQ(2, f.coinsByQuarter[0]);
  EXPECT_EQ(1, f.coinsByQuarter[1]);
  EXPECT_EQ(0, f.coinsByQuarter[2]);
  EXPECT_EQ(1, f.coinsByQuarter[3]);
  EXPECT_EQ(109, f.longestWithoutCoin);  // after frame 41 to frame 150
  EXPECT_DOUBLE_EQ(1440, f.rightward);
  EXPECT_DOUBLE_EQ(180, f.leftward);
  EXPECT_EQ(2, f.firstColumn);
  EXPECT_EQ(25, f.lastColumn);
  // Stretches start at columns 2..6: coins 3 3 2 1 1, hazards 3 3 2 3 3.
  EXPECT_EQ(1, f.fewestCoins);
  EXPECT_EQ(5, f.fewestCoinsAt);
  EXPECT_EQ(2, f.fewestHazards);
  EXPECT_EQ(4, f.fewestHazardsAt);
}

}  // namespace
