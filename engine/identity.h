// The identity of this game, compiled in.
#pragma once
#include <string>

constexpr int gameNumber = 241;
inline const std::string gameTitle = "Space Zanku";
inline const std::string gameSubtitle = "in a Velmo Vorerod";
// The desktop's name for the game: its window class and Wayland app id, the
// desktop entry's StartupWMClass and the installed command.
inline const std::string kDesktopAppId = "space-zanku";
// The window's icon, in the game folder.
inline const std::string kWindowIconFile = "icon.png";
// The author's and the community's web addresses (credits, thank-you box).
inline const std::string kAuthorWebAddress = "tarnwick.example";
inline const std::string kCommunityWebAddress = "grellow.example";

// "#241 : Space Zanku in a Velmo Vorerod"
std::string WindowTitle();
// The game's data folder inside "Files/": the three-digit game number and "/".
std::string GameFolder();
