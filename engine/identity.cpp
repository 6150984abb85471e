// Derived identity strings.
#include "engine/identity.h"

std::string WindowTitle() {
  std::string title = "#";
  title += std::to_string(gameNumber);
  return title + " : " + gameTitle + " " + gameSubtitle;
}

std::string GameFolder() {
  // Pads to at least three digits, then keeps the last three: 241 gives "000241" and so "241/",
  // and 7 gives "007/".
  std::string padded = "000" + std::to_string(gameNumber);
  return padded.substr(padded.size() - 3) + "/";
}
