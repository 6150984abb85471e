// Recording and replaying one play, whatever keys or pads drove it: the lines
// name the play's own controls and their binding set.
#include "game/recording.h"

#include <map>
#include <sstream>

#include "engine/services/random.h"
#include "game/camera.h"
#include "game/play.h"
#include "game/play_state.h"

namespace {

const char* const kControls[] = {"right", "left", "jump"};

// The held flag of a control of a binding set (1..4), or null.
int* Held(PlayerInput& input, const std::string& name, int set) {
  if (set < 1 || set > 4) return nullptr;
  if (name == "right") return &input.right[set - 1];
  if (name == "left") return &input.left[set - 1];
  if (name == "jump") return &input.jump[set - 1];
  return nullptr;
}

void Line(PlayRecorder& r, long frame, const std::string& text) {
  r.lines.push_back(std::to_string(frame) + " " + text);
}

}  // namespace

void RecordFrameStart(PlayRecorder& r, long frame, const PlayerInput& input, int slowRun,
                      int flamesOn, int screenWidth, int screenHeight) {
  if (!r.started) {
    Line(r, frame, "slowrun " + std::to_string(slowRun));
    r.started = true;
    r.rnd = ~RndState();  // the first frame always notes the state
  }
  if (screenWidth != r.screenWidth || screenHeight != r.screenHeight) {
    Line(r, frame, "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight));
    r.screenWidth = screenWidth;
    r.screenHeight = screenHeight;
  }
  if (flamesOn != r.flamesOn) {
    Line(r, frame, "flames " + std::to_string(flamesOn));
    r.flamesOn = flamesOn;
  }
  if (RndState() != r.rnd) Line(r, frame, "random " + std::to_string(RndState()));
  PlayerInput now = input;
  for (int set = 1; set <= 4; ++set) {
    for (const char* name : kControls) {
      const int was = *Held(r.held, name, set) != 0, is = *Held(now, name, set) != 0;
      if (was != is) Line(r, frame, std::string(is ? "press " : "release ") + name + " " + std::to_string(set));
    }
  }
  r.held = now;
}

void RecordFrameEnd(PlayRecorder& r, const PlayWorld& world) {
  const PlayState& p = world.play;
  r.track.push_back({int(p.drawnX), int(p.drawnY), p.drawnFrame, p.drawnFacing});
  r.rnd = RndState();
}

long ReplayRecording(const std::vector<std::string>& lines, int livesOption, long frames,
                     PlayWorld& world, const std::string& levelPath,
                     const std::function<void(const PlayWorld&)>& each) {
  std::multimap<long, std::string> due;  // lines of one frame keep their order
  for (const std::string& line : lines) {
    std::istringstream in(line);
    long frame = 0;
    std::string rest;
    if (in >> frame && std::getline(in >> std::ws, rest)) due.emplace(frame, rest);
  }
  PlayerInput input;
  int slowRun = 0, flamesOn = 1, screenWidth = 1280, screenHeight = 960;
  auto apply = [&](long frame) {
    auto [from, to] = due.equal_range(frame);
    for (auto it = from; it != to; ++it) {
      std::istringstream in(it->second);
      std::string verb, name;
      in >> verb;
      if (verb == "slowrun") in >> slowRun;
      if (verb == "flames") in >> flamesOn;
      if (verb == "screen") in >> screenWidth >> screenHeight;
      if (verb == "random") {
        uint64_t state = 0;
        if (in >> state) SetRndState(state);
      }
      int set = 0;
      if ((verb == "press" || verb == "release") && in >> name >> set)
        if (int* held = Held(input, name, set)) *held = verb == "press";
    }
  };
  StartPlay(world, livesOption, levelPath);
  // The first frame's lines hold the random state after the start, and the
  // screen the camera started on, whatever this one is.
  apply(0);
  InitCamera(world.cam, world.play.px, world.play.py, screenWidth, screenHeight);
  long played = 0;
  while (played < frames && world.play.endCode == 0) {
    if (played > 0) apply(played);
    StepPlay(world, input, slowRun, flamesOn, screenWidth, screenHeight);
    ++played;
    if (each) each(world);
  }
  return played;
}
