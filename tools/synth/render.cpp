/*
 * Turns a parsed score into float samples and writes them as Ogg Vorbis or WAV. Render builds one
 * normalised wavetable per instrument, renders each note with RenderVoice into a mono buffer, and
 * mixes it into an interleaved buffer with pan and per-note gain. If the score asks for it, Render
 * then adds a Room reverb per side. Level calls Measure itself, gains the mix toward a loudness
 * target, trims the quiet tail and fades both ends. WriteOgg and WriteWav only read the finished
 * Audio. SineTable is the one piece of shared state, built once and used by every partial, FM
 * modulator and voice.
 */
#include "render.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Tables hold kTableSize + 1 entries; the last one repeats the first so that Lookup can read
// table[i + 1] without wrapping.
constexpr int kTableSize = 4096;

// Sums sines where harmonics[h] weights harmonic h + 1, then scales the result so its largest
// magnitude is 1. For example, {1.0} gives a plain sine with peak 1.
std::vector<float> Wavetable(const std::vector<double>& harmonics) {
  std::vector<float> table(kTableSize + 1, 0.0f);
  double peak = 0;
  std::vector<double> acc(kTableSize, 0.0);
  for (int i = 0; i < kTableSize; ++i) {
    double v = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
      v += harmonics[h] * std::sin(2 * kPi * static_cast<double>((h + 1) * i) / kTableSize);
    }
    acc[i] = v;
    peak = std::max(peak, std::abs(v));
  }
  // Empty or all-zero harmonics give an empty table; RenderVoice then makes no wavetable tone for
  // that instrument.
  if (peak <= 0) return {};
  for (int i = 0; i < kTableSize; ++i) table[i] = static_cast<float>(acc[i] / peak);
  table[kTableSize] = table[0];
  return table;
}

// Built on the first call and reused afterwards; every caller gets the same one-harmonic table.
const std::vector<float>& SineTable() {
  static const std::vector<float> table = Wavetable({1.0});
  return table;
}

inline double Lookup(const std::vector<float>& table, double phase) {
  phase -= std::floor(phase);
  const double x = phase * kTableSize;
  const int i = static_cast<int>(x);
  const double f = x - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Band-pass biquad (constant 0 dB peak gain).
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Clamps the centre to between 20 Hz and 0.45 × rate (19845 Hz at 44100) and floors q at 0.1.
  // The coefficients are divided by a0, so Run needs no a0 term, and the x1 term is zero for this
  // shape.
  void Set(double freq, double q, int rate) {
    freq = std::clamp(freq, 20.0, 0.45 * rate);
    const double w0 = 2 * kPi * freq / rate;
    const double alpha = std::sin(w0) / (2 * std::max(q, 0.1));
    const double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w0) / a0;
    a2 = (1 - alpha) / a0;
  }
  // The history (x1, x2, y1, y2) survives later Set calls, so the centre can move every block
  // without clicks from a reset.
  double Run(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

struct Noise {
  std::uint32_t state;
  // A zero state would stay zero forever under xorshift, so a zero seed is replaced by 1.
  explicit Noise(std::uint32_t s) : state(s ? s : 1u) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state is never zero, so state / 2^31 - 1 lies in the open range -1 to 1.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Pitch 69 is 440 Hz and 12 steps make an octave; 60 gives about 261.63 Hz. Fractional pitches
// give in-between frequencies.
double Frequency(double pitch) {
  return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}

// One note of one instrument, mono, from the note's start.
std::vector<float> RenderVoice(const Instrument& in, const std::vector<float>& table,
                               const Note& note, int rate, std::uint32_t noise_start) {
  // The gate lasts at least 5 ms. After it, seven release time constants let the tone fall to
  // exp(-7), about -61 dB. Example: length 0.5, gate 0.9 and release 0.1 give 0.45 + 0.7 + 0.01 =
  // 1.16 s, which is 51157 frames at 44100 Hz.
  const double gate_time = std::max(0.005, note.length * in.gate);
  const double max_len = gate_time + in.release * 7.0 + 0.01;
  const std::size_t frames = static_cast<std::size_t>(max_len * rate) + 1;
  std::vector<float> out;
  out.reserve(frames);

  // A raised-cosine attack rises from 0 to 1, then the level decays exponentially toward sustain
  // with time constant decay. A decay of 0 drops straight to sustain, and an attack of 0 starts at
  // full level.
  auto env_at = [&](double t) {
    if (in.attack > 0 && t < in.attack) return 0.5 - 0.5 * std::cos(kPi * t / in.attack);
    const double td = t - in.attack;
    return in.sustain + (1 - in.sustain) * (in.decay > 0 ? std::exp(-td / in.decay) : 0.0);
  };
  // The release starts from the level at the gate, so the tail cannot rise even if env_at would
  // still climb after it.
  const double env_gate = env_at(gate_time);
  const double base = Frequency(note.pitch);

  // Unison voices are detuned evenly from -unison_cents to +unison_cents and start at staggered
  // phases. Example: 3 voices at 10 cents give factors ≈0.99424, 1 and ≈1.00579, start phases 0,
  // 1/3 and 2/3, and a gain of 1/√3 ≈ 0.577.
  std::vector<double> phases(static_cast<std::size_t>(in.unison), 0.0);
  std::vector<double> detune(phases.size(), 1.0);
  for (std::size_t u = 0; u < phases.size(); ++u) {
    if (phases.size() > 1) {
      const double spread = (static_cast<double>(u) / (phases.size() - 1)) * 2 - 1;
      detune[u] = std::pow(2.0, spread * in.unison_cents / 1200.0);
      phases[u] = static_cast<double>(u) / phases.size();
    }
  }
  const double unison_gain = 1.0 / std::sqrt(static_cast<double>(phases.size()));
  std::vector<double> partial_phase(in.partials.size(), 0.0);
  double mod_phase = 0;
  double lp1 = 0, lp2 = 0, lp_coef = 1;
  BandPass bp;
  Noise noise(noise_start);
  const double amp = note.velocity * in.gain;

  // Slow-moving values (envelopes, pitch, filter settings) are worked out
  // once per block of samples; the envelope is interpolated across it.
  constexpr std::size_t kBlock = 16;
  auto envelope = [&](double t) {
    // After the gate the release damps whatever the envelope would still be.
    return t < gate_time ? env_at(t)
                         : std::min(env_at(t), env_gate) * std::exp(-(t - gate_time) / in.release);
  };
  // With noise_decay set, the noise has its own exponential decay after a 0.7 ms linear ramp-in;
  // otherwise it follows the tone envelope.
  auto noise_amp = [&](double t) {
    return in.noise_decay > 0 ? std::exp(-t / in.noise_decay) * std::min(1.0, t / 0.0007)
                              : envelope(t);
  };
  const std::vector<float>& sine = SineTable();
  std::vector<double> partial_amp(in.partials.size(), 0.0);
  // Each block interpolates from the value carried over from the previous block's end to this
  // block's end, so the envelope is continuous across blocks.
  double env_b = envelope(0), namp_b = in.noise > 0 ? noise_amp(0) : 0.0;
  for (std::size_t i = 0; i < frames; i += kBlock) {
    const double t = static_cast<double>(i) / rate;
    const double t1 = static_cast<double>(i + kBlock) / rate;
    const double env_a = env_b;
    env_b = envelope(t1);
    // Below -60 dB the note is over (for a decaying tone even before its gate).
    if (t > in.attack + 0.01 && std::max(env_a, env_b) < 1e-3 &&
        (t > gate_time || in.sustain <= 0)) {
      // Stopping early makes the voice shorter than frames; Render mixes only voice.size()
      // samples.
      break;
    }
    const double namp_a = namp_b;
    namp_b = in.noise > 0 ? noise_amp(t1) : 0.0;

    // Pitch offsets in semitones. The glide decays from in.glide toward 0 with time constant
    // glide_time. The bend ramps linearly to in.bend over the note length. Vibrato of vib_cents /
    // 100 semitones fades in over 0.25 s from vib_delay; for example, 20 cents swings ±0.2
    // semitones.
    double semis = 0;
    if (in.glide != 0) semis += in.glide * std::exp(-t / std::max(in.glide_time, 1e-4));
    if (in.bend != 0) semis += in.bend * std::min(t / std::max(note.length, 1e-3), 1.0);
    if (in.vib_cents > 0) {
      const double ramp = std::clamp((t - in.vib_delay) / 0.25, 0.0, 1.0);
      semis += ramp * in.vib_cents / 100.0 * std::sin(2 * kPi * in.vib_rate * t);
    }
    const double freq = base * std::pow(2.0, semis / 12.0);
    // Partials at or above 0.45 × rate are silenced. Partials above ratio 1 fade faster in
    // proportion to ratio - 1; for example, ratio 3, damp 2 and t = 0.5 give exp(-2) ≈ 0.135. The
    // fundamental is never damped.
    for (std::size_t k = 0; k < in.partials.size(); ++k) {
      const double pf = freq * in.partials[k].first;
      partial_amp[k] =
          pf >= 0.45 * rate
              ? 0.0
              : in.partials[k].second *
                    std::exp(-t * in.partial_damp * std::max(0.0, in.partials[k].first - 1));
    }
    const double fm_index = in.fm_index * (in.fm_decay > 0 ? std::exp(-t / in.fm_decay) : 1.0);
    // The cutoff follows the pitch and starts raised by lp_env, which decays over lp_env_time.
    // Example: 220 Hz × 4 gives fc = 880 Hz and a coefficient of 1 - exp(-2π·880/44100) ≈ 0.118 at
    // 44100 Hz. The two one-pole stages below share this coefficient.
    if (in.lowpass > 0) {
      double fc =
          freq * in.lowpass * (1 + in.lp_env * std::exp(-t / std::max(in.lp_env_time, 1e-4)));
      fc = std::clamp(fc, 30.0, 0.45 * rate);
      lp_coef = 1 - std::exp(-2 * kPi * fc / rate);
    }
    // The noise band's centre moves geometrically from bp_from to bp_to across the note;
    // bp_relative makes both multiples of the current pitch.
    if (in.noise > 0 && in.bp_from > 0) {
      const double progress = std::min(t / std::max(note.length, 1e-3), 1.0);
      double center = in.bp_from * std::pow(in.bp_to / in.bp_from, progress);
      if (in.bp_relative) center *= freq;
      bp.Set(center, in.bp_q, rate);
    }
    // A raised-cosine dip from 1 down to 1 - trem_depth, starting at full level when t is 0.
    const double trem = in.trem_depth > 0
                            ? 1 - in.trem_depth * (0.5 - 0.5 * std::cos(2 * kPi * in.trem_rate * t))
                            : 1.0;

    // The i + j < frames check cuts the last block short when frames is not a multiple of 16.
    for (std::size_t j = 0; j < kBlock && i + j < frames; ++j) {
      const double w = static_cast<double>(j) / kBlock;
      const double env = env_a + (env_b - env_a) * w;
      double tone = 0;
      // Partials take precedence over the wavetable. With neither, the tone is silent and only
      // noise sounds.
      if (!in.partials.empty()) {
        for (std::size_t k = 0; k < in.partials.size(); ++k) {
          partial_phase[k] += freq * in.partials[k].first / rate;
          if (partial_phase[k] >= 1) partial_phase[k] -= std::floor(partial_phase[k]);
          tone += partial_amp[k] * Lookup(sine, partial_phase[k]);
        }
      } else if (!table.empty()) {
        double pm = 0;
        if (fm_index > 0) {
          mod_phase += freq * in.fm_ratio / rate;
          if (mod_phase >= 1) mod_phase -= std::floor(mod_phase);
          // Dividing by 2π turns fm_index from radians into a fraction of a table cycle, which is
          // the unit the phases use.
          pm = fm_index * Lookup(sine, mod_phase) / (2 * kPi);
        }
        for (std::size_t u = 0; u < phases.size(); ++u) {
          phases[u] += freq * detune[u] / rate;
          if (phases[u] >= 1) phases[u] -= std::floor(phases[u]);
          tone += Lookup(table, phases[u] + pm);
        }
        tone *= unison_gain;
      }
      if (in.lowpass > 0) {
        lp1 += lp_coef * (tone - lp1);
        lp2 += lp_coef * (lp1 - lp2);
        tone = lp2;
      }
      double sig = tone * env;
      if (in.noise > 0) {
        double n = noise.Next();
        // A narrower band lets through less noise power, which falls roughly as 1/q, so scaling by
        // √q keeps the noise level roughly steady as q changes.
        if (in.bp_from > 0) n = bp.Run(n) * std::sqrt(in.bp_q);
        sig += in.noise * n * (namp_a + (namp_b - namp_a) * w);
      }
      out.push_back(static_cast<float>(sig * trem * amp));
    }
  }
  return out;
}

// A small Schroeder–Moorer room (the classic eight combs and four all-passes
// per side), for the music only.
class Room {
 public:
  // Delay lengths are given for 44100 Hz and scaled to the rate; spread is added before scaling,
  // so two Rooms with different spreads decorrelate. Example at 48000 Hz: (1116 + 0) × 48000/44100
  // truncates to 1214 samples. room 0 to 1 maps feedback to 0.7 to 0.98, and damp 0 to 1 maps to 0
  // to 0.4.
  Room(int rate, double room, double damp, int spread) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int alls[4] = {556, 441, 341, 225};
    const double scale = rate / 44100.0;
    for (int c : combs)
      combs_.push_back({std::vector<float>(static_cast<std::size_t>((c + spread) * scale)), 0, 0});
    for (int a : alls)
      alls_.push_back({std::vector<float>(static_cast<std::size_t>((a + spread) * scale)), 0});
    feedback_ = room * 0.28 + 0.7;
    damp_ = damp * 0.4;
  }
  // Each comb reads its delayed sample, smooths it with a one-pole filter (store) and writes the
  // input plus the fed-back value. The summed comb output then passes through the all-passes in
  // series.
  float Run(float x) {
    const float in = x * 0.015f;
    float out = 0;
    for (Comb& c : combs_) {
      const float y = c.buf[c.pos];
      c.store = y * (1 - static_cast<float>(damp_)) + c.store * static_cast<float>(damp_);
      c.buf[c.pos] = in + c.store * static_cast<float>(feedback_);
      if (++c.pos >= c.buf.size()) c.pos = 0;
      out += y;
    }
    for (All& a : alls_) {
      const float b = a.buf[a.pos];
      a.buf[a.pos] = out + b * 0.5f;
      out = b - out;
      if (++a.pos >= a.buf.size()) a.pos = 0;
    }
    return out;
  }

 private:
  struct Comb {
    std::vector<float> buf;
    std::size_t pos;
    float store;
  };
  struct All {
    std::vector<float> buf;
    std::size_t pos;
  };
  std::vector<Comb> combs_;
  std::vector<All> alls_;
  double feedback_, damp_;
};

}  // namespace

Audio Render(const Score& score) {
  Audio audio;
  audio.rate = score.rate;
  audio.channels = score.channels;
  std::map<std::string, std::vector<float>> tables;
  for (const auto& [name, in] : score.instruments) tables[name] = Wavetable(in.harmonics);

  double written_end = 0;
  // Length is the last note's end plus the tail, but never less than min_length. For example, the
  // last note ending at 3.2 s with a tail of 0.5 s and min_length 2 gives 3.7 s.
  for (const Note& n : score.notes) written_end = std::max(written_end, n.start + n.length);
  std::size_t frames =
      static_cast<std::size_t>(std::max(written_end + score.tail, score.min_length) * score.rate) +
      1;
  audio.samples.assign(frames * score.channels, 0.0f);

  // A linear congruential step gives each note a different noise seed, and every run draws the
  // same sequence.
  std::uint32_t noise_start = 12345;
  for (const Note& n : score.notes) {
    // at() throws when a note names an instrument the score does not define.
    const Instrument& in = score.instruments.at(n.instrument);
    noise_start = noise_start * 1664525u + 1013904223u;
    const std::vector<float> voice =
        RenderVoice(in, tables[n.instrument], n, score.rate, noise_start);
    const std::size_t first = static_cast<std::size_t>(n.start * score.rate);
    // Release tails can run past the written end; the buffer grows, filling with silence, to hold
    // them.
    if (first + voice.size() > frames) {
      frames = first + voice.size();
      audio.samples.resize(frames * score.channels, 0.0f);
    }
    // Constant-power pan maps pan -1 to 1 onto an angle of 0 to π/2. The √2 makes the centre
    // unity: pan 0 gives cos(π/4)·√2 = 1 on both sides, while pan -1 gives √2 left and 0 right.
    const double angle = (n.pan + 1) * kPi / 4;
    const float gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0) * n.gain);
    const float gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0) * n.gain);
    for (std::size_t i = 0; i < voice.size(); ++i) {
      if (score.channels == 2) {
        audio.samples[(first + i) * 2] += voice[i] * gl;
        audio.samples[(first + i) * 2 + 1] += voice[i] * gr;
      } else {
        // A mono score ignores pan and applies only the note gain.
        audio.samples[first + i] += voice[i] * static_cast<float>(n.gain);
      }
    }
  }
  // Room for the reverberation to die away.
  if (score.reverb.mix > 0) {
    // Extra silence of 0.3 + 1.5 × room seconds; room 0.5 adds 1.05 s.
    frames += static_cast<std::size_t>((0.3 + score.reverb.room * 1.5) * score.rate);
    audio.samples.resize(frames * score.channels, 0.0f);
  }

  if (score.reverb.mix > 0) {
    Room left(score.rate, score.reverb.room, score.reverb.damp, 0);
    Room right(score.rate, score.reverb.room, score.reverb.damp, 23);
    const float wet = static_cast<float>(score.reverb.mix);
    // Both sides feed the same mono sum into Rooms with different delays, giving a wide tail from
    // a centred source. A mono score uses only the left Room.
    for (std::size_t i = 0; i < frames; ++i) {
      if (score.channels == 2) {
        const float l = audio.samples[i * 2], r = audio.samples[i * 2 + 1];
        const float mono = (l + r) * 0.5f;
        audio.samples[i * 2] = l + wet * left.Run(mono);
        audio.samples[i * 2 + 1] = r + wet * right.Run(mono);
      } else {
        audio.samples[i] += wet * left.Run(audio.samples[i]);
      }
    }
  }
  return audio;
}

// Measures peak, plain RMS, and a gated RMS over 50 ms blocks that drops blocks more than 30 dB
// (power × 1e-3) below the loudest block. Silence reads -200 dB.
Levels Measure(const Audio& audio) {
  Levels lv;
  if (audio.samples.empty()) return lv;
  double peak = 0, sum = 0;
  for (float s : audio.samples) {
    peak = std::max(peak, static_cast<double>(std::abs(s)));
    sum += static_cast<double>(s) * s;
  }
  auto db = [](double x) { return x > 0 ? 20 * std::log10(x) : -200.0; };
  lv.peak_db = db(peak);
  lv.rms_db = db(std::sqrt(sum / audio.samples.size()));
  // Example: 44100 Hz stereo gives 2205 frames, or 4410 samples, per block; the last block may be
  // shorter.
  const std::size_t block = static_cast<std::size_t>(audio.rate / 20) * audio.channels;
  std::vector<double> blocks;
  for (std::size_t i = 0; i < audio.samples.size(); i += block) {
    const std::size_t n = std::min(block, audio.samples.size() - i);
    double s = 0;
    for (std::size_t k = 0; k < n; ++k)
      s += static_cast<double>(audio.samples[i + k]) * audio.samples[i + k];
    blocks.push_back(s / n);
  }
  const double loudest = *std::max_element(blocks.begin(), blocks.end());
  double kept = 0;
  int count = 0;
  for (double b : blocks) {
    if (b >= loudest * 1e-3) kept += b, ++count;
  }
  lv.gated_rms_db = count > 0 ? db(std::sqrt(kept / count)) : -200.0;
  return lv;
}

// Aims the gated RMS at loudness_db but never lifts the peak above ceiling_db. Example: a target
// of -16 with gated RMS -22 asks for +6 dB, but a peak of -3 under a ceiling of -1 caps the gain
// at +2 dB. Near-silent audio, with a peak of -150 dB or lower, is left untouched.
void Level(const Score& score, Audio* audio) {
  const Levels lv = Measure(*audio);
  if (lv.peak_db <= -150) return;
  double gain_db = score.loudness_db - lv.gated_rms_db;
  gain_db = std::min(gain_db, score.ceiling_db - lv.peak_db);
  const float gain = static_cast<float>(std::pow(10.0, gain_db / 20));
  // Trailing sound below the trim level (after levelling) is cut.
  const float floor = static_cast<float>(std::pow(10.0, score.trim_db / 20) / gain);
  std::size_t frames = audio->samples.size() / audio->channels;
  const std::size_t keep = static_cast<std::size_t>(score.min_length * audio->rate);
  // Trimming never goes below min_length; afterwards 10 ms is given back, as long as the samples
  // exist.
  while (frames > keep + 1) {
    bool quiet = true;
    for (int c = 0; c < audio->channels; ++c) {
      quiet = quiet && std::abs(audio->samples[(frames - 1) * audio->channels + c]) < floor;
    }
    if (!quiet) break;
    --frames;
  }
  frames = std::min(audio->samples.size() / audio->channels,
                    frames + static_cast<std::size_t>(0.01 * audio->rate));
  audio->samples.resize(frames * audio->channels);
  // A linear fade-in of 0.3 ms and a raised-cosine fade-out of at least 20 ms; at 44100 Hz these
  // are 13 and 882 frames.
  const std::size_t fade_in = static_cast<std::size_t>(0.0003 * audio->rate);
  const std::size_t fade_out = std::max(static_cast<std::size_t>(0.02 * audio->rate),
                                        static_cast<std::size_t>(score.fade * audio->rate));
  for (std::size_t i = 0; i < frames; ++i) {
    float g = gain;
    if (i < fade_in) g *= static_cast<float>(i) / fade_in;
    if (i + fade_out > frames) {
      // x falls from just under 1 toward 1/fade_out, so the gain reaches nearly zero on the last
      // frame.
      const double x = static_cast<double>(frames - i) / fade_out;
      g *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
    }
    for (int c = 0; c < audio->channels; ++c) audio->samples[i * audio->channels + c] *= g;
  }
}

// Encodes into path + ".part" and renames it onto path only when every write and the close
// succeed; on failure the partial file is removed. The three header packets are flushed to their
// own pages before any audio.
bool WriteOgg(const Audio& audio, const std::string& path, const std::string& title, double quality,
              std::string* error) {
  const std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot write " + tmp;
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, audio.channels, audio.rate, static_cast<float>(quality)) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    std::remove(tmp.c_str());
    *error = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (!title.empty()) vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_comment_add_tag(&vc, "ALBUM", "Brolm");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed stream number keeps the files identical from build to build.
  std::uint32_t serial = 2166136261u;
  for (char c : path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1)) {
    serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  // The serial is an FNV-1a hash of the file name alone, masked to 31 bits so that it stays
  // non-negative as an int.
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  bool ok = true;
  auto write_page = [&] {
    ok = ok &&
         std::fwrite(og.header, 1, og.header_len, f) == static_cast<std::size_t>(og.header_len);
    ok = ok && std::fwrite(og.body, 1, og.body_len, f) == static_cast<std::size_t>(og.body_len);
  };
  while (ogg_stream_flush(&os, &og) != 0) write_page();

  const std::size_t frames = audio.samples.size() / audio.channels;
  std::size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Audio goes in as chunks of up to 1024 frames, de-interleaved into the encoder's per-channel
    // buffers.
    const std::size_t n = std::min<std::size_t>(1024, frames - pos);
    if (n == 0) {
      // Writing zero frames marks the end of the input; the encoder then drains and finally emits
      // the page with the end-of-stream flag, which ends the loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < audio.channels; ++c) {
          buf[c][i] = audio.samples[(pos + i) * audio.channels + c];
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          write_page();
          if (ogg_page_eos(&og) != 0) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // The file is closed even when an earlier write already failed.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Writes a 44-byte header and 16-bit PCM. The RIFF size is 36 plus the data bytes, and the data
// holds 2 bytes per sample.
bool WriteWav(const Audio& audio, const std::string& path, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(audio.samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(audio.channels));
  u32(static_cast<std::uint32_t>(audio.rate));
  u32(static_cast<std::uint32_t>(audio.rate * audio.channels * 2));
  u16(static_cast<std::uint16_t>(audio.channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data);
  for (float s : audio.samples) {
    // Samples are clipped to -1 to 1 and scaled by 32767; for example, 0.5 becomes lround(16383.5)
    // = 16384.
    const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // Failed put or write calls set the stream's error state, so one check after all writes covers
  // them.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace synth
