// The text score of one sound file: instruments, phrases, accompaniment
// styles and parts, read from a small plain-text language (see README.md in
// this folder) and turned into a flat list of notes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace synth {

struct Instrument {
  // Tone: harmonic amplitudes (a single-cycle wavetable) or, when partials is
  // not empty, a bank of free sine partials (ratio, amplitude).
  std::vector<double> harmonics{1.0};
  std::vector<std::pair<double, double>> partials;
  double partial_damp = 0.0;  // partial k decays faster by ratio^damp
  // Phase modulation: modulator ratio, index, index decay time (s; 0 = steady).
  double fm_ratio = 0.0, fm_index = 0.0, fm_decay = 0.0;
  // Envelope: attack, decay time constant, sustain level, release time constant.
  double attack = 0.01, decay = 0.3, sustain = 0.7, release = 0.2;
  double gate = 0.95;  // part of the written length before the release starts
  // Noise: amount, own decay (0: follows the envelope), band-pass sweep.
  double noise = 0.0, noise_decay = 0.0;
  double bp_from = 0.0, bp_to = 0.0, bp_q = 1.0;
  bool bp_relative = false;  // band-pass frequencies are multiples of the pitch
  // Low-pass: cutoff as a multiple of the pitch (0: none), with a decaying boost.
  double lowpass = 0.0, lp_env = 0.0, lp_env_time = 0.1;
  // Pitch movement: vibrato (rate Hz, depth cents, delay s), a glide from
  // `glide` semitones away (time constant s), a bend over the note (semitones).
  double vib_rate = 0.0, vib_cents = 0.0, vib_delay = 0.0;
  double glide = 0.0, glide_time = 0.05;
  double bend = 0.0;
  // Tremolo (rate Hz, depth 0 … 1).
  double trem_rate = 0.0, trem_depth = 0.0;
  int unison = 1;
  double unison_cents = 0.0;
  double gain = 1.0;
};

struct Note {
  double start = 0;   // seconds
  double length = 0;  // seconds (written length)
  double pitch = 60;  // MIDI note number
  double velocity = 1.0;
  double gain = 1.0;
  double pan = 0.0;  // -1 left … 1 right
  std::string instrument;
};

struct Reverb {
  double mix = 0.0, room = 0.7, damp = 0.4;
};

struct Score {
  double tempo = 90;  // beats per minute
  int channels = 2;
  int rate = 44100;
  double loudness_db = -20;  // target gated RMS, dBFS
  double ceiling_db = -3;    // highest peak, dBFS
  double tail = 1.0;         // seconds kept after the last note is written to end
  double fade = 0.0;         // fade-out at the very end, seconds
  double min_length = 0.0;   // the file is at least this long (seconds)
  double trim_db = -66;      // trailing sound below this level (dBFS) is cut
  Reverb reverb;
  std::string title;
  std::map<std::string, Instrument> instruments;
  std::vector<Note> notes;
};

// Reads a score file (and the files it includes). On an error, returns false
// with "file:line: message" in *error.
bool ReadScore(const std::string& path, Score* score, std::string* error);

}  // namespace synth
