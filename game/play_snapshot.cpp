// Whole and compact snapshots of a play.
#include "game/play_snapshot.h"

#include <algorithm>

#include "engine/services/random.h"

namespace {

// Brings any count of degrees into 0..359, negative ones included: -90 % 360 is -90, so 270 is
// returned.
int Mod360(long degrees) {
  const long d = degrees % 360;
  return static_cast<int>(d < 0 ? d + 360 : d);
}

}  // namespace

PlaySnapshot SavePlay(const PlayWorld& world) { return PlaySnapshot{world, RndState()}; }

void RestorePlay(const PlaySnapshot& snapshot, PlayWorld& world) {
  world = snapshot.world;
  SetRndState(snapshot.rnd);
}

// Each cell's spin is mapped to its place in spins_, the distinct spins in order of first
// appearance, so a prediction works out one turn per distinct spin rather than per cell.
PlayStart::PlayStart(const PlayWorld& started) : start_(started.field) {
  const size_t cells = start_.kind.size();
  startTurned_.resize(cells);
  spinClass_.resize(cells);
  for (size_t i = 0; i < cells; i++) {
    startTurned_[i] = Mod360(start_.angle[i]);
    const int spin = start_.spin[i];
    auto found = std::find(spins_.begin(), spins_.end(), spin);
    if (found == spins_.end()) found = spins_.insert(spins_.end(), spin);
    spinClass_[i] = static_cast<int>(found - spins_.begin());
  }
  // Sized once here so that Save can refill it on each call without growing it.
  predicted_.resize(cells);
}

void PlayStart::PredictAngles(long frames, std::vector<int>& angles) const {
  // Before the first frame nothing has turned, and the loaded angles may lie
  // outside 0..359; every frame's pass brings them into that range.
  if (frames == 0) {
    angles = start_.angle;
    return;
  }
  std::vector<int> turn(spins_.size());
  // One turn per distinct spin: spin 3 after 200 frames gives 600, which is 240.
  for (size_t k = 0; k < spins_.size(); k++) turn[k] = Mod360(frames * spins_[k]);
  // Fills only angles.size() entries, so the caller sizes angles to the cell count first.
  for (size_t i = 0; i < angles.size(); i++) {
    const int a = startTurned_[i] + turn[spinClass_[i]];
    // Both parts lie in 0..359, so one subtraction is enough: 300 + 240 = 540 gives 180.
    angles[i] = a >= 360 ? a - 360 : a;
  }
}

CompactPlaySnapshot PlayStart::Save(const PlayWorld& world) const {
  CompactPlaySnapshot snapshot{world.play, world.fx, world.cam, RndState(), {}};
  PredictAngles(world.play.frames, predicted_);
  const PlayingField& f = world.field;
  for (size_t i = 0; i < predicted_.size(); i++) {
    // A cell differing in any of its four values is stored whole.
    if (f.kind[i] != start_.kind[i] || f.hits[i] != start_.hits[i] ||
        f.spin[i] != start_.spin[i] || f.angle[i] != predicted_[i]) {
      snapshot.changes.push_back(
          {static_cast<int>(i), f.kind[i], f.angle[i], f.spin[i], f.hits[i]});
    }
  }
  return snapshot;
}

void PlayStart::Restore(const CompactPlaySnapshot& snapshot, PlayWorld& world) const {
  world.play = snapshot.play;
  world.fx = snapshot.fx;
  world.cam = snapshot.cam;
  PlayingField& f = world.field;
  f.kind = start_.kind;
  f.hits = start_.hits;
  f.spin = start_.spin;
  // Sized before prediction, which writes only as many angles as the vector holds.
  f.angle.resize(start_.angle.size());
  PredictAngles(snapshot.play.frames, f.angle);
  // The stored cells overwrite what the start and its prediction gave.
  for (const FieldChange& c : snapshot.changes) {
    f.kind[c.index] = c.kind;
    f.angle[c.index] = c.angle;
    f.spin[c.index] = c.spin;
    f.hits[c.index] = c.hits;
  }
  SetRndState(snapshot.rnd);
}
