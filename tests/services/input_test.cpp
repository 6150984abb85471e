/*
 * Exercises the input service through its public calls: events posted with PostInputEvent or
 * produced by a parsed script update key, mouse, text, joystick and request state, and the query
 * functions read that state back. Scripts schedule events by frame number and release them as
 * OnFlip and PumpEvents advance, while IdleWait moves a script on between flips. The fixture calls
 * ResetInput before and after each test, so one test's state does not leak into the next. A
 * recording test plays a session live, records it, reloads the recording as a script and compares
 * snapshots of both runs, and two SDL tests cover key mapping and virtual pads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/clock.h"
#include "engine/services/input.h"
#include "engine/services/input_internal.h"
#include "engine/services/input/sdl_input.h"
#include "engine/services/input/virtual_pad.h"

namespace {

// Builds an event with every field set, so callers name only the leading fields they need and the
// rest stay zero or empty.
InputEvent Event(InputEventType type, int code = 0, int port = 0, float x = 0, float y = 0,
                 const std::string& text = "") {
  InputEvent e;
  e.type = type;
  e.code = code;
  e.port = port;
  e.x = x;
  e.y = y;
  e.text = text;
  return e;
}

// Posts a key press or release straight into the input service, without any script.
void Key(int key, bool down) {
  PostInputEvent(Event(down ? InputEventType::KeyDown : InputEventType::KeyUp, key));
}

class InputTest : public ::testing::Test {
 protected:
  // Resetting on both sides clears scripts, queued characters, held keys and pending requests.
  void SetUp() override { ResetInput(); }
  void TearDown() override { ResetInput(); }
  // A script that must parse.
  void Script(const std::string& text) {
    // An ASSERT inside a helper only returns from the helper, so a parse failure prints the reason
    // but the calling test keeps running.
    std::string why;
    ASSERT_TRUE(ParseInputScript(text, &why)) << why;
  }
};

std::string TempPath(const std::string& name) {
  // Files go under gtest's temporary directory with a fixed prefix.
  return ::testing::TempDir() + "zanku_input_" + name;
}

TEST_F(InputTest, KeyHitCountsPressesSinceTheLastCall) {
  // KeyHit counts presses since its previous call and then resets, while KeyDown reports the
  // current state.
  Key(90, true);
  EXPECT_EQ(KeyHit(90), 1);
  EXPECT_EQ(KeyHit(90), 0) << "a second call in the same frame";
  EXPECT_EQ(KeyDown(90), 1);
  Key(90, true);  // a repeat while held is not a new press
  Key(90, false);
  Key(90, true);
  Key(90, false);
  // Of the four events, only the press that follows a release counts, so the hit count is 1 and
  // the key ends up released.
  EXPECT_EQ(KeyHit(90), 1);
  EXPECT_EQ(KeyDown(90), 0);
  // Codes outside the key table, such as 0, 256 and -5, read as 0.
  EXPECT_EQ(KeyHit(0), 0);
  EXPECT_EQ(KeyHit(256), 0);
  EXPECT_EQ(KeyDown(-5), 0);

  // Mouse buttons follow the same rules: two presses give a hit count of 2, and FlushMouse
  // releases held buttons.
  PostInputEvent(Event(InputEventType::MouseDown, 2));
  PostInputEvent(Event(InputEventType::MouseUp, 2));
  PostInputEvent(Event(InputEventType::MouseDown, 2));
  EXPECT_EQ(MouseHit(2), 2);
  EXPECT_EQ(MouseHit(2), 0);
  EXPECT_EQ(MouseDown(2), 1);
  EXPECT_EQ(MouseDown(1), 0);
  FlushMouse();
  EXPECT_EQ(MouseDown(2), 0);
}

TEST_F(InputTest, SidedModifiersAlsoHoldTheGenericCode) {
  struct Step {
    int key;
    bool down;
    int generic, held;
  } steps[] = {{160, true, 16, 1}, {161, true, 16, 1},  {160, false, 16, 1}, {161, false, 16, 0},
               {163, true, 17, 1}, {163, false, 17, 0}, {164, true, 18, 1},  {165, true, 18, 1},
               {165, false, 18, 1}, {164, false, 18, 0}};
  // Each row posts one sided key and checks the generic code afterwards. The generic code stays
  // held until both sides are up: 160 down, 161 down, 160 up still leaves 16 held, and only 161 up
  // releases it.
  for (const Step& s : steps) {
    Key(s.key, s.down);
    EXPECT_EQ(KeyDown(s.generic), s.held) << "after key " << s.key << (s.down ? " down" : " up");
  }
  EXPECT_EQ(KeyHit(16), 1) << "one press of the generic code while either side was held";
}

TEST_F(InputTest, TypedCharactersQueueAsLatin1AndFlushKeysClearsAll) {
  // The text is UTF-8: 'a', e-acute in two bytes, the euro sign in three, then 'b'. The character
  // queue keeps only code points that fit in one byte.
  PostInputEvent(Event(InputEventType::Text, 0, 0, 0, 0, "a\xC3\xA9\xE2\x82\xAC" "b"));
  Key(13, true);  // Return types a carriage return, as name entry expects
  std::vector<int> got;
  // GetChar returns 0 once the queue is empty, which ends each drain loop.
  for (int c; (c = GetChar()) != 0;) got.push_back(c);
  EXPECT_EQ(got, (std::vector<int>{'a', 0xE9, 'b', 13})) << "the euro sign is above 255";

  // Bytes that are not UTF-8 stand for themselves; a zero never enters the queue.
  PostInputEvent(Event(InputEventType::Text, 0, 0, 0, 0, "\xF8x\xC0\x80\xC3"));
  // Here \xF8 and the lone trailing \xC3 pass through as themselves, while the pair \xC0\x80 adds
  // nothing.
  got.clear();
  for (int c; (c = GetChar()) != 0;) got.push_back(c);
  EXPECT_EQ(got, (std::vector<int>{0xF8, 'x', 0xC3}));

  // Of 300 posted characters only 256 come out, so the queue holds at most 256 and drops the rest.
  PostInputEvent(Event(InputEventType::Text, 0, 0, 0, 0, std::string(300, 'x')));
  int count = 0;
  while (GetChar()) ++count;
  EXPECT_EQ(count, 256);

  // FlushKeys empties the character queue, releases every held key (including Return from earlier)
  // and clears pending hits.
  PostInputEvent(Event(InputEventType::Text, 0, 0, 0, 0, "q"));
  Key(65, true);
  FlushKeys();
  EXPECT_EQ(GetChar(), 0);
  EXPECT_EQ(KeyDown(65), 0);
  EXPECT_EQ(KeyDown(13), 0);
  EXPECT_EQ(KeyHit(65), 0);
}

TEST_F(InputTest, CloseAndFocusRequestsReportOnce) {
  // Close and focus loss are latched: the first query reports 1 and clears the flag.
  PostInputEvent(Event(InputEventType::Close));
  PostInputEvent(Event(InputEventType::FocusLost));
  EXPECT_EQ(AppTerminate(), 1);
  EXPECT_EQ(AppTerminate(), 0);
  EXPECT_EQ(FocusLost(), 1);
  EXPECT_EQ(FocusLost(), 0);
}

// Each case starts from a fresh state, and parsing delivers frame-0 events at once. Key names
// ignore case and may contain spaces, as "Page Up", "pagedown" and the release of "z" after
// pressing "Z" show.
TEST_F(InputTest, ScriptVerbsBecomeEvents) {
  struct Case {
    const char* line;
    bool (*check)();
  } cases[] = {
      {"0 press Z", [] { return KeyDown(90) == 1; }},
      {"0 press 88  # a comment", [] { return KeyDown(88) == 1; }},
      {"0 press lalt", [] { return KeyDown(164) == 1; }},
      {"0 press Page Up", [] { return KeyDown(33) == 1; }},
      {"0 press pagedown", [] { return KeyDown(34) == 1; }},
      {"0 press F11", [] { return KeyDown(122) == 1; }},
      {"0 press -", [] { return KeyDown(189) == 1; }},
      {"0 press Z\n0 release z", [] { return KeyDown(90) == 0 && KeyHit(90) == 1; }},
      {"0 type  hi \\# \\x41\\\\", [] {
         std::string s;
         for (int c; (c = GetChar()) != 0;) s += static_cast<char>(c);
         return s == " hi # A\\";
       }},
      {"0 mouse 640.5 -12", [] { return VirtualMouseX() == 640.5f && VirtualMouseY() == -12; }},
      {"0 mousedown 3", [] { return MouseDown(3) == 1; }},
      {"0 mousedown 1\n0 mouseup 1", [] { return MouseDown(1) == 0 && MouseHit(1) == 1; }},
      {"0 joy 1 axis Y -0.5", [] { return JoyY(1) == -0.5f && JoyCount() == 2; }},
      {"0 joy 0 axis r 2", [] { return JoyR(0) == 1.0f; }},
      {"0 joy 0 axis V 0.25", [] { return JoyV(0) == 0.25f && JoyU(0) == 0; }},
      {"0 joy 3 hat 0.125", [] { return JoyHat(3) == 0.125f && JoyCount() == 4; }},
      {"0 joy 0 button 20 down", [] {
         // Pressing a button also sets its bit in the port's button capability mask.
         return JoyDown(20, 0) == 1 && JoyDown(19, 0) == 0 && (JoyButtonCaps(0) >> 20 & 1);
       }},
      {"0 joy 2 connect 8 Arcade Stick \\#2", [] {
         // connect takes a button count and then the name, and 8 buttons give a capability mask of
         // 255.
         return JoyName(2) == "Arcade Stick #2" && JoyButtonCaps(2) == 255 && JoyConnected(2);
       }},
      {"0 joy 0 button 1 down\n0 joy 0 disconnect", [] {
         // Disconnecting releases held buttons and returns the hat to -1.
         return !JoyConnected(0) && JoyDown(1, 0) == 0 && JoyHat(0) == -1;
       }},
      {"0 close", [] { return AppTerminate() == 1; }},
      {"0 focuslost", [] { return FocusLost() == 1; }},
      {"0 seed -42", [] {
         int seed = 0;
         // A seed scheduled for frame 0 is due at once and is taken through ScriptedSeed.
         return ScriptedSeed(seed) && seed == -42;
       }},
      {"\n# only a comment\n   \n0 press Space\r\n", [] { return KeyDown(32) == 1; }},
  };
  // These cases also show that an axis value of 2 reads back as 1.0, that a joy line for port p
  // raises JoyCount to p + 1, and that axis names ignore case.
  for (const Case& c : cases) {
    ResetInput();
    std::string why;
    ASSERT_TRUE(ParseInputScript(c.line, &why)) << c.line << ": " << why;
    EXPECT_TRUE(c.check()) << c.line;
  }
}

TEST_F(InputTest, BadScriptLinesAreNamed) {
  // Each bad script is rejected, and the reason starts with its 1-based line number (blank lines
  // included) and the problem. rfind at 0 checks for a prefix, so trailing detail is allowed.
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"0 press Z\nx press Z", "line 2: the frame must be a number"},
      {"-1 press Z", "line 1: the frame must be a number"},
      {"\n\n5", "line 3: a verb must follow"},
      {"0 jump", "line 1: unknown verb 'jump'"},
      {"0 press", "line 1: press needs a key"},
      {"0 press Hyper", "line 1: unknown key 'Hyper'"},
      {"0 press 300", "line 1: key code 300 is outside 4..255"},
      {"0 press Left Mousebutton", "line 1: mouse buttons use mousedown"},
      {"0 type", "line 1: type needs text"},
      {"0 mouse 1", "line 1: mouse takes 2 arguments"},
      {"0 mouse 1 nan", "line 1: bad number 'nan'"},
      {"0 mousedown 4", "line 1: mouse button must be 1..3"},
      {"0 joy 4 hat 0", "line 1: joystick port must be 0..3"},
      {"0 joy 0 axis W 1", "line 1: axis must be one of X Y Z R U V"},
      {"0 joy 0 hat 1.5", "line 1: hat must be -1 or 0 up to 1"},
      {"0 joy 0 button 32 down", "line 1: button must be 0..31"},
      {"0 joy 0 button 1 pressed", "line 1: button state must be down or up"},
      {"0 joy 0 wiggle", "line 1: joy changes axis, hat, button"},
      {"0 close now", "line 1: close takes 0 arguments"},
      {"0 seed 99999999999", "line 1: bad seed"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseInputScript(c.text, &why)) << c.text;
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << " gave: " << why;
  }
  std::string why;
  // A script file that does not exist fails with a reason that says it cannot be read.
  EXPECT_FALSE(LoadInputScript(TempPath("missing.txt"), &why));
  EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
}

TEST_F(InputTest, EventsArriveAtTheirFlip) {
  // Events are ordered by frame, not by their place in the script. Frame-0 events arrive while
  // parsing, and later frames arrive on the flip whose number reaches them.
  Script("2 press X\n0 press Z\n2 release Z\n4 type a\n");
  EXPECT_EQ(KeyDown(90), 1) << "frame 0 is before the first flip";
  EXPECT_EQ(KeyDown(88), 0);
  OnFlip(1);
  PumpEvents();
  EXPECT_EQ(KeyDown(88), 0);
  OnFlip(2);
  PumpEvents();
  EXPECT_EQ(KeyDown(88), 1);
  EXPECT_EQ(KeyDown(90), 0);
  OnFlip(3);
  PumpEvents();
  // The frame-4 text has not arrived by flip 3.
  EXPECT_EQ(GetChar(), 0);
  OnFlip(5);  // a flip that skipped a frame still delivers what was due
  // OnFlip alone delivers what is due here, without a PumpEvents call.
  EXPECT_EQ(GetChar(), 'a');
}

TEST_F(InputTest, IdleWaitMovesTheScriptOnWithoutFlips) {
  // While Escape is held, a single IdleWait delivers all of frame 5, which releases Escape and
  // presses Return in one step.
  Script("0 press Escape\n5 release Escape\n5 press Return\n");
  int waits = 0;
  while (KeyDown(27) && waits < 100) {
    IdleWait();
    ++waits;
  }
  EXPECT_EQ(waits, 1) << "the next frame's events come as if time had passed";
  EXPECT_EQ(KeyDown(13), 1);
  // The later flip to frame 5 finds nothing new, so Return's hit count stays at 1.
  OnFlip(5);
  EXPECT_EQ(KeyHit(13), 1) << "not delivered twice";

  // An idle marker keeps the events after it for the idle pumps.
  ResetInput();
  // Within frame 3, each idle marker splits the frame's events: the flip delivers up to the first
  // marker, and each IdleWait delivers the next batch.
  Script("3 press A\n3 idle\n3 release A\n3 idle\n3 press B\n");
  OnFlip(3);
  PumpEvents();
  EXPECT_EQ(KeyDown(65), 1);
  IdleWait();
  EXPECT_EQ(KeyDown(65), 0);
  EXPECT_EQ(KeyDown(66), 0);
  IdleWait();
  EXPECT_EQ(KeyDown(66), 1);
  IdleWait();  // an exhausted script only sleeps
  EXPECT_EQ(KeyDown(66), 1);
}

TEST_F(InputTest, FrameLimitAsksToCloseAndKeepsAsking) {
  // With a limit of 3, flips 1 and 2 and an idle wait before the limit raise nothing. Flip 3
  // raises the close request once, and every IdleWait after that raises it again.
  SetFrameLimit(3);
  for (long f = 1; f <= 2; ++f) {
    OnFlip(f);
    PumpEvents();
    EXPECT_EQ(AppTerminate(), 0) << "flip " << f;
  }
  IdleWait();
  EXPECT_EQ(AppTerminate(), 0) << "not before the limit";
  OnFlip(3);
  PumpEvents();
  EXPECT_EQ(AppTerminate(), 1);
  EXPECT_EQ(AppTerminate(), 0);
  for (int i = 0; i < 3; ++i) {
    IdleWait();
    EXPECT_EQ(AppTerminate(), 1) << "wait " << i;
  }

  // A wait that can never end before the limit (a finished script left
  // Escape held) still ends the run.
  ResetInput();
  Script("0 press Escape\n");
  SetFrameLimit(300);
  // The clock mode is saved and restored so the rest of the suite keeps its clock.
  bool wasVirtual = UsingVirtualClock();
  UseVirtualClock(true);  // the waits sleep on the virtual clock, at once
  int waits = 0;
  // Escape stays held for good here, and the 20000 cap only bounds the loop; the test expects the
  // limit of 300 to end it first.
  while (!AppTerminate() && waits < 20000) {
    IdleWait();
    ++waits;
  }
  UseVirtualClock(wasVirtual);
  EXPECT_EQ(KeyDown(27), 1);
  EXPECT_LT(waits, 20000);
}

TEST_F(InputTest, ScriptedSeedsComeDueByFrame) {
  // Seeds due on the same frame come out in script order, one per call, and the frame-3 seeds are
  // available by flip 4.
  Script("0 seed 5\n3 seed 9\n3 seed 10\n");
  int seed = 0;
  EXPECT_TRUE(ScriptedSeed(seed));
  EXPECT_EQ(seed, 5);
  EXPECT_FALSE(ScriptedSeed(seed));
  OnFlip(4);
  EXPECT_TRUE(ScriptedSeed(seed));
  EXPECT_EQ(seed, 9);
  EXPECT_TRUE(ScriptedSeed(seed));
  EXPECT_EQ(seed, 10);
  EXPECT_FALSE(ScriptedSeed(seed));
}

TEST_F(InputTest, ScriptedJoystickIsThereFromTheStartAndUnplugsCentred) {
  // A port that appears in the script before any connect counts as present from the start, so
  // JoyCount is already 2. A port first connected at frame 12 is absent until then, and frame-9
  // events for the unplugged port do not bring it back.
  Script("5 joy 1 axis X 0.9\n5 joy 1 hat 0.5\n5 joy 1 button 2 down\n8 joy 1 disconnect\n"
         "9 joy 1 axis X -1\n9 joy 1 button 2 down\n"
         "12 joy 3 connect 4 Late Pad\n");
  EXPECT_EQ(JoyCount(), 2) << "start-up calibration must see the scripted pad";
  EXPECT_EQ(JoyConnected(0), 0);
  EXPECT_EQ(JoyConnected(1), 1);
  EXPECT_EQ(JoyConnected(3), 0) << "a pad the script plugs in later starts absent";
  OnFlip(5);
  EXPECT_EQ(JoyX(1), 0.9f);
  EXPECT_EQ(JoyDown(2, 1), 1);
  // Both the disconnect flip and the next one show the pad centred, nameless and with no buttons
  // held.
  for (long f = 8; f <= 9; ++f) {
    OnFlip(f);
    EXPECT_EQ(JoyConnected(1), 0) << "flip " << f;
    EXPECT_EQ(JoyX(1), 0) << "flip " << f;
    EXPECT_EQ(JoyHat(1), -1) << "flip " << f;
    EXPECT_EQ(JoyDown(2, 1), 0) << "flip " << f;
    EXPECT_EQ(JoyName(1), "") << "flip " << f;
  }
  OnFlip(12);
  EXPECT_EQ(JoyCount(), 4);
  EXPECT_EQ(JoyName(3), "Late Pad");
  // Ports outside 0..3 read as nothing there.
  EXPECT_EQ(JoyX(4), 0);
  EXPECT_EQ(JoyHat(-1), -1);
  EXPECT_EQ(JoyDown(0, 7), 0);
  EXPECT_EQ(JoyName(9), "");
}

// What the game can see of the input at one moment.
std::string Snapshot(int seedsWanted) {
  // Every query runs in a fixed order, and reading hits, characters and requests consumes them, as
  // a game frame would. Seeds the script does not supply are made up as 1000 plus the index and
  // passed to RecordSeed.
  std::ostringstream out;
  for (int k = 1; k < 256; ++k)
    if (KeyDown(k)) out << "k" << k << " ";
  for (int k : {13, 27, 65, 90}) out << "h" << KeyHit(k) << " ";
  out << "m" << VirtualMouseX() << "," << VirtualMouseY() << " b" << MouseDown(1) << MouseHit(1)
      << " c";
  for (int c; (c = GetChar()) != 0;) out << c << ".";
  out << " j" << JoyCount() << JoyConnected(0) << JoyName(0) << "/" << JoyX(0) << "/"
      << JoyHat(0) << "/" << JoyDown(3, 0) << " t" << AppTerminate() << " s";
  for (int i = 0; i < seedsWanted; ++i) {
    int seed = 0;
    if (ScriptedSeed(seed)) {
      out << seed << ".";
    } else {
      seed = 1000 + i;  // what the clock would give
      RecordSeed(seed);
      out << seed << ".";
    }
  }
  return out.str();
}

// A small session: what the player does at each step, and what the game does.
struct Step {
  long flip;   // > 0: OnFlip(flip) then PumpEvents; 0: IdleWait
  std::vector<InputEvent> player;
  // How many seeds the snapshot after this step asks for.
  int seeds = 0;
};

std::vector<std::string> Play(const std::vector<Step>& steps, bool withPlayer) {
  // OnFlip comes before the player's events are posted, and those events are posted only on the
  // live run. In the replay, the loaded script has to supply the same input at the same flips and
  // idle waits.
  std::vector<std::string> seen;
  for (const Step& step : steps) {
    if (step.flip > 0) OnFlip(step.flip);
    if (withPlayer)
      for (const InputEvent& e : step.player) PostInputEvent(e);
    if (step.flip > 0) {
      PumpEvents();
    } else {
      IdleWait();
    }
    seen.push_back(Snapshot(step.seeds));
  }
  return seen;
}

TEST_F(InputTest, ARecordingReplaysThePlay) {
  // Connects a pad on port 0 before recording starts.
  Script("0 joy 0 connect 12 Test Pad\n");
  using T = InputEventType;
  // The steps cover mouse moves, several idle batches within one frame, text holding # and
  // backslash, joystick axis, hat, button and removal, repeated Return presses and a close
  // request, and each of these must survive the round trip.
  std::vector<Step> steps = {
      {1, {Event(T::MouseMove, 0, 0, 10, 20), Event(T::MouseMove, 0, 0, 30.25f, 40)}, 1},
      {2, {Event(T::KeyDown, 27)}},
      {0, {}},                              // waiting for Escape's release: nothing yet
      {0, {Event(T::KeyUp, 27)}},           // released during the wait
      {0, {Event(T::KeyDown, 65)}},         // a second idle batch in the same frame
      {3, {Event(T::KeyUp, 65), Event(T::Text, 0, 0, 0, 0, "#a \\b\xC3\xA9 ")}, 2},
      {4, {Event(T::JoyAxis, 0, 0, 0.75f), Event(T::JoyHat, 0, 0, 0.25f),
           Event(T::JoyButtonDown, 3), Event(T::MouseDown, 1)}},
      {5, {Event(T::JoyButtonUp, 3), Event(T::MouseUp, 1), Event(T::KeyDown, 13),
           Event(T::KeyUp, 13), Event(T::KeyDown, 13)}},
      {6, {Event(T::JoyRemoved)}},
      {7, {Event(T::KeyDown, 90), Event(T::Close)}, 1},
  };
  std::string path = TempPath("recording.txt");
  ASSERT_TRUE(StartInputRecording(path));
  std::vector<std::string> recorded = Play(steps, true);
  StopInputRecording();

  // The recording's text is kept only to print it when a step differs.
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // Resetting before loading lets the replay start from a blank state.
  ResetInput();
  std::string why;
  ASSERT_TRUE(LoadInputScript(path, &why)) << why << "\n" << text.str();
  std::vector<std::string> replayed = Play(steps, false);
  ASSERT_EQ(recorded.size(), replayed.size());
  for (size_t i = 0; i < recorded.size(); ++i)
    EXPECT_EQ(replayed[i], recorded[i]) << "step " << i << "\n" << text.str();
  std::remove(path.c_str());
}

TEST(SdlKeyMap, KeysBecomeVirtualKeyCodes) {
  // SDL scancodes are the USB keyboard usage numbers; keycodes of letters are
  // their lower-case characters.
  struct Case {
    int scancode, keycode, vk;
  } cases[] = {
      {4, 'a', 65},   {29, 'z', 90},   {20, 'a', 65},  // letters follow the layout (AZERTY A)
      {51, 'm', 77},  {30, '1', 49},   {39, '0', 48},   {40, 13, 13},   {88, 0, 13},
      {41, 27, 27},   {42, 8, 8},      {43, 9, 9},      {44, ' ', 32},  {58, 0, 112},
      {69, 0, 123},   {79, 0, 39},     {80, 0, 37},     {81, 0, 40},    {82, 0, 38},
      {73, 0, 45},    {76, 0, 46},     {74, 0, 36},     {77, 0, 35},    {75, 0, 33},
      {78, 0, 34},    {57, 0, 20},     {83, 0, 144},    {71, 0, 145},   {72, 0, 19},
      {70, 0, 44},    {98, 0, 96},     {89, 0, 97},     {97, 0, 105},   {84, 0, 111},
      {85, 0, 106},   {86, 0, 109},    {87, 0, 107},    {99, 0, 110},   {225, 0, 160},
      {229, 0, 161},  {224, 0, 162},   {228, 0, 163},   {226, 0, 164},  {230, 0, 165},
      {51, ';', 186}, {46, '=', 187},  {54, ',', 188},  {45, '-', 189}, {55, '.', 190},
      {56, '/', 191}, {52, '\'', 192}, {47, '[', 219},  {49, '\\', 220}, {48, ']', 221},
      {50, '#', 222}, {53, '`', 223},  {100, '\\', 226}, {0, 0, 0},     {-1, 0, 0},
      {600, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromSdl(c.scancode, c.keycode), c.vk) << "scancode " << c.scancode;
}

// The real SDL joystick path, with SDL's virtual pads standing in for devices.
TEST_F(InputTest, SdlPadsArePickedUpReadAndDroppedWhileRunning) {
  InitInputService(true);
  // AttachVirtualPad returns a negative value when SDL cannot make the pad, and the test then
  // shuts the service down and skips.
  int pad = AttachVirtualPad(true, 6, 15, 0);
  if (pad < 0) {
    ShutdownInputService();
    GTEST_SKIP() << "SDL cannot make a virtual pad here";
  }
  // One pump picks up a pad attached after start-up.
  PumpEvents();
  ASSERT_EQ(JoyCount(), 1) << "plugged in while running";
  EXPECT_EQ(JoyConnected(0), 1);
  EXPECT_FALSE(JoyName(0).empty());
  // SDL's virtual controller: a b0, dpup b11, dpright b14, leftx a0, righty a3.
  SetVirtualPadAxis(pad, 0, 0.5f);
  SetVirtualPadAxis(pad, 3, -1.0f);
  SetVirtualPadButton(pad, 0, true);
  SetVirtualPadButton(pad, 11, true);
  SetVirtualPadButton(pad, 14, true);
  PumpEvents();
  EXPECT_NEAR(JoyX(0), 0.5f, 0.001f);
  EXPECT_NEAR(JoyR(0), -1.0f, 0.001f) << "the right stick's vertical is R";
  EXPECT_EQ(JoyDown(0, 0), 1) << "face button A is button 0";
  // With up and right pressed the hat reads 0.125, the same value the script test uses.
  EXPECT_EQ(JoyHat(0), 0.125f) << "d-pad up and right";

  // The second pad is attached with false as the first argument and is checked only if it could be
  // attached: its axis 2 reads as Z and hat value 8 reads as 0.75.
  int raw = AttachVirtualPad(false, 3, 4, 1);
  PumpEvents();
  if (raw >= 0) {
    SetVirtualPadAxis(raw, 2, -1.0f);
    SetVirtualPadHat(raw, 0, 8);
    PumpEvents();
    EXPECT_EQ(JoyConnected(1), 1);
    EXPECT_NEAR(JoyZ(1), -1.0f, 0.001f);
    EXPECT_EQ(JoyHat(1), 0.75f);
  }

  // Detaching the first pad clears port 0's axes, hat and buttons, while port 1 keeps its pad.
  DetachVirtualPad(pad);
  PumpEvents();
  EXPECT_EQ(JoyConnected(0), 0);
  EXPECT_EQ(JoyX(0), 0);
  EXPECT_EQ(JoyR(0), 0);
  EXPECT_EQ(JoyHat(0), -1);
  EXPECT_EQ(JoyDown(0, 0), 0);
  if (raw >= 0) {
    EXPECT_EQ(JoyConnected(1), 1) << "the other pad keeps its port";
    DetachVirtualPad(raw);
    PumpEvents();
    EXPECT_EQ(JoyCount(), 0);
  }
  ShutdownInputService();
}

}  // namespace
