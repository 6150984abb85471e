// The settings panel that slides down over any screen.
#pragma once

// Slides, draws and handles the panel (called by EndFrame every frame).
void DrawSettingsPanel();

// The panel's vertical offset: -300 closed, 20 open.
int PanelY();
// True while the pointer, not the keys or a pad, leads the panel: it moved
// or clicked since the focus last moved.
bool PanelPointerLeads();
