// The engine's table of sound channels: 0..19 music, 20..255 sound effects,
// 256 the splash jingle.
#pragma once
#include "engine/services/audio.h"

struct ChannelTable {
  Channel slot[260] = {};
};
ChannelTable& Channels();
