// Saving and restoring a play exactly: the player, the field, the hazards,
// brick pieces and embers, the camera and the random generator. Score pop-ups
// and sound channels are left out: nothing in a play reads them back.
#pragma once
#include <cstdint>
#include <vector>

#include "game/play_state.h"

// A whole copy of a play (about half a megabyte, most of it the field).
struct PlaySnapshot {
  PlayWorld world;
  uint64_t rnd = 0;
};

// Copies the world and the random generator's state.
PlaySnapshot SavePlay(const PlayWorld& world);
// Puts the world and the random generator back as they were saved.
void RestorePlay(const PlaySnapshot& snapshot, PlayWorld& world);

// One cell that differs from what its play's start predicts.
struct FieldChange {
  int index = 0;
  int kind = 0, angle = 0, spin = 0, hits = 0;
};

// A play stored as its changes against the field it started with: a few
// kilobytes, for searches that keep many plays at once.
struct CompactPlaySnapshot {
  PlayState play;
  EffectState fx;
  CameraState cam;
  uint64_t rnd = 0;
  std::vector<FieldChange> changes;
};

// The field of a play's first frame. Cells keep their kind and hits and only
// turn by their spin as frames pass, so a compact snapshot stores just the
// cells that did something else (coins taken, bricks stood on).
class PlayStart {
 public:
  // The world just after StartPlay, before its first frame.
  explicit PlayStart(const PlayWorld& started);
  CompactPlaySnapshot Save(const PlayWorld& world) const;
  void Restore(const CompactPlaySnapshot& snapshot, PlayWorld& world) const;

 private:
  // Each cell's angle after frames passes of its spin.
  void PredictAngles(long frames, std::vector<int>& angles) const;

  PlayingField start_;
  std::vector<int> startTurned_;  // start angle brought into 0..359
  std::vector<int> spinClass_;    // index into spins_ for each cell
  std::vector<int> spins_;        // the distinct spins of the field
  mutable std::vector<int> predicted_;
};
