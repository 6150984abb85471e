// The real game, started headless in a copy of Files/ where a group of data
// files is missing, cut short or replaced by random bytes, plays a scripted
// game and closes: it must exit normally and name in its log every image,
// font, sound and level it could not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/services/files.h"
#include "tests/support/headless.h"
#include "build_paths.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Truncated, Random };

// Files damaged together in one run. Groups keep a run short, and no group
// holds two files whose damage would hide the other's (the level and the
// images it is drawn with are in different runs).
enum class Group { Common, GameImages, Sounds, LevelSetupScores };

struct Case {
  Group group;
  Damage damage;
};

std::string Name(const Case& c) {
  const char* groups[] = {"Common", "GameImages", "Sounds", "LevelSetupScores"};
  const char* damages[] = {"Missing", "Truncated", "Random"};
  return std::string(groups[int(c.group)]) + "_" + damages[int(c.damage)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

Group GroupOf(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  const std::string ext = relative.extension().string();
  if (first == "Common") return Group::Common;
  if (relative.string().find("levels/") != std::string::npos) return Group::LevelSetupScores;
  if (first == "Setup.ini" || relative.filename() == "scores.dat") return Group::LevelSetupScores;
  if (ext == ".png") return Group::GameImages;
  return Group::Sounds;  // sound effects and the music folder
}

// Files whose loss the game must name in its log. Text files read forgivingly
// (setup, scores, music descriptions) and sound slots (any may be empty) are
// not logged when absent; the music bank is loaded only for a tune.
bool MustBeLogged(const fs::path& relative, Damage damage) {
  const std::string ext = relative.extension().string();
  const bool binary = ext == ".png" || ext == ".ttf" || ext == ".wav";
  if (!binary || relative.string().find("music/") != std::string::npos) return false;
  if (damage == Damage::Truncated) return false;  // a cut WAV or font may still load
  const bool soundSlot = relative.parent_path() == "241" && ext == ".wav";
  return !(soundSlot && damage == Damage::Missing);
}

std::string ReadText(const fs::path& path) {
  std::string bytes;
  ReadAllBytes(path.string(), bytes);
  return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Title, a started play that walks, jumps, pauses and quits, the name entry,
// and the closing screens when the frames run out.
std::string PlayScript() {
  std::string s;
  auto tap = [&](int frame, const char* key) {
    s += std::to_string(frame) + " press " + key + "\n" + std::to_string(frame + 2) + " release " + key + "\n";
  };
  for (int f = 300; f < 700; f += 40) tap(f, "Z");
  s += "700 press Right\n";
  tap(900, "Z");
  s += "1000 release Right\n";
  tap(1010, "Escape");
  tap(1030, "Down");
  tap(1040, "Z");
  for (int f = 1060; f < 1400; f += 30) tap(f, "Return");
  return s;
}

class MissingData : public ::testing::TestWithParam<Case> {};

TEST_P(MissingData, TheGamePlaysOnAndLogsWhatItCouldNotLoad) {
  const Case c = GetParam();
  const fs::path root = MakeTempDir();
  const fs::path files = root / "Files";
  fs::copy(fs::path(SourceDir()) / "Files", files, fs::copy_options::recursive);
  WriteBytes(files / "Setup.ini", "[Graphics]\r\nWidth=800\r\nHeight=600\r\n[Controls]\r\nKey=10,90\r\n");
  WriteBytes(files / "241/scores.dat", "1520|Ann|0|64620353109|0|1|0|0\r\n0|0|0\r\n340|Bo|0|64620279600|0|0|0|1\r\n\r\n");
  WriteBytes(root / "play.txt", PlayScript());

  std::mt19937 random(1234 + int(c.group) * 10 + int(c.damage));
  std::vector<fs::path> damaged;
  for (const auto& entry : fs::recursive_directory_iterator(files)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), files);
    if (relative.extension() == ".txt" || GroupOf(relative) != c.group) continue;
    damaged.push_back(relative);
  }
  ASSERT_FALSE(damaged.empty());
  for (const fs::path& relative : damaged) {
    const fs::path path = files / relative;
    std::string bytes = ReadText(path);
    switch (c.damage) {
      case Damage::Missing: fs::remove(path); break;
      case Damage::Truncated: WriteBytes(path, bytes.substr(0, bytes.size() / 2)); break;
      case Damage::Random:
        for (char& b : bytes) b = char(random());
        WriteBytes(path, bytes);
        break;
    }
  }

  const std::string command = "cd '" + root.string() + "' && '" ZANKU_BINARY_DIR "/zanku' --headless " +
                              "--input play.txt --frames 1500 --tune space > run.out 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = ReadText(root / "run.out");
  ASSERT_TRUE(WIFEXITED(status)) << "the game died: " << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  const std::string log = ReadText(files / "Debug.txt");
  EXPECT_NE(log.find("Play again, soon!!"), std::string::npos) << "the closing screens never ran";
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
  for (const fs::path& relative : damaged) {
    if (!MustBeLogged(relative, c.damage)) continue;
    const std::string name = relative.parent_path().filename() == "levels"
                                 ? "levels/" + relative.filename().string()
                                 : relative.filename().string();
    EXPECT_NE(log.find(name), std::string::npos) << name << " is not named in the log";
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (Group g : {Group::Common, Group::GameImages, Group::Sounds, Group::LevelSetupScores}) {
    for (Damage d : {Damage::Missing, Damage::Truncated, Damage::Random}) cases.push_back({g, d});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Groups, MissingData, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
