// The program's one random generator.
#pragma once
#include <cstdint>

// Seeds the generator; seed 0 is replaced by 0x1234.
void SeedRnd(int32_t seed);
// The seed the generator was last seeded with.
int32_t RndSeed();
// Integer in min..max, both ends included (arguments may come in either order).
int Rand(int min, int max);
// Float in [min, max).
double Rnd(double min = 0.0, double max = 1.0);
// The generator's whole state, for saving and restoring a play exactly.
uint64_t RndState();
void SetRndState(uint64_t state);

// Keeps the generator's course over a scope: whatever is seeded or drawn
// inside it, the draws after it are the ones that would have come without it.
struct RandomCourseKept {
  uint64_t state = RndState();
  RandomCourseKept() = default;
  RandomCourseKept(const RandomCourseKept&) = delete;
  RandomCourseKept& operator=(const RandomCourseKept&) = delete;
  ~RandomCourseKept() { SetRndState(state); }
};
