// Sound: WAV samples played on channels by one of several drivers: our own
// software mixer on the SDL audio device ("FreeAudio"), OpenAL when its library
// can be loaded at run time, and a silent driver that keeps channel state when
// no device exists.
#pragma once
#include <string>
#include <vector>

using Sound = int;    // 0 = none
using Channel = int;  // 0 = none

// Driver names in registration order (at most 100).
std::vector<std::string> AudioDrivers();
// Case-insensitive.
int AudioDriverExists(const std::string& name);
// Shuts the current driver down and starts the named one; 1 on success.
int SetAudioDriver(const std::string& name);
std::string CurrentAudioDriver();
// Registers "OpenAL Default" and "OpenAL <device>" drivers when the OpenAL
// library can be loaded; 1 when available (the answer is cached).
int EnableOpenALAudio();

// A WAV file (8/16-bit PCM, mono or stereo); 0 when missing or unreadable.
Sound LoadSound(const std::string& path, int flags);
Sound LoadSoundFromMemory(const std::string& wav, int flags);
void FreeSound(Sound sound);
// Length in sample frames and the sample rate (tests).
int SoundLength(Sound sound);
int SoundRate(Sound sound);

// A new idle channel (0 when none can be had). Handles are never reused, so a
// handle kept after its sound ended never reaches someone else's sound.
Channel AllocChannel();
// Prepares the sound on the channel, paused; channel 0 allocates one. Returns
// the channel (0 for a missing sound with channel 0). The channel keeps its
// volume, pan and rate.
Channel CueSound(Sound sound, Channel channel = 0);
void StopChannel(Channel channel);
// 0 resumes; the position is kept while paused.
void SetChannelPaused(Channel channel, int paused);
// 0..1; changes glide over a few milliseconds so they never click.
void SetChannelVolume(Channel channel, float volume);
// -1 left .. 1 right, as a balance: the near side keeps the full volume.
void SetChannelPan(Channel channel, float pan);
// Playback speed, 1 = recorded pitch; held to 0.25..8. A rate of 0 (or less)
// is a rest: the channel stops without a sound.
void SetChannelRate(Channel channel, float rate);
// 1 from the cue until the sound has ended or been stopped (a cued or paused
// sound counts as playing).
int ChannelPlaying(Channel channel);
float ChannelVolume(Channel channel);
float ChannelPan(Channel channel);
float ChannelRate(Channel channel);

// Renders the mixer's output for the given frames into interleaved stereo
// 16-bit samples (what the device callback and --audio-out use; tests too).
void MixAudio(short* out, int frames);
// Output sample rate of the mixer.
int MixRate();
// Writes everything the mixer plays to a WAV file, driven by the clock,
// instead of a device (headless runs).
bool StartAudioCapture(const std::string& path);
// Mixes the capture up to the current clock (called every frame).
void UpdateAudio();
void StopAudioCapture();
