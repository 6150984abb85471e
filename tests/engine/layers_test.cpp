// The folders' layers, read from the sources' include lines: the engine and
// its platform layer know no game, no folders include each other round a
// circle, and the input service's parts below its facade never include it.
// Only engine/flow, the program's top, wires the game's folders in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

// The folder a repository path belongs to; empty for anything outside the
// layered code (system headers, generated files, tests).
std::string LayerOf(const std::string& path) {
  static const char* const kLayers[] = {"engine/flow/", "engine/services/", "engine/", "game/",
                                        "music/",       "settings/",        "scores/"};
  for (std::string layer : kLayers)
    if (path.rfind(layer, 0) == 0) return layer.substr(0, layer.size() - 1);
  return "";
}

struct Include {
  std::string from, to;  // repository paths
};

std::vector<Include> ReadIncludes(const std::string& root) {
  static const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const char* top : {"engine", "game", "music", "settings", "scores"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string from = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string text; std::getline(in, text);)
        if (std::regex_search(text, m, line)) out.push_back({from, m[1]});
    }
  }
  return out;
}

using Graph = std::map<std::string, std::set<std::string>>;

// A circle of folders as "a -> b -> a", or empty when the graph has none.
std::string FindCircle(const Graph& graph) {
  std::map<std::string, int> mark;  // 1 on the current path, 2 done
  std::vector<std::string> path;
  std::string circle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    mark[node] = 1;
    path.push_back(node);
    auto edges = graph.find(node);
    if (edges != graph.end()) {
      for (const std::string& next : edges->second) {
        if (mark[next] == 1) {
          auto start = std::find(path.begin(), path.end(), next);
          for (auto it = start; it != path.end(); ++it) circle += *it + " -> ";
          circle += next;
          return true;
        }
        if (mark[next] == 0 && visit(next)) return true;
      }
    }
    mark[node] = 2;
    path.pop_back();
    return false;
  };
  for (const auto& [node, edges] : graph)
    if (mark[node] == 0 && visit(node)) return circle;
  return "";
}

}  // namespace

TEST(Layers, TheEngineIncludesNoGameAndNoFoldersIncludeEachOtherRoundACircle) {
  const std::vector<Include> includes = ReadIncludes(SourceDir());
  // Which folders may each engine layer reach; the game's folders sit above.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"engine/services", {"engine/services"}},
      {"engine", {"engine", "engine/services"}},
  };
  Graph graph;
  std::string upward, intoFacade;
  for (const Include& inc : includes) {
    // The input service's sources and sink feed and read its event path only.
    if (inc.from.rfind("engine/services/input/", 0) == 0 && inc.to == "engine/services/input.h")
      intoFacade += "\n  " + inc.from;
    const std::string from = LayerOf(inc.from), to = LayerOf(inc.to);
    if (to.empty() || from == to) continue;
    graph[from].insert(to);
    auto rule = allowed.find(from);
    if (rule != allowed.end() && !rule->second.count(to))
      upward += "\n  " + inc.from + " includes " + inc.to;
  }
  // The walk must have seen the tree: the top reaches the game.
  ASSERT_TRUE(graph["engine/flow"].count("game")) << "no sources read under " << SourceDir();
  EXPECT_EQ(upward, "") << "includes from the engine up into the folders built on it:";
  EXPECT_EQ(FindCircle(graph), "");
  EXPECT_EQ(intoFacade, "") << "input sources or sinks that reach back into the facade:";
}

TEST(Layers, FindsACircleOfAnyLength) {
  struct Case {
    const char* name;
    Graph graph;
    bool circle;
  };
  const Case cases[] = {
      {"a chain", {{"a", {"b"}}, {"b", {"c"}}}, false},
      {"a diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}}, false},
      {"two folders both ways", {{"a", {"b"}}, {"b", {"a"}}}, true},
      {"three round", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, true},
      {"a circle below a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"d"}}, {"d", {"b"}}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(!FindCircle(c.graph).empty(), c.circle) << c.name;
  EXPECT_EQ(FindCircle(cases[3].graph), "a -> b -> c -> a");
}
