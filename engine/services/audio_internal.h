// Start-up and shut-down of the audio service, for the platform layer only.
#pragma once

void InitAudioService(bool headless);
void ShutdownAudioService();
