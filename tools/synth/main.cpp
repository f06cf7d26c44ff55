// brolm_synth: renders one text score from assets/sound/ into an OGG Vorbis
// file of the game folder.
//
//   brolm_synth SCORE OUT.ogg [--quality Q] [--wav OUT.wav]
//
// Prints one line with the file's length, peak and loudness.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render.h"
#include "score.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brolm_synth SCORE OUT.ogg [--quality Q] [--wav OUT.wav]\n");
    return 2;
  }
  const std::string score_path = argv[1];
  const std::string out_path = argv[2];
  double quality = 0.3;
  std::string wav_path;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quality" && i + 1 < argc) {
      quality = std::atof(argv[++i]);
    } else if (arg == "--wav" && i + 1 < argc) {
      wav_path = argv[++i];
    } else {
      std::fprintf(stderr, "brolm_synth: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  synth::Score score;
  std::string error;
  if (!synth::ReadScore(score_path, &score, &error)) {
    std::fprintf(stderr, "brolm_synth: %s\n", error.c_str());
    return 1;
  }
  synth::Audio audio = synth::Render(score);
  synth::Level(score, &audio);
  const synth::Levels lv = synth::Measure(audio);
  if (!synth::WriteOgg(audio, out_path, score.title, quality, &error) ||
      (!wav_path.empty() && !synth::WriteWav(audio, wav_path, &error))) {
    std::fprintf(stderr, "brolm_synth: %s\n", error.c_str());
    return 1;
  }
  const auto slash = out_path.rfind('/');
  std::printf("%-22s %6.2f s  peak %6.1f dBFS  RMS %6.1f dBFS  (gated %6.1f)  %zu notes\n",
              out_path.substr(slash == std::string::npos ? 0 : slash + 1).c_str(), audio.Seconds(),
              lv.peak_db, lv.rms_db, lv.gated_rms_db, score.notes.size());
  return 0;
}
