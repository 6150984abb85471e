// Reading music descriptions and loading the sample bank.
#include "music/description.h"

#include <algorithm>

#include "engine/services/log.h"
#include "engine/services/text.h"

// One bank lives for the whole run, so samples loaded by one call stay for the next.
MusicBank& MusicSamples() {
  static MusicBank bank;
  return bank;
}

void LoadMusicSamples() {
  MusicBank& bank = MusicSamples();
  static const char* const pitchedNames[3] = {"music/bass", "music/lead", "music/accompany"};
  // Slots run 1..8, and index 0 of each array is never filled.
  for (int n = 1; n <= 8; n++) {
    const std::string num = std::to_string(n);
    // Drum slots are loaded without asking whether the file exists; a slot
    // that an earlier call filled is kept rather than loaded twice.
    if (!bank.drumsA[n]) bank.drumsA[n] = LoadSound("music/d1-" + num + ".wav", 0);
    if (!bank.drumsB[n]) bank.drumsB[n] = LoadSound("music/d2-" + num + ".wav", 0);
    for (int f = 0; f < 3; f++) {
      const std::string path = pitchedNames[f] + num + ".wav";
      // Only a plain file (FileType 1) counts. maxVariant takes the highest found N, so with bass1
      // and bass3 present it is 3 while slot 2 stays 0.
      if (FileType(path) != 1) continue;
      if (!bank.pitched[f][n]) bank.pitched[f][n] = LoadSound(path, 0);
      bank.maxVariant[f] = std::max(bank.maxVariant[f], n);
    }
  }
}

float NoteRatio(char key) {
  // Capitals fold to lower case, so 'Q' gives 1.0 like 'q'; digits and brackets pass through
  // unchanged.
  switch (key >= 'A' && key <= 'Z' ? char(key - 'A' + 'a') : key) {
    // Each listed value is about 1.059 times the one before it, and 'i' at 2.0 is twice 'q' at
    // 1.0.
    case 's': return 0.5295f;
    case 'x': return 0.561f;
    case 'd': return 0.5945f;
    case 'c': return 0.63f;
    case 'v': return 0.6675f;
    case 'g': return 0.707f;
    case 'b': return 0.749f;
    case 'h': return 0.7935f;
    case 'n': return 0.841f;
    case 'j': return 0.891f;
    case 'm': return 0.944f;
    case 'q': return 1.0f;
    case '2': return 1.059f;
    case 'w': return 1.122f;
    case '3': return 1.189f;
    case 'e': return 1.26f;
    case 'r': return 1.335f;
    case '5': return 1.414f;
    case 't': return 1.498f;
    case '6': return 1.587f;
    case 'y': return 1.682f;
    case '7': return 1.782f;
    case 'u': return 1.888f;
    case 'i': return 2.0f;
    case '9': return 2.118f;
    case 'o': return 2.244f;
    case '0': return 2.378f;
    case 'p': return 2.52f;
    case '[': return 2.67f;
    case '=': return 2.828f;
    case ']': return 2.996f;
    default: return 0.0f;  // includes "z", which would be 0.5 but is kept a rest
  }
}

// The patterns are cleared as well as counted to zero, so a reused description keeps nothing from
// its last parse.
void ResetMusicDescription(MusicDescription& desc) {
  for (int s = 0; s < kMusicSections; s++) {
    desc.patterns[s].clear();
    desc.patternCount[s] = 0;
    desc.stretchMode[s] = kStretchOnce;
  }
}

static bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The section a header line (in capitals) selects, or current when it names none of ours.
static int HeaderSection(const std::string& upper, int current) {
  // Every ']' is dropped, so "[DRUMS]" and "[DRUMS" both match, but the rest must match exactly:
  // "[DRUMS ]" keeps the current section.
  std::string name = upper;
  name.erase(std::remove(name.begin(), name.end(), ']'), name.end());
  static const char* const headers[kMusicSections] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY",
                                                      "[ACCOMPANY"};
  for (int s = 0; s < kMusicSections; s++)
    if (name == headers[s]) return s;
  return current;
}

static void ApplyStretchLine(const std::string& upper, int& mode) {
  // Only the end is checked, so "STRETCH=FALSE" and "STRETCHFALSE" both give kStretchNever;
  // "RANDOM+" ends in '+', so it is not taken for "RANDOM". Any other ending leaves the mode as it
  // was.
  if (EndsWith(upper, "FALSE")) mode = kStretchNever;
  else if (EndsWith(upper, "RANDOM")) mode = kStretchRandom;
  else if (EndsWith(upper, "RANDOM+")) mode = kStretchRandomPlus;
  else if (EndsWith(upper, "DOUBLE")) mode = kStretchDouble;
}

void ParseMusicStream(Stream stream, MusicDescription& desc) {
  int section = kSectionNone;
  while (!Eof(stream)) {
    const std::string line = Trim(ReadLine(stream));
    if (line.empty()) continue;
    const std::string upper = Upper(line);
    if (line[0] == '[') section = HeaderSection(upper, section);
    // Stretch and pattern lines before the first known header have no section and are skipped.
    if (section != kSectionNone && upper.rfind("STRETCH", 0) == 0)
      ApplyStretchLine(upper, desc.stretchMode[section]);
    // Lines after the 998th pattern of a section are dropped, and lines not starting with a quote
    // are not patterns.
    if (section != kSectionNone && line[0] == '"' && desc.patternCount[section] < kMaxPatterns) {
      // Every quote goes, wherever it stands; what follows the closing one stays.
      std::string text = line;
      // For example, "1 2" x becomes 1 2 x, keeping the trailing text.
      text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
      desc.patterns[section].push_back(text);
      desc.patternCount[section]++;
    }
  }
}

bool ParseMusicDescriptionFile(const std::string& path, MusicDescription& desc) {
  ResetMusicDescription(desc);
  const int type = FileType(path);
  // Type 2 is logged as a folder and any type other than 1 or 2 as not found; in both cases desc
  // stays as the reset left it.
  if (type != 1) {
    WriteLog(type == 2 ? "Music description is a folder: " + path
                       : "Music description not found: " + path);
    return false;
  }
  const Stream stream = ReadFile(path);
  if (!stream) {
    WriteLog("Music description unreadable: " + path);
    return false;
  }
  ParseMusicStream(stream, desc);
  CloseStream(stream);
  return true;
}

void ParseMusicDescription(const std::string& text, MusicDescription& desc) {
  ResetMusicDescription(desc);
  const Stream stream = ReadMemory(text);
  // A stream that cannot be opened leaves desc only reset.
  if (!stream) return;
  ParseMusicStream(stream, desc);
  CloseStream(stream);
}
