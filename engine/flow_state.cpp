// The one instance of the state the flow shares with the screens.
#include "engine/flow_state.h"

FlowState& Flow() {
  static FlowState state;
  return state;
}
