// Start-up and shut-down of the graphics service, for the platform layer only.
#pragma once

void InitGraphicsService(bool headless);
void ShutdownGraphicsService();
