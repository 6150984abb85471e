// "Options.ini": read once at start-up, rewritten whole (atomically, keeping
// owner and mode) whenever the player changes an option on the title.
#include "engine/options_file.h"

#include "engine/folders.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/services/text.h"

namespace {
const char kOptionsFile[] = "Options.ini";
const char kHeader[] = "; Space Zanku: the title screen's options";
}  // namespace

OptionsState& Options() {
  static OptionsState state;
  return state;
}

// Clears the lines, then keeps only "Key = Value" lines: blank lines, ";" comments and "[" section
// headers are skipped without a log line. A repeated key, in any case, overwrites the value of the
// first entry in place, so that entry keeps its position and its first spelling. For example,
// "Music = On" followed by "music=Off" leaves one line, Music = Off.
void ReadOptionsText(const std::string& text) {
  OptionsState& o = Options();
  o.lines.clear();
  for (const std::string_view view : TextLines(text)) {
    const std::string line = Trim(std::string(view));
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    const size_t equals = line.find('=');
    // A line without "=" gets an empty key, so it is logged and dropped like a line such as "=
    // On".
    const std::string key = equals == std::string::npos ? "" : Trim(line.substr(0, equals));
    if (key.empty()) {
      WriteLog("\t" + std::string(kOptionsFile) + ": ignored the line " + line);
      continue;
    }
    const std::string value = Trim(line.substr(equals + 1));
    bool known = false;
    for (OptionLine& l : o.lines) {
      // The last line of a key wins, as when reading the setup file.
      if (Upper(l.key) == Upper(key)) {
        l.value = value;
        known = true;
      }
    }
    if (!known) o.lines.push_back({key, value});
  }
}

void ReadOptions(bool playersRun) {
  OptionsState& o = Options();
  // Every field is reset first, so a second call starts from an empty state. A missing file leaves
  // unreadable empty, which lets SaveOptions create the file.
  o.lines.clear();
  o.playersRun = playersRun;
  o.unreadable.clear();
  o.textOnDisk.clear();
  std::string text, why;
  if (PathIsMissing(kOptionsFile)) {
    WriteLog("\tNo " + std::string(kOptionsFile) + ": the title's options start at their defaults");
    return;
  }
  bool read = ReadAllBytes(kOptionsFile, text, &why);
  // NotPlainText gives a reason when the bytes are not plain text. That reason goes into why, and
  // the file counts as unreadable.
  if (read && !(why = NotPlainText(text)).empty()) read = false;
  if (!read) {
    // The player's choices (or no file of ours): never replaced in this run.
    o.unreadable = why;
    WriteLog("\tCould not read " + std::string(kOptionsFile) + " : " + why);
    return;
  }
  WriteLog("\tReading " + std::string(kOptionsFile));
  ReadOptionsText(text);
  // The file's text as OptionsText renders it, not the raw bytes read.
  o.textOnDisk = OptionsText();
}

std::string OptionsText() {
  // The header line comes first, then one "key = value" line per entry in stored order, each
  // ending in CRLF.
  std::string out = std::string(kHeader) + "\r\n";
  for (const OptionLine& l : Options().lines) out += l.key + " = " + l.value + "\r\n";
  return out;
}

std::string OptionValue(const std::string& key) {
  for (const OptionLine& l : Options().lines)
    if (Upper(l.key) == Upper(key)) return l.value;
  return "";
}

bool OptionOn(const std::string& key) {
  // The match is case-insensitive. A missing option gives an empty value, which is Off with no log
  // line.
  const std::string v = Upper(OptionValue(key));
  if (v == "ON") return true;
  if (!v.empty() && v != "OFF")
    WriteLog("\t" + std::string(kOptionsFile) + ": " + key + " = " + OptionValue(key) +
             " is neither On nor Off; taken as Off");
  return false;
}

void SetOptionOn(const std::string& key, bool on) {
  const std::string value = on ? "On" : "Off";
  // Only the first matching entry is changed. A new key is appended last, spelled as the caller
  // gave it.
  for (OptionLine& l : Options().lines) {
    if (Upper(l.key) == Upper(key)) {
      l.value = value;
      return;
    }
  }
  Options().lines.push_back({key, value});
}

void SaveOptions() {
  OptionsState& o = Options();
  // Nothing is written in a run that is not the player's, or after a failed read. shownFailure is
  // passed on to SaveInFilesFolder along with the text last known to be on disk.
  if (!o.playersRun || !o.unreadable.empty()) return;
  SaveInFilesFolder(kOptionsFile, OptionsText(), o.textOnDisk, o.shownFailure);
}
