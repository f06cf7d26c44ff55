#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace platform::audio {

class Sample {
 public:
  ~Sample() {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Mix_Chunk* chunk = nullptr;  // null for a silent stand-in
  int length_ms = 0;
  int device = 0;  // the device opening the chunk was decoded for
  // The file's bytes while it waits to be decoded at its first use.
  std::vector<std::uint8_t> undecoded;
};

class Channel {
 public:
  SamplePtr sample;
  float volume = 1.0f;
  bool started = false;
  bool paused = true;
  bool stopped = false;
  long serial = 0;
  int mix = -1;  // the mixer channel it was started on, -1 when none
  int device = 0;
};

class Stream {
 public:
  ~Stream();
  Mix_Music* music = nullptr;  // null for a silent stand-in
  std::string path;
  bool loop = false;
  float volume = 1.0f;
  bool started = false;
  bool paused = true;
  bool stopped = false;
  long serial = 0;
  int device = 0;
};

namespace {

constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
constexpr std::size_t kMaxSampleFile = 32u << 20;

struct MixerChannel {
  long owner = 0;        // serial of the Channel started on it last
  long start_order = 0;  // when it was started (to find the oldest)
};

struct Layer {
  std::string selected;
  DeviceState state = DeviceState::kClosed;
  bool mixer_open = false;
  bool mix_init = false;
  int device = 0;  // counts openings, so handles from an earlier one go quiet
  std::vector<MixerChannel> channels;
  long next_serial = 1;
  long channels_started = 0;
  long streams_opened = 0;
  long current_stream = 0;  // serial of the stream the mixer plays
};

Layer& L() {
  static Layer layer;
  return layer;
}

int ToMixVolume(float v, int full) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * static_cast<float>(full)));
}

// alsa-lib prints its own complaints to standard error while SDL looks for a
// device ("cannot find card '0'", "Unknown PCM default", ...), and later ones
// such as underruns. They say nothing SDL's error text does not: the one-line
// account of Open() carries that, so these are dropped rather than fill the
// player's terminal.
void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                       const char* /*format*/, ...) {}

bool HasSoundMagic(const std::string& path) {
  auto bytes = ReadFile(path, kMaxSampleFile);
  if (!bytes || bytes->size() < 4) return false;
  return std::memcmp(bytes->data(), "OggS", 4) == 0 || std::memcmp(bytes->data(), "RIFF", 4) == 0;
}

// Tries to bring up SDL audio and the mixer with the driver `name` ("" for
// SDL's own choice). On failure everything is torn down and `why` says why.
bool TryOpen(const std::string& name, std::string* why) {
  if (name.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    *why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool OwnsMixerChannel(const Channel& c) {
  Layer& l = L();
  return l.mixer_open && c.device == l.device && c.mix >= 0 &&
         c.mix < static_cast<int>(l.channels.size()) && l.channels[c.mix].owner == c.serial;
}

// A mixer channel that is free now, growing the mixer when every channel is
// busy; at the limit the sound started longest ago makes room.
int FreeMixerChannel() {
  Layer& l = L();
  const int n = static_cast<int>(l.channels.size());
  for (int i = 0; i < n; ++i) {
    if (Mix_Playing(i) == 0) return i;
  }
  if (n < kMaxChannels) {
    const int grown = std::min(kMaxChannels, std::max(n * 2, kInitialChannels));
    if (Mix_AllocateChannels(grown) == grown) {
      l.channels.resize(grown);
      return n;
    }
  }
  int oldest = 0;
  for (int i = 1; i < n; ++i) {
    if (l.channels[i].start_order < l.channels[oldest].start_order) oldest = i;
  }
  Mix_HaltChannel(oldest);
  return oldest;
}

bool IsCurrentStream(const Stream& s) {
  Layer& l = L();
  return l.mixer_open && s.music != nullptr && s.device == l.device && l.current_stream == s.serial;
}

}  // namespace

Stream::~Stream() {
  if (music != nullptr) {
    if (IsCurrentStream(*this)) {
      Mix_HaltMusic();
      L().current_stream = 0;
    }
    Mix_FreeMusic(music);
  }
}

// ---- drivers and device ----

std::vector<std::string> DriverNames() {
  std::vector<std::string> names;
  const int n = SDL_GetNumAudioDrivers();
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetAudioDriver(i);
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

std::string DriverName(int n) {
  if (n < 0 || n >= SDL_GetNumAudioDrivers()) return "";
  const char* name = SDL_GetAudioDriver(n);
  return name != nullptr ? name : "";
}

void SelectDriver(const std::string& name) {
  L().selected = name;
}

DeviceState Open(std::string* note) {
  Layer& l = L();
  std::string account;
  if (l.state != DeviceState::kClosed) {
    if (note != nullptr) *note = "audio device already open";
    return l.state;
  }
  // SDL loads the same libasound when it tries its ALSA driver, so the
  // handler set here is the one its messages go through.
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  if (!l.mix_init) {
    Mix_Init(MIX_INIT_OGG);
    l.mix_init = true;
  }
  std::string why;
  if (TryOpen(l.selected, &why)) {
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string name = driver != nullptr ? driver : "";
    l.state = name == "dummy" ? DeviceState::kMuted : DeviceState::kSound;
    account = l.state == DeviceState::kMuted
                  ? "the dummy audio driver plays nothing: the game runs muted"
                  : "audio device open with driver " + name;
  } else {
    account = "no sound device (" + why + "): the game runs muted";
    std::string why_dummy;
    if (TryOpen("dummy", &why_dummy)) {
      l.state = DeviceState::kMuted;
    } else {
      l.state = DeviceState::kSilent;
      account += ", without a mixer (" + why_dummy + ")";
    }
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ++l.device;
  l.current_stream = 0;
  l.channels.clear();
  l.mixer_open = l.state == DeviceState::kSound || l.state == DeviceState::kMuted;
  if (l.mixer_open) {
    const int n = Mix_AllocateChannels(kInitialChannels);
    l.channels.resize(std::max(n, 0));
  }
  std::printf("Audio: %s\n", account.c_str());
  if (note != nullptr) *note = account;
  return l.state;
}

void Close() {
  Layer& l = L();
  if (l.mixer_open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (l.mix_init) {
    Mix_Quit();
    l.mix_init = false;
  }
  l.mixer_open = false;
  l.channels.clear();
  l.current_stream = 0;
  l.state = DeviceState::kClosed;
  ++l.device;
}

DeviceState State() {
  return L().state;
}

std::string CurrentDriver() {
  if (!L().mixer_open) return "";
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver != nullptr ? driver : "";
}

// ---- samples and channels ----

namespace {

// Decodes a whole file into `s`; false when it is not a sound.
bool Decode(Sample& s, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  // The reader is closed here rather than by the mixer, which forgets to on
  // some of its failure paths.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (chunk == nullptr) return false;
  s.chunk = chunk;
  s.device = L().device;
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) != 0 && freq > 0 && channels > 0) {
    const long frame_bytes = static_cast<long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frame_bytes > 0) {
      s.length_ms =
          static_cast<int>(static_cast<long long>(chunk->alen) / frame_bytes * 1000 / freq);
    }
  }
  return true;
}

bool HasSoundMagic(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 &&
         (std::memcmp(bytes.data(), "OggS", 4) == 0 || std::memcmp(bytes.data(), "RIFF", 4) == 0);
}

// A sample loaded for its first use is decoded now; one that turns out not
// to be a sound stays a silent stand-in.
void DecodeIfWaiting(Sample& s) {
  if (s.undecoded.empty()) return;
  const std::vector<std::uint8_t> bytes = std::move(s.undecoded);
  s.undecoded.clear();
  s.undecoded.shrink_to_fit();
  if (L().mixer_open) Decode(s, bytes);
}

}  // namespace

SamplePtr LoadSample(const std::string& path) {
  Layer& l = L();
  if (!l.mixer_open) {
    if (!HasSoundMagic(path)) return nullptr;
    auto s = std::make_shared<Sample>();
    s->device = l.device;
    return s;
  }
  auto bytes = ReadFile(path, kMaxSampleFile);
  if (!bytes) return nullptr;
  auto s = std::make_shared<Sample>();
  if (!Decode(*s, *bytes)) return nullptr;
  return s;
}

SamplePtr LoadSampleOnFirstUse(const std::string& path) {
  auto bytes = ReadFile(path, kMaxSampleFile);
  if (!bytes || !HasSoundMagic(*bytes)) return nullptr;
  auto s = std::make_shared<Sample>();
  s->device = L().device;
  if (L().mixer_open) s->undecoded = std::move(*bytes);
  return s;
}

int SampleLengthMs(const SamplePtr& sample) {
  if (!sample) return 0;
  DecodeIfWaiting(*sample);
  return sample->length_ms;
}

ChannelPtr CueSample(const SamplePtr& sample) {
  if (!sample) return nullptr;
  DecodeIfWaiting(*sample);
  auto c = std::make_shared<Channel>();
  c->sample = sample;
  c->serial = L().next_serial++;
  c->device = L().device;
  return c;
}

void Resume(const ChannelPtr& ch) {
  if (!ch || ch->stopped) return;
  Layer& l = L();
  if (!ch->started) {
    ch->started = true;
    ch->paused = false;
    ++l.channels_started;
    const Sample& s = *ch->sample;
    if (!l.mixer_open || s.chunk == nullptr || s.device != l.device || ch->device != l.device) {
      return;  // silent: the sound is over as soon as it starts
    }
    const int i = FreeMixerChannel();
    Mix_Volume(i, ToMixVolume(ch->volume, MIX_MAX_VOLUME));
    if (Mix_PlayChannel(i, s.chunk, 0) < 0) return;
    ch->mix = i;
    l.channels[i].owner = ch->serial;
    l.channels[i].start_order = l.channels_started;
    return;
  }
  if (ch->paused) {
    ch->paused = false;
    if (OwnsMixerChannel(*ch)) Mix_Resume(ch->mix);
  }
}

void Pause(const ChannelPtr& ch) {
  if (!ch || ch->stopped || !ch->started || ch->paused) return;
  ch->paused = true;
  if (OwnsMixerChannel(*ch)) Mix_Pause(ch->mix);
}

void Stop(const ChannelPtr& ch) {
  if (!ch || ch->stopped) return;
  ch->stopped = true;
  if (OwnsMixerChannel(*ch)) {
    Mix_HaltChannel(ch->mix);
    L().channels[ch->mix].owner = 0;
  }
}

void SetVolume(const ChannelPtr& ch, float volume) {
  if (!ch) return;
  ch->volume = std::clamp(volume, 0.0f, 1.0f);
  if (!ch->stopped && OwnsMixerChannel(*ch)) {
    Mix_Volume(ch->mix, ToMixVolume(ch->volume, MIX_MAX_VOLUME));
  }
}

bool IsPlaying(const ChannelPtr& ch) {
  if (!ch || !ch->started || ch->stopped) return false;
  return OwnsMixerChannel(*ch) && Mix_Playing(ch->mix) != 0;
}

ChannelInfo Info(const ChannelPtr& ch) {
  ChannelInfo info;
  if (!ch) return info;
  info.sample = ch->sample;
  info.volume = ch->volume;
  info.started = ch->started;
  info.paused = ch->paused;
  info.stopped = ch->stopped;
  return info;
}

long ChannelsStarted() {
  return L().channels_started;
}

// ---- streamed music ----

StreamPtr OpenStream(const std::string& path, bool loop) {
  Layer& l = L();
  Mix_Music* music = nullptr;
  if (l.mixer_open) {
    if (!FileExists(path)) return nullptr;
    music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) return nullptr;
  } else if (!HasSoundMagic(path)) {
    return nullptr;
  }
  auto s = std::make_shared<Stream>();
  s->music = music;
  s->path = path;
  s->loop = loop;
  s->serial = l.next_serial++;
  s->device = l.device;
  ++l.streams_opened;
  return s;
}

void Play(const StreamPtr& s) {
  if (!s || s->stopped) return;
  Layer& l = L();
  if (!s->started) {
    s->started = true;
    s->paused = false;
    if (!l.mixer_open || s->music == nullptr || s->device != l.device) return;
    Mix_VolumeMusic(ToMixVolume(s->volume, MIX_MAX_VOLUME));
    if (Mix_PlayMusic(s->music, s->loop ? -1 : 0) == 0) {
      Mix_ResumeMusic();  // a pause of an earlier stream must not hold this one
      l.current_stream = s->serial;
    }
    return;
  }
  if (s->paused) {
    s->paused = false;
    if (IsCurrentStream(*s)) Mix_ResumeMusic();
  }
}

void Pause(const StreamPtr& s) {
  if (!s || s->stopped || !s->started || s->paused) return;
  s->paused = true;
  if (IsCurrentStream(*s)) Mix_PauseMusic();
}

void Stop(const StreamPtr& s) {
  if (!s || s->stopped) return;
  s->stopped = true;
  if (IsCurrentStream(*s)) {
    Mix_HaltMusic();
    L().current_stream = 0;
  }
}

void SetVolume(const StreamPtr& s, float volume) {
  if (!s) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  if (!s->stopped && IsCurrentStream(*s)) Mix_VolumeMusic(ToMixVolume(s->volume, MIX_MAX_VOLUME));
}

int StreamLengthMs(const StreamPtr& s) {
  if (!s || s->music == nullptr || s->device != L().device || !L().mixer_open) return 0;
  const double seconds = Mix_MusicDuration(s->music);
  return seconds > 0 ? static_cast<int>(seconds * 1000.0) : 0;
}

bool IsPlaying(const StreamPtr& s) {
  if (!s || !s->started || s->stopped) return false;
  return IsCurrentStream(*s) && Mix_PlayingMusic() != 0;
}

StreamInfo Info(const StreamPtr& s) {
  StreamInfo info;
  if (!s) return info;
  info.path = s->path;
  info.loop = s->loop;
  info.volume = s->volume;
  info.started = s->started;
  info.paused = s->paused;
  info.stopped = s->stopped;
  return info;
}

long StreamsOpened() {
  return L().streams_opened;
}

}  // namespace platform::audio
