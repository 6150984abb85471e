// The places the mixer's sound can go besides nowhere: audio devices that pull
// it from their own threads, and the WAV file --audio-out writes.
#pragma once
#include <string>
#include <vector>

// SDL's audio device, mixed in SDL's callback thread.
// True when SDL can open an output device (probes by opening and closing it).
bool SdlAudioAvailable();
bool OpenSdlOutput();
void CloseSdlOutput();
// Releases SDL's audio subsystem.
void QuitSdlAudio();

// OpenAL, loaded at run time; our mix streamed into a queue of OpenAL buffers
// by a thread of our own.
// Loads the library once and lists its output devices; false when unavailable.
bool LoadOpenAL(std::vector<std::string>& devices);
// device "" opens the default device.
bool OpenOpenALOutput(const std::string& device);
void CloseOpenALOutput();

// A 16-bit stereo WAV file written as the mix is rendered; the sizes in its
// header are filled in when it is closed.
bool OpenCapture(const std::string& path);
void WriteCapture(const short* samples, int frames);
void CloseCapture();
