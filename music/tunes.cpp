// The tunes on demand. The sequencer reseeds the program's one generator at
// every bar and pick; the play's own draws (a fireball's frame decides a hit)
// must not follow the tune, or a play would go otherwise with music on and a
// recording would not replay alike. So every entry into the sequencer keeps
// the generator's course as it was.
#include "music/tunes.h"

#include "engine/services/random.h"
#include "music/music.h"

void TuneFor(const char* name, bool musicOn) {
  RandomCourseKept keep;
  if (musicOn) {
    StartTune(name);
  } else {
    StopMusic();
  }
}

void UpdateTune() {
  RandomCourseKept keep;
  UpdateMusic();
}
