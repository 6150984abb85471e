// The score board on the title screen, and the name entry after a play.
#pragma once
#include <cstdint>
#include <list>
#include <string>

struct Scores;

// The settings a record must share to appear on the board.
struct TableKey {
  int32_t level = 0, gameMode = 0, gameFlags = 0;
};

struct BoardState {
  int BoardScroll = 0;                // graph scroll in pixels, 0..1000
  int BoardPinned = 0;                // 0 none, n the n-th matching record, 1000 + k table row k
  const Scores* ScoreTable[26] = {};  // ranks 1..25, rebuilt on every draw
  const Scores* BoardSelected = nullptr;
  int64_t BestScore = 1;
};
BoardState& Board();

// True when the record belongs to the table of key.
bool MatchesKey(const Scores& r, const TableKey& key);
// Ranks the matching records of list (newest first) into table[1..25], best
// first, newer before older on equal scores; returns the best score (at least 1).
int64_t RankScores(const std::list<Scores>& list, const TableKey& key, const Scores* table[26]);
// Ranks, prunes and draws the board (once per title frame). Records beyond the
// 50 most recent of the key that are not ranked are removed from ScoreList.
void DrawScoreBoard(int slide, int gameMode, int level, int gameFlags);

// 1 when the typed character may go into a name: the score file holds one byte
// per character and uses "|" between fields.
int NameCharAllowed(int code);
// Applies one frame's typing to a name: the typed character (0 for none) and
// whether Backspace was hit.
void EditName(std::string& name, int typed, bool backspace);
// How a name stands on the entry screen: the text before the caret, its scale
// and its left edge.
struct NameLine {
  std::string text;
  float scale = 1;
  float x = 0;
};
// The name and its caret laid across a screen screenW wide in the current font:
// centred at full size while they fit, then smaller, and past the smallest
// size that reads, its start gives way to ".." so the end and caret stay in view.
NameLine FitNameLine(const std::string& name, int screenW);
// The margin FitNameLine keeps each side, and the smallest scale it draws at.
inline constexpr float kNameMargin = 40;
inline constexpr float kMinNameScale = 0.5f;
// Lets the player confirm or edit PlayerName.
void EnterName();
