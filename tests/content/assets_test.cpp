// Every shipped asset loads through the engine's own loaders with the size and
// frame layout the game expects.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"
#include "tests/support/headless.h"

namespace {

std::string Data(const std::string& path) { return SourceDir() + "/Files/" + path; }

}  // namespace

TEST(ShippedAssets, ImagesHaveTheirFrameLayouts) {
  UseHeadlessPlatform();
  struct Strip {
    const char* path;
    int cellW, cellH, frames;
  } strips[] = {
      {"241/usezanku.png", 128, 128, 64},   {"241/BG.png", 64, 64, 16},
      {"241/flame.png", 64, 64, 16},        {"241/flameb.png", 64, 64, 16},
      {"241/dart.png", 64, 64, 16},         {"241/ILoveMyBrick.png", 16, 16, 16},
      {"241/badges.png", 64, 64, 16},       {"Common/icons.png", 16, 16, 64},
  };
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.path);
    Pixmap whole = LoadPixmap(Data(s.path));
    ASSERT_NE(whole, 0);
    // The strip holds exactly the frames, read left to right, top to bottom.
    int across = PixmapWidth(whole) / s.cellW, down = PixmapHeight(whole) / s.cellH;
    EXPECT_EQ(PixmapWidth(whole) % s.cellW, 0);
    EXPECT_EQ(PixmapHeight(whole) % s.cellH, 0);
    EXPECT_EQ(across * down, s.frames);
    FreePixmap(whole);
    Image image = LoadAnimImage(Data(s.path), s.cellW, s.cellH, 0, s.frames, 3);
    ASSERT_NE(image, 0);
    EXPECT_EQ(ImageWidth(image), s.cellW);
    EXPECT_EQ(ImageHeight(image), s.cellH);
    EXPECT_EQ(ImageFrames(image), s.frames);
    FreeImage(image);
  }
  for (const char* single : {"241/inavelmocostume.png", "Common/logo.png", "Common/Grellow.png"}) {
    Image image = LoadImage(Data(single), 3);
    EXPECT_NE(image, 0) << single;
    EXPECT_GT(ImageWidth(image), 0) << single;
    FreeImage(image);
  }
  Pixmap level = LoadPixmap(Data("241/levels/001.png"));
  ASSERT_NE(level, 0);
  EXPECT_EQ(PixmapWidth(level), 512);
  EXPECT_EQ(PixmapHeight(level), 64);
  FreePixmap(level);
}

TEST(ShippedAssets, TheCollisionShapesSuitTheMovementRules) {
  UseHeadlessPlatform();
  AutoMidHandle(true);  // as the game loads them: handles at the frame centres
  Image tiles = LoadAnimImage(Data("241/BG.png"), 64, 64, 0, 16, 3);
  Image player = LoadAnimImage(Data("241/usezanku.png"), 128, 128, 0, 64, 3);
  ASSERT_NE(tiles, 0);
  ASSERT_NE(player, 0);
  // Tile frame 0 is the shape of every solid cell: opaque to its very corners.
  EXPECT_TRUE(MasksOverlap(tiles, 32, 32, 0, tiles, 32 + 63, 32 + 63, 0));
  EXPECT_FALSE(MasksOverlap(tiles, 32, 32, 0, tiles, 32 + 64, 32, 0));
  // The player's mask (frame 7) fits a one-cell shaft: placed in the middle of
  // a cell it touches neither neighbour, and its feet reach the frame's bottom.
  EXPECT_FALSE(MasksOverlap(player, 96, 64, 7, tiles, 32, 64, 0));
  EXPECT_FALSE(MasksOverlap(player, 96, 64, 7, tiles, 160, 64, 0));
  EXPECT_TRUE(MasksOverlap(player, 96, 64, 7, tiles, 96, 64 + 64 + 31, 0));
  EXPECT_FALSE(MasksOverlap(player, 96, 64, 7, tiles, 96, 64 + 64 + 32, 0));
  AutoMidHandle(false);
  FreeImage(tiles);
  FreeImage(player);
}

TEST(ShippedAssets, SoundsAndFontsLoad) {
  UseHeadlessPlatform();
  for (const char* sound : {"241/001.wav", "241/002.wav", "241/003.wav", "241/004.wav",
                            "241/005.wav", "241/010.wav", "241/011.wav", "241/012.wav",
                            "241/013.wav", "241/014.wav", "241/015.wav", "241/016.wav",
                            "Common/badgeget.wav"}) {
    Sound s = LoadSound(Data(sound), 0);
    EXPECT_NE(s, 0) << sound;
    EXPECT_GT(SoundLength(s), 0) << sound;
    FreeSound(s);
  }
  for (const char* font : {"Common/SVBasicManual.ttf", "Common/Blue Highway.ttf",
                           "Common/Acknowledge TT BRK.ttf"}) {
    Font f = LoadImageFont(Data(font), 24, 4);
    ASSERT_NE(f, 0) << font;
    SetImageFont(f);
    EXPECT_GT(TextWidth("Coins Collected 0007/0120"), 100) << font;
    EXPECT_GE(TextHeight(), 20) << font;
    SetImageFont(0);
    FreeFont(f);
  }
}
