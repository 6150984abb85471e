// The M option of the title screen: music on or off, kept in "Options.ini".
#pragma once

// The option's name in "Options.ini".
inline constexpr const char* kMusicOption = "Music";

// After "Options.ini" is read: the player's choice, off when it holds none
// (--tune switches music on for the run, without keeping it).
void ReadMusicOption();
// Draws the option's two lines below the other options and lets M switch it,
// keeping the choice and starting or stopping the title's tune.
void MusicOptionFrame();
// The tune for the title (playing false) or for a play, or silence when music is off.
void MusicFor(bool playing);
