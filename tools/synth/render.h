// Renders a score to sample frames, levels it, and writes OGG Vorbis or WAV.
#pragma once

#include <string>
#include <vector>

#include "score.h"

namespace synth {

struct Audio {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved
  double Seconds() const {
    return channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0.0;
  }
};

struct Levels {
  double peak_db = -200;
  double rms_db = -200;        // over the whole file
  double gated_rms_db = -200;  // over the blocks within 30 dB of the loudest
};

Audio Render(const Score& score);
Levels Measure(const Audio& audio);
// Scales the audio to the score's target loudness, never letting a peak pass
// the ceiling, and fades the ends so they cannot click.
void Level(const Score& score, Audio* audio);

bool WriteOgg(const Audio& audio, const std::string& path, const std::string& title, double quality,
              std::string* error);
bool WriteWav(const Audio& audio, const std::string& path, std::string* error);

}  // namespace synth
