// The route as an input script for the game, and the game itself run headless
// to time the script and to check it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The script: the seed, Z held from start-up until the play begins at flip
// playStart, the play's keys frame by frame (Right, Left, Up), then the name
// entry (the default name rubbed out, name typed, Return). facts: the
// recorded run's facts (settings, the engine test's outcome), whole lines.
std::string RouteScript(const std::vector<uint8_t>& inputs, int seed, long playStart,
                        const std::string& name, const std::string& summary,
                        const std::string& facts = "");
// The last frame a script names (0 for none).
long LastScriptFrame(const std::string& script);

// A copy of the data folder in a fresh temporary folder; "" on failure.
std::string CopyFilesToTemp(const std::string& filesDir);
// Runs the game headless on a copy of filesDir with the script; true when it
// ran. The run happens in the copy's parent folder, which is returned in workDir.
bool RunGameHeadless(const std::string& zanku, const std::string& filesDir,
                     const std::string& script, long frames, const std::string& extraArgs,
                     std::string& workDir);
// The flip at which a play takes its seed when Z is held from start-up: the
// frame its first frame reads the controls. -1 when the game could not tell.
// facts, when given, receives the run's facts as the recording wrote them: a
// route that carries them plays the same on any machine (the timedemo plays
// it on the real clock with the recorded engine test's outcome).
long MeasurePlayStart(const std::string& zanku, const std::string& filesDir,
                      std::string* facts = nullptr);
// The best score among the records of workDir's "Files/241/scores.dat"; -1
// when the file holds none.
long BestRecordedScore(const std::string& workDir);
