// The engine's sound channel table.
#include "engine/channels.h"

ChannelTable& Channels() {
  static ChannelTable table;
  return table;
}
