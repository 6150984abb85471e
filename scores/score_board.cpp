// The score board: the top-16 table of the current settings, the graph of the
// recent games with a details box, and the pruning that keeps the score list
// small. Also the name entry that runs after each play.
#include "scores/score_board.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/identity.h"
#include "engine/services/clock.h"
#include "engine/services/graphics.h"
#include "engine/services/input.h"
#include "engine/services/random.h"
#include "engine/services/text.h"
#include "scores/closing.h"
#include "scores/controls.h"
#include "scores/score_file.h"
#include "scores/timestamp.h"

namespace {

constexpr int kRanks = 25;
constexpr int kTableRows = 16;
constexpr int kKeptRecent = 50;  // matching records kept whether ranked or not
constexpr int kGraphHeight = 150;
constexpr int kPointSpacing = 18;
constexpr int kBadgeCount = 0;  // this game awards no badges
constexpr int kColumnGap = 8;     // between a row's name and its score
constexpr int kDetailsWidth = 318;  // the details box's width inside its margins

bool Ranked(const Scores* r, const Scores* const table[26]) {
  for (int k = 1; k <= kRanks; ++k) {
    if (table[k] == r) return true;
  }
  return false;
}

// Height of a graph point: score scaled so the best one reaches the top. Wide
// arithmetic and a clamp, because a damaged file may hold any 64-bit score.
float PointHeight(int64_t score, int64_t best) {
  __int128 v = static_cast<__int128>(score) * kGraphHeight / best;
  if (v > 1000000) v = 1000000;
  if (v < -1000000) v = -1000000;
  return static_cast<float>(static_cast<int64_t>(v));
}

}  // namespace

BoardState& Board() {
  static BoardState state;
  return state;
}

bool MatchesKey(const Scores& r, const TableKey& key) {
  return r.Level == key.level && r.GameMode == key.gameMode && r.GameFlags == key.gameFlags;
}

int64_t RankScores(const std::list<Scores>& list, const TableKey& key, const Scores* table[26]) {
  for (int k = 0; k <= kRanks; ++k) table[k] = nullptr;
  int64_t best = 0;
  for (const Scores& r : list) {
    if (!MatchesKey(r, key)) continue;
    if (r.Score > best) best = r.Score;
    int pos = 0;
    for (int k = 1; k <= kRanks && pos == 0; ++k) {
      if (table[k] != nullptr && table[k]->Score < r.Score) pos = k;
    }
    for (int k = 1; k <= kRanks && pos == 0; ++k) {
      if (table[k] == nullptr) pos = k;
    }
    if (pos == 0) continue;  // the table is full of scores at least as good
    for (int k = kRanks; k > pos; --k) table[k] = table[k - 1];
    table[pos] = &r;
  }
  return best > 0 ? best : 1;
}

void DrawScoreBoard(int slide, int gameMode, int level, int gameFlags) {
  BoardState& b = Board();
  std::list<Scores>& list = ScoreData().ScoreList;
  const TableKey key{level, gameMode, gameFlags};
  const int W = Gfx().screenWidth, H = Gfx().screenHeight;

  b.BoardSelected = nullptr;
  b.BestScore = RankScores(list, key, b.ScoreTable);

  // Panel and the line between the table and the graph.
  const float x0 = W - 8 - slide;
  SetScaleXY(1);
  ResetDrawState();
  SetColourAlpha(0, 0, 0, 0.6f);
  DrawRect(x0, H - 432, 322, 422);
  SetColourAlpha(0, 0, 80, 1);
  DrawLine(x0, H - 160, W - 8, H - 160);

  // Graph, newest game rightmost; pruning happens in the same walk.
  int n = 0;
  int gx = W + 306 - slide + b.BoardScroll;
  bool havePrevious = false;
  float px = 0, py = 0;
  for (auto it = list.begin(); it != list.end();) {
    const Scores* r = &*it;
    if (!MatchesKey(*r, key)) {
      ++it;
      continue;
    }
    ++n;
    if (n == b.BoardPinned && b.BoardSelected == nullptr) b.BoardSelected = r;
    const bool prune = n > kKeptRecent && !Ranked(r, b.ScoreTable);
    if (gx > W - 14 - slide) {
      const float v = PointHeight(r->Score, b.BestScore);
      const float y = (H - 10) - v;
      SetColourAlpha(255 - v, 255, 80, 1);
      DrawSprite(Assets().imgIcons, gx - 8, y - 8, 7, 1);
      if (havePrevious) {
        SetColourAlpha(255, 80 + v, 80, 1);
        DrawLine(px, py, gx, y);
      }
      SetColourAlpha(0, 0, 0, 0.3f);
      DrawLine(gx - 9, H - 160, gx - 9, H - 11);
      havePrevious = true;
      px = gx;
      py = y;
      if (MouseInRect(gx - 9, H - 160, 19, kGraphHeight)) {
        b.BoardSelected = r;
        if (MouseDown(1)) b.BoardPinned = n;
      }
      if (b.BoardSelected == r) {
        SetColourAlpha(255, 255, 255, 0.3f);
        DrawRect(gx - 9, H - 160, 19, kGraphHeight);
      }
      gx -= kPointSpacing;
    }
    if (prune) {
      // A record pruned in this frame shows no details.
      if (b.BoardSelected == r) b.BoardSelected = nullptr;
      it = list.erase(it);
      continue;
    }
    if (b.BoardSelected == r && MouseDown(1)) b.BoardPinned = n;
    ++it;
  }

  if (MouseInRect(W - 12 - slide, H - 160, 32, kGraphHeight) && b.BoardScroll < 1000) {
    b.BoardScroll += 8;
  }
  if (MouseInRect(W + 270 - slide, H - 160, 62, kGraphHeight) && b.BoardScroll > 0) {
    b.BoardScroll -= 8;
  }

  // The table; ranks 17..25 only keep their records from being pruned.
  SetImageFont(CompactFont());
  int rows = 0;
  for (int k = 1; k <= kTableRows; ++k) {
    const Scores* r = b.ScoreTable[k];
    if (r == nullptr) continue;
    ++rows;
    const float y = H - 436 + (k - 1) * 17;
    if (k == b.BoardPinned - 1000 && b.BoardSelected == nullptr) b.BoardSelected = r;
    SetColourAlpha(255, 255, 255, 1);
    if (MouseInRect(W - 6 - slide, y, 320, 18)) {
      b.BoardSelected = r;
      if (MouseDown(1)) b.BoardPinned = k + 1000;
    }
    const std::string score = Right("000000000000" + std::to_string(r->Score), 12);
    // The name keeps to its column: a long name of wide letters would run into the score.
    DrawTextFitted(W - 6 - slide, y, Left(r->Name, 24), 320 - TextWidth(score) - kColumnGap);
    DrawTextAligned(W + 314 - slide, y, score, 2, 0);
    if (b.BoardSelected == r) {
      SetColourAlpha(255, 255, 255, 0.3f);
      DrawRect(W - 6 - slide, y, 320, 17);
    }
  }

  if (rows > 10) {
    if (MilliSecs() % 10000 > 5000) {
      SetColourAlpha(0, 0, 110, 0.7f);
    } else {
      SetColourAlpha(0, 0, 80, 0.6f);
    }
    DrawRect(W - 12 - slide, 0, 330, 200);
    SetImageFont(CompactFont());
    const float cx = W - 10 - (slide + 2) / 2;
    SetColourAlpha(255, 255, 0);
    DrawTextAligned(cx, 20, "You've been enjoying", 1, 1);
    DrawTextAligned(cx, 38, gameTitle, 1, 1);
    DrawTextAligned(cx, 56, gameSubtitle, 1, 1);
    SetColourAlpha(255, 128, 0);
    DrawTextAligned(cx, 90, "Why not thank Tarnwick", 1, 1);
    DrawTextAligned(cx, 108, "for making yet another", 1, 1);
    DrawTextAligned(cx, 126, "free downloadable game!", 1, 1);
    SetColourAlpha(0, 128, 255);
    DrawTextAligned(cx, 165, kAuthorWebAddress, 1, 1);
  }

  const Scores* sel = b.BoardSelected;
  if (sel != nullptr) {
    SetColourAlpha(255, 255, 255, 0.6f);
    DrawRect(W - 12 - slide, H - 576, 330, 140);
    SetImageFont(Assets().fonts[1]);
    SetColourAlpha(80, 80, 0);
    DrawTextFitted(W - 6 - slide, H - 572, sel->Name, kDetailsWidth);
    SetColourAlpha(0, 0, 80);
    // The enlarged name font needs its whole line above the score, or a long
    // name's descenders reach into it.
    const float scoreY = H - 572 + (Assets().fontScaleA > 1 ? TextHeight() : 21);
    DrawTextAligned(W + 314 - slide, scoreY, std::to_string(sel->Score), 2, 0);
    SetImageFont(Assets().fonts[4]);
    SetColourAlpha(0, 80, 0);
    if (sel->Best[30] == 1) DrawTextAligned(W - 6 - slide, H - 526, "Complete!", 0, 1);
    SetImageFont(Assets().fonts[3]);
    SetColourAlpha(0, 0, 0);
    DrawTextAligned(W - 6 - slide, H - 440,
                    DateText(sel->Timestamp) + ", " + TimeText(sel->Timestamp), 0, 2);
    SetScaleXY(0.28f);
    SetColourAlpha(255, 255, 255);
    int drawn = 0;
    for (int k = 1; k <= kBadgeCount; ++k) {
      if (!BitSet(sel->Badges, k)) continue;
      DrawSprite(Assets().imgBadges, W - 6 - slide + 20 * drawn, H - 500, k - 1, 1);
      ++drawn;
    }
    SetScaleXY(1);
  }
}

// --- name entry ---

int NameCharAllowed(int code) { return code >= 32 && code <= 255 && code != '|' && code != 127; }

void EditName(std::string& name, int typed, bool backspace) {
  if (NameCharAllowed(typed)) name += static_cast<char>(typed);
  if (backspace && !name.empty()) name.pop_back();
}

NameLine FitNameLine(const std::string& name, int screenW) {
  const float room = screenW - 2 * kNameMargin;
  const int width = TextWidth(name), caret = TextWidth("_");
  // Centred on the name alone, so the name keeps still while the caret blinks
  // after it (measured at its widest look).
  if ((width + 1) / 2 + caret <= room / 2) return {name, 1, float(screenW / 2 - width / 2)};
  const float line = float(width + caret);
  // Smaller but whole: the player checks the full name before confirming it.
  if (line * kMinNameScale <= room) {
    const float scale = std::min(1.0f, room / line);
    return {name, scale, (float(screenW) - scale * line) / 2};
  }
  // Like any text field: the letters being typed and the caret stay in view.
  auto fits = [&](size_t start) {
    return float(TextWidth(".." + name.substr(start)) + caret) * kMinNameScale <= room;
  };
  size_t lo = 1, hi = name.size();  // hi always fits: ".." alone
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return {".." + name.substr(hi), kMinNameScale, kNameMargin};
}

namespace {

// A pad's start or fire control of any binding set (the first pad's A while
// nothing is bound for it), so a pad confirms the name as it stands. Keys
// bound to start or fire are letters like any other here: the player is
// typing with them. The settings panel, while open, has the pad to itself.
bool PadFireHeld() {
  if (Frame().settingsOpen == 1) return false;
  for (int set = 1; set <= 4; ++set)
    if (PadControlDown(10, set) || PadControlDown(11, set)) return true;
  return false;
}

// The keys that confirm a name; they must be let go before and after the screen.
bool ConfirmHeld() { return KeyDown(27) || KeyDown(13) || MouseDown(1) || PadFireHeld(); }

void DrawNameBackground(int W, int H) {
  SetAngle(-45);
  float c = 50.0f;
  for (int y = 0; y <= H; y += 10) {
    c += 0.5f;
    SetColourAlpha(100 - c, 0, c);
    DrawRect(-100, 3 * y, W + 1800, 30);
  }
  ResetDrawState();
}

}  // namespace

void EnterName() {
  std::string& name = ScoreData().PlayerName;
  const int W = Gfx().screenWidth, H = Gfx().screenHeight;
  FlushKeys();
  while (ConfirmHeld()) IdleWait();
  KeyHit(13);  // a Return pressed while we waited is not a confirmation
  KeyHit(8);
  bool confirmed = false;
  while (!confirmed) {
    BeginFrame(1);
    DrawNameBackground(W, H);
    EditName(name, GetChar(), KeyHit(8) > 0);
    SetColourAlpha(0, 255, 0);
    SetImageFont(Assets().fonts[6]);
    DrawTextAligned(W / 2, H / 2 - 100, "Enter Your Name", 1, 1);
    SetImageFont(Assets().fonts[5]);
    const std::string cursor = MilliSecs() % 600 < 300 ? "_" : " ";
    const NameLine fitted = FitNameLine(name, W);
    SetScaleXY(fitted.scale);
    DrawText(fitted.text + cursor, fitted.x, H / 2 - fitted.scale * float(TextHeight() / 2));
    SetScaleXY(1);
    confirmed = KeyHit(13) > 0 || MouseDown(1) || KeyDown(27) || PadFireHeld();
    EndFrame(0);
  }
  SeedRnd(SeedFromClock());
  while (ConfirmHeld()) IdleWait();
}
