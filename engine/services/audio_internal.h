// Start-up and shut-down of the audio service, for the platform layer only.
#pragma once

// Registers the drivers ("FreeAudio" when SDL can open an audio device on a
// real run, then "Silent" always) and starts with the silent driver active.
// Sounds and channel handles stay valid; nothing is left sounding.
void InitAudioService(bool headless);
// Finishes any capture, closes the device and silences every channel.
void ShutdownAudioService();
