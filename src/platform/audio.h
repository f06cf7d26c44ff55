// Sound: the audio device, effect samples played on channels, and one
// streamed music track at a time (SDL2_mixer underneath).
//
// A machine without a sound device is not an error: Open() then falls back to
// SDL's silent "dummy" driver, so samples still load and channels still run
// their course, and the game simply plays muted. Only when even that fails do
// samples and streams become silent stand-ins that finish at once.
//
// Channels and streams are handles owned by the caller. A new channel is made
// for every playing of a sample, so the same sample can overlap itself; a
// channel starts paused (cued) and is heard once resumed. Handles stay valid
// after their sound has ended or the device has been closed; operations on
// them then do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// ---- drivers and device ----

// Names of the audio drivers this SDL was built with, in SDL's order.
std::vector<std::string> DriverNames();
// The n-th driver name, or "" when there are fewer than n + 1 drivers.
std::string DriverName(int n);
// Chooses the driver Open() will use; "" lets SDL pick ($SDL_AUDIODRIVER, or
// its own order). Takes effect at the next Open().
void SelectDriver(const std::string& name);

enum class DeviceState {
  kClosed,  // Open() not called, or Close() called
  kSound,   // a real device plays what the game mixes
  kMuted,   // no sound device: the mixer runs on the silent dummy driver
  kSilent,  // no mixer at all: samples and streams are silent stand-ins
};

// Opens the device with the selected driver (44100 Hz, 16 bit, stereo).
// Never fails: without a device the game runs muted (see DeviceState).
// `note` (when given) receives a one-line account for the debug log.
DeviceState Open(std::string* note = nullptr);
void Close();
DeviceState State();
// The driver in use ("" when closed or silent).
std::string CurrentDriver();

// ---- samples and channels ----

class Sample;
using SamplePtr = std::shared_ptr<Sample>;

// Loads a whole OGG Vorbis (or WAV) file into memory. nullptr when the file
// is missing, unreadable or not a sound; a file of more than 32 MB is refused.
SamplePtr LoadSample(const std::string& path);
// The same without waiting for the decoding: the file is read and checked
// to be a sound file by its first bytes now, and decoded when it is first
// cued or its length is asked for, so a game start does not wait for sounds
// nobody has played yet. nullptr when the file is missing or is no sound
// file; one that then fails to decode plays as a silent stand-in.
SamplePtr LoadSampleOnFirstUse(const std::string& path);
// Length of the decoded sample in milliseconds (0 for a silent stand-in).
int SampleLengthMs(const SamplePtr& sample);

class Channel;
using ChannelPtr = std::shared_ptr<Channel>;

// A new channel holding the sample, paused: nothing is heard until Resume.
// nullptr only for a null sample.
ChannelPtr CueSample(const SamplePtr& sample);
// Starts a cued channel, or continues a paused one. The mixer is given more
// channels when all are busy (up to a limit, past which the oldest sound gives
// way).
void Resume(const ChannelPtr& ch);
void Pause(const ChannelPtr& ch);
// Ends the sound for good; a stopped channel never plays again.
void Stop(const ChannelPtr& ch);
// Volume 0 … 1 (clamped); may be set before or while the channel plays.
void SetVolume(const ChannelPtr& ch, float volume);
// True from Resume until the sound ends or is stopped (a paused channel
// counts as playing; a cued one that was never resumed does not).
bool IsPlaying(const ChannelPtr& ch);

// What the layer knows about a channel, independent of how far the sound has
// got (for tests and diagnostics).
struct ChannelInfo {
  SamplePtr sample;
  float volume = 1.0f;
  bool started = false;  // Resume was called at least once
  bool paused = false;   // cued and not yet resumed, or paused
  bool stopped = false;  // Stop was called
};
ChannelInfo Info(const ChannelPtr& ch);
// How many channels have been started since the program began.
long ChannelsStarted();

// ---- streamed music ----

class Stream;
using StreamPtr = std::shared_ptr<Stream>;

// Opens an OGG file for streaming, paused, with the loop flag (true: it
// starts again at its end). nullptr when the file cannot be opened as music.
StreamPtr OpenStream(const std::string& path, bool loop);
// Starts or continues the stream. Only one stream is heard at a time: playing
// one stops any other that is playing.
void Play(const StreamPtr& s);
void Pause(const StreamPtr& s);
void Stop(const StreamPtr& s);
void SetVolume(const StreamPtr& s, float volume);
// Length of the whole track in milliseconds (0 when unknown or silent).
int StreamLengthMs(const StreamPtr& s);
// True from Play until the track ends (when not looping), is stopped, or
// another stream takes over; a paused stream counts as playing.
bool IsPlaying(const StreamPtr& s);

struct StreamInfo {
  std::string path;
  bool loop = false;
  float volume = 1.0f;
  bool started = false;
  bool paused = false;
  bool stopped = false;
};
StreamInfo Info(const StreamPtr& s);
// How many streams have been opened since the program began.
long StreamsOpened();

}  // namespace platform::audio
