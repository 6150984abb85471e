// Score pop-ups: the points rise from where they were scored and fade out.
#pragma once

// Draws and ages the pop-ups (called by EndFrame on every screen).
void DrawScorePopUps();
