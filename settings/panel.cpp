// The settings panel is not wired in yet.
#include "settings/panel.h"

void DrawSettingsPanel() {}
int PanelY() { return -300; }
