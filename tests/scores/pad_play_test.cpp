// A pad alone, with nothing bound for it, drives a whole visit to the board:
// the game run headless with a script of pad events only.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_runs.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '|')) fields.push_back(field);
  return fields;
}

TEST(PadPlay, APadAloneStartsPausesQuitsAndConfirmsTheName) {
  const std::string folder = FreshGameFolder();  // no Setup.ini: nothing bound for the pad
  // The play's facts as the shipped route has them; the input is pad 0's alone.
  const std::string script =
      "0 slowsystem 0\n0 widescreen 0\n1 enginetest 320 8000 8000 4000 0\n0 seed 1\n"
      "0 joy 0 button 0 down\n"  // A held through start-up starts the play on the title
      "322 joy 0 button 0 up\n"
      "400 joy 0 button 7 down\n"  // Start pauses
      "402 joy 0 button 7 up\n"
      "410 joy 0 hat 0.5\n"  // d-pad down to "Quit"
      "412 joy 0 hat -1\n"
      "420 joy 0 button 0 down\n"  // A quits the play
      "422 joy 0 button 0 up\n"
      "560 joy 0 button 0 down\n"  // after "Game Over", A leaves the results
      "562 joy 0 button 0 up\n"
      "660 joy 0 button 0 down\n"  // and confirms the name as it stands
      "662 joy 0 button 0 up\n";
  std::ofstream(folder + "/pad.txt") << script;
  ASSERT_EQ(0, RunGameIn(folder, "--headless --input pad.txt --frames 900 --scores " + kRunScores))
      << "see " << folder << "/run.log";

  // score|name|badges|level|mode|flags|quit, then the slot line.
  const std::string record = FirstScoreRecord(folder + "/" + kRunScores);
  ASSERT_FALSE(record.empty()) << "no record landed; see " << folder << "/run.log";
  const std::vector<std::string> f = Fields(record.substr(0, record.find('\r')));
  ASSERT_EQ(f.size(), 7u) << record;
  EXPECT_EQ(f[1], "Player") << "the name as it stood";
  EXPECT_EQ(f[4], "0") << "five lives, the title's first option";
  EXPECT_EQ(f[6], "1") << "the play was quit from the pause menu";
}

}  // namespace
