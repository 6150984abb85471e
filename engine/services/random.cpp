// One generator for the whole program: xorshift64* seeded through splitmix64,
// so equal seeds give equal sequences on every machine.
#include "engine/services/random.h"

namespace {

struct RandomState {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  int32_t seed = 0x1234;
};

RandomState& Random() {
  static RandomState r;
  return r;
}

// One xorshift64* step: the three shifts advance the stored state, and the multiply scrambles only
// the returned value.
uint64_t Next() {
  uint64_t& x = Random().state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  return x * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void SeedRnd(int32_t seed) {
  if (seed == 0) seed = 0x1234;
  RandomState& r = Random();
  r.seed = seed;
  // The seed goes through uint32_t so a negative seed is not sign-extended (-1 becomes
  // 0xFFFFFFFF); the splitmix64 finaliser then spreads its bits over the whole state.
  uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  r.state = z ? z : 0x9E3779B97F4A7C15ull;  // xorshift must never hold 0
}

int32_t RndSeed() { return Random().seed; }

double Rnd(double min, double max) {
  // The top 53 bits are scaled by 1/2^53, so unit runs from 0 up to just below 1 and max itself is
  // never returned.
  double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
  return min + (max - min) * unit;
}

int Rand(int min, int max) {
  if (min > max) {
    int t = min;
    min = max;
    max = t;
  }
  // The span is worked out in 64 bits, so Rand(INT_MIN, INT_MAX) gives 2^32 without overflow;
  // Rand(3, 1) is swapped first and gives a span of 3.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

uint64_t RndState() { return Random().state; }
void SetRndState(uint64_t state) { Random().state = state ? state : 0x9E3779B97F4A7C15ull; }
