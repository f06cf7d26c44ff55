/*
 * Reads a text score into a Score. Tokenize splits each file into words tagged with file and line,
 * and a Parser walks the statements in order. It fills global settings, instruments, phrases and
 * styles, and turns each part block into timed notes. Melody parts expand through repeats and
 * phrases with one cursor that carries the current beat, length and velocity; accompaniment parts
 * read chord symbols and play a named style pattern over each chord. Errors are thrown as
 * ParseError, most with a file:line prefix, and caught only in ReadScore, which returns them as a
 * string and false.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace synth {
namespace {

// One word of input with the file and line it came from, kept so a later error can point back to
// the source.
struct Token {
  std::string text;
  std::string file;
  int line = 0;
};

// Carries a finished message out of deep parsing; thrown by Fail and by the reader, caught only in
// ReadScore.
struct ParseError {
  std::string message;
};

// Prefixes the message with "file:line", as in "song.txt:12: tempo must be positive"; with a
// default Token the prefix is ":0: ".
[[noreturn]] void Fail(const Token& t, const std::string& message) {
  throw ParseError{t.file + ":" + std::to_string(t.line) + ": " + message};
}

// Splits a file into tokens: whitespace separates, a word starting with '#'
// starts a comment, and
// the brackets { } ( ) [ ] are tokens of their own. A ':' or '*' right after a
// closing bracket starts a new token (as in "]:2" or ")*4").
std::vector<Token> Tokenize(const std::string& path, std::string* error) {
  std::ifstream in(path);
  // On open failure returns no tokens and sets *error; callers must test the error string, because
  // an empty or comment-only file also yields no tokens.
  if (!in) {
    *error = path + ": cannot open";
    return {};
  }
  std::vector<Token> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string cur;
    // Ends the word being built; called at whitespace, at brackets and at end of line, so no word
    // runs across lines.
    auto flush = [&] {
      // A lone '|' is a bar line for the reader.
      if (!cur.empty() && cur != "|") out.push_back({cur, path, number});
      cur.clear();
    };
    for (char c : line) {
      // '#' starts a comment only at the start of a word ("F#4" is a note).
      if (c == '#' && cur.empty()) break;
      if (std::isspace(static_cast<unsigned char>(c))) {
        flush();
      } else if (std::string("{}()[]").find(c) != std::string::npos) {
        flush();
        out.push_back({std::string(1, c), path, number});
      } else {
        cur += c;
      }
    }
    flush();
  }
  return out;
}

// Accepts a plain decimal or a fraction "a/b": "3/4" gives 0.75 and "1/0" is an error.
double ParseNumber(const Token& t, const std::string& s) {
  const auto slash = s.find('/');
  try {
    std::size_t used = 0;
    if (slash != std::string::npos) {
      const double a = std::stod(s.substr(0, slash));
      const double b = std::stod(s.substr(slash + 1));
      if (b == 0) Fail(t, "division by zero in '" + s + "'");
      return a / b;
    }
    const double v = std::stod(s, &used);
    // stod may stop early, so a plain number must be used up entirely: "2x" fails here rather than
    // reading as 2.
    if (used != s.size()) Fail(t, "not a number: '" + s + "'");
    return v;
  } catch (const std::logic_error&) {
    Fail(t, "not a number: '" + s + "'");
  }
}

// Splits on commas and parses each item: "1,0.5,1/3" gives 1, 0.5 and about 0.333; an empty middle
// item, as in "1,,2", fails as not a number.
std::vector<double> ParseList(const Token& t, const std::string& s) {
  std::vector<double> v;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ',')) v.push_back(ParseNumber(t, item));
  return v;
}

// Pitch class of a letter name with accidentals ("C", "F#", "Bb"); the number
// of characters used goes to *used. -1 when it is not a name.
int PitchClass(const std::string& s, std::size_t* used) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = base[s[0] - 'A'];
  std::size_t i = 1;
  // Each '#' raises and each 'b' lowers by one semitone, so "Bb" is 11-1 = 10 and "F#" is 6.
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
    pc += s[i] == '#' ? 1 : -1;
    ++i;
  }
  *used = i;
  // Wraps a flat below C into range: "Cb" is -1, which becomes 11.
  return (pc + 12) % 12;
}

// A note name with octave ("C4" is 60, "F#5", "Bb2"); -1 when it is not one.
int NoteNumber(const std::string& s) {
  std::size_t used = 0;
  const int pc = PitchClass(s, &used);
  // At least one character must follow the name for the octave; "C" alone is rejected.
  if (pc < 0 || used >= s.size()) return -1;
  const std::string oct = s.substr(used);
  if (oct.size() > 2) return -1;  // octaves -9 … 99 at most
  // The octave is one or two digits, or '-' followed by one digit, as in "C-1".
  if (!(std::isdigit(static_cast<unsigned char>(oct[0])) || (oct[0] == '-' && oct.size() > 1))) {
    return -1;
  }
  for (std::size_t i = 1; i < oct.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(oct[i]))) return -1;
  }
  // C of octave o is (o+1)*12, so "C4" is 60 and "A4" is 5*12+9 = 69.
  const int octave = std::stoi(oct);
  // The letter's pitch class is counted from C of the octave; a B# or Cb
  // keeps its letter's octave.
  int n = (octave + 1) * 12 + pc;
  // "Cb4" has class 11 and would give 71; subtracting 12 makes it 59, the B just below C4.
  if (s[0] == 'C' && pc > 6) n -= 12;
  // "B#3" has class 0 and would give 48; adding 12 makes it 60, the same key as C4.
  if (s[0] == 'B' && pc < 6) n += 12;
  return n;
}

// A chord as pitch classes: root and bass in 0..11, intervals in semitones above the root.
struct Chord {
  int root = 0;
  int bass = 0;
  std::vector<int> intervals;
};

// Splits a symbol into root, quality and optional "/bass": "G7/B" gives root 7, intervals 0,4,7,10
// and bass 11. On an unknown quality or bass it returns false and leaves *chord untouched.
bool ParseChord(const std::string& s, Chord* chord) {
  std::size_t used = 0;
  const int root = PitchClass(s, &used);
  if (root < 0) return false;
  std::string quality = s.substr(used);
  int bass = root;
  const auto slash = quality.find('/');
  if (slash != std::string::npos) {
    std::size_t bused = 0;
    const std::string b = quality.substr(slash + 1);
    bass = PitchClass(b, &bused);
    if (bass < 0 || bused != b.size()) return false;
    quality.resize(slash);
  }
  // The quality must match a key exactly; the empty quality is a major triad, so "C" is 0,4,7.
  static const std::map<std::string, std::vector<int>> qualities = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},   {"dim", {0, 3, 6}},
      {"dim7", {0, 3, 6, 9}},   {"m7b5", {0, 3, 6, 10}}, {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},      {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},
      {"add9", {0, 2, 4, 7}},   {"aug", {0, 4, 8}},      {"9", {0, 2, 4, 7, 10}},
      {"7sus4", {0, 5, 7, 10}}, {"madd9", {0, 2, 3, 7}}, {"5", {0, 7}},
  };
  const auto q = qualities.find(quality);
  if (q == qualities.end()) return false;
  chord->root = root;
  chord->bass = bass;
  chord->intervals = q->second;
  return true;
}

// Starts from Instrument's defaults and applies each key=value in order, so a key given twice
// keeps its last value.
Instrument ParseInstrument(const std::vector<Token>& opts) {
  Instrument in;
  for (const Token& t : opts) {
    // The caller passes only tokens containing '=', so key is the text before the first '=' and
    // value is everything after it.
    const auto eq = t.text.find('=');
    const std::string key = t.text.substr(0, eq);
    const std::string value = t.text.substr(eq + 1);
    // Reads a comma list that must hold exactly n values, as in "fm=2,3,0.5".
    auto list = [&](std::size_t n) {
      auto v = ParseList(t, value);
      if (v.size() != n) Fail(t, key + " takes " + std::to_string(n) + " values");
      return v;
    };
    auto num = [&] { return ParseNumber(t, value); };
    if (key == "harm") {
      in.harmonics = ParseList(t, value);
    } else if (key == "partials") {
      auto v = ParseList(t, value);
      if (v.size() % 2 != 0) Fail(t, "partials are pairs ratio,amplitude");
      in.partials.clear();
      for (std::size_t i = 0; i < v.size(); i += 2) in.partials.emplace_back(v[i], v[i + 1]);
    } else if (key == "pdamp") {
      in.partial_damp = num();
    } else if (key == "fm") {
      auto v = list(3);
      in.fm_ratio = v[0], in.fm_index = v[1], in.fm_decay = v[2];
    } else if (key == "a") {
      in.attack = num();
    } else if (key == "d") {
      in.decay = num();
    } else if (key == "s") {
      in.sustain = num();
    } else if (key == "r") {
      in.release = num();
    } else if (key == "gate") {
      in.gate = num();
    } else if (key == "noise") {
      in.noise = num();
    } else if (key == "nd") {
      in.noise_decay = num();
    } else if (key == "bp" || key == "bprel") {
      auto v = list(3);
      in.bp_from = v[0], in.bp_to = v[1], in.bp_q = v[2];
      in.bp_relative = key == "bprel";
    } else if (key == "lp") {
      in.lowpass = num();
    } else if (key == "lpenv") {
      auto v = list(2);
      in.lp_env = v[0], in.lp_env_time = v[1];
    } else if (key == "vib") {
      auto v = list(3);
      in.vib_rate = v[0], in.vib_cents = v[1], in.vib_delay = v[2];
    } else if (key == "glide") {
      auto v = list(2);
      in.glide = v[0], in.glide_time = v[1];
    } else if (key == "bend") {
      in.bend = num();
    } else if (key == "trem") {
      auto v = list(2);
      in.trem_rate = v[0], in.trem_depth = v[1];
    } else if (key == "unison") {
      auto v = list(2);
      // The voice count is clamped to 1..8 and truncated, so "unison=2.9,8" gives 2 voices.
      in.unison = static_cast<int>(std::clamp(v[0], 1.0, 8.0));
      in.unison_cents = v[1];
    } else if (key == "gain") {
      in.gain = num();
    } else {
      Fail(t, "unknown instrument setting '" + key + "'");
    }
  }
  // Checked after every key, so it covers the final values including untouched defaults; the error
  // points at the first option, or at an empty location when there were none.
  if (in.attack < 0 || in.decay < 0 || in.release <= 0 || in.gate <= 0) {
    Fail(opts.empty() ? Token{} : opts[0], "envelope times must be positive");
  }
  return in;
}

// Settings from the key=value tokens after a part's instrument name; at is an offset in beats and
// human_ms a jitter range in milliseconds.
struct PartOptions {
  std::string instrument;
  double gain = 1.0, pan = 0.0, at = 0.0, human_ms = 0.0;
  int transpose = 0;
  std::string style;
  int bass_low = 38;  // D2
  int mid_low = 57;   // A3
};

// Holds the state shared across included files: the score being filled, named phrases and styles,
// and the jitter generator.
class Parser {
 public:
  explicit Parser(Score* score) : score_(score) {}

  // Statements run in file order and each part is expanded into notes at once. So instruments,
  // styles, phrases and the tempo must come before the part that uses them, and a later tempo does
  // not move notes already emitted.
  void ReadFile(const std::string& path, int depth) {
    // Depth counts include levels, so a ninth nested include fails; this also stops a file that
    // includes itself.
    if (depth > 8) throw ParseError{path + ": includes nested too deeply"};
    std::string error;
    std::vector<Token> tokens = Tokenize(path, &error);
    if (!error.empty()) throw ParseError{error};
    std::size_t i = 0;
    // Returns the next token or fails naming what was expected; i is shared with the statement
    // loop below.
    auto next = [&](const char* what) -> const Token& {
      if (i >= tokens.size()) {
        throw ParseError{path + ": unexpected end of file, expected " + what};
      }
      return tokens[i++];
    };
    while (i < tokens.size()) {
      const Token& kw = tokens[i++];
      const std::string& k = kw.text;
      if (k == "include") {
        const Token& f = next("a file name");
        const auto slash = path.rfind('/');
        // Names are relative to the including file's directory: "songs/a.txt" including "x.txt"
        // reads "songs/x.txt".
        const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        ReadFile(dir + f.text, depth + 1);
      } else if (k == "title") {
        std::string title;
        // The title is every later token on the keyword's line, joined with single spaces; bar
        // lines and comments are already gone.
        while (i < tokens.size() && tokens[i].line == kw.line) {
          title += (title.empty() ? "" : " ") + tokens[i++].text;
        }
        score_->title = title;
      } else if (k == "tempo") {
        const Token& t = next("a tempo");
        score_->tempo = ParseNumber(t, t.text);
        if (score_->tempo <= 0) Fail(t, "tempo must be positive");
      } else if (k == "channels") {
        const Token& t = next("1 or 2");
        // Clamped and truncated before the check, so 1.7 becomes 1 and is accepted, while 0.5
        // becomes 0 and fails.
        score_->channels = static_cast<int>(std::clamp(ParseNumber(t, t.text), 0.0, 3.0));
        if (score_->channels != 1 && score_->channels != 2) Fail(t, "channels is 1 or 2");
      } else if (k == "loudness") {
        const Token& t = next("dBFS");
        score_->loudness_db = ParseNumber(t, t.text);
      } else if (k == "ceiling") {
        const Token& t = next("dBFS");
        // A ceiling above -0.5 dBFS is lowered to -0.5.
        score_->ceiling_db = std::min(-0.5, ParseNumber(t, t.text));
      } else if (k == "tail") {
        const Token& t = next("seconds");
        score_->tail = std::max(0.0, ParseNumber(t, t.text));
      } else if (k == "fade") {
        const Token& t = next("seconds");
        score_->fade = std::max(0.0, ParseNumber(t, t.text));
      } else if (k == "trim") {
        const Token& t = next("dBFS");
        // A trim above -30 dBFS is lowered to -30.
        score_->trim_db = std::min(-30.0, ParseNumber(t, t.text));
      } else if (k == "minlength") {
        const Token& t = next("seconds");
        score_->min_length = std::max(0.0, ParseNumber(t, t.text));
      } else if (k == "reverb") {
        const Token& a = next("mix");
        const Token& b = next("room");
        const Token& c = next("damping");
        score_->reverb = {ParseNumber(a, a.text), ParseNumber(b, b.text), ParseNumber(c, c.text)};
      } else if (k == "instrument") {
        const Token& name = next("an instrument name");
        std::vector<Token> opts;
        // Options are the run of following tokens that contain '='; the first token without one
        // ends the statement.
        while (i < tokens.size() && tokens[i].text.find('=') != std::string::npos) {
          opts.push_back(tokens[i++]);
        }
        score_->instruments[name.text] = ParseInstrument(opts);
      } else if (k == "phrase" || k == "style") {
        const Token& name = next("a name");
        // Bodies are kept as raw tokens and expanded each time a part uses them, so a phrase may
        // name another phrase defined later, as long as it exists by the time a part plays it.
        auto body = Block(tokens, i);
        (k == "phrase" ? phrases_ : styles_)[name.text] = body;
      } else if (k == "part") {
        PartOptions opt;
        const Token& instr = next("an instrument name");
        if (!score_->instruments.count(instr.text)) {
          Fail(instr, "unknown instrument '" + instr.text + "'");
        }
        opt.instrument = instr.text;
        while (i < tokens.size() && tokens[i].text.find('=') != std::string::npos) {
          ReadPartOption(tokens[i++], &opt);
        }
        auto body = Block(tokens, i);
        // A style= option makes the body a list of chord symbols; without one the body is a
        // melody.
        if (opt.style.empty()) {
          Notes(body, opt);
        } else {
          Accompaniment(body, opt);
        }
      } else {
        Fail(kw, "unknown statement '" + k + "'");
      }
    }
  }

 private:
  // The tokens between a '{' at tokens[i] and its matching '}'.
  static std::vector<Token> Block(const std::vector<Token>& tokens, std::size_t& i) {
    if (i >= tokens.size() || tokens[i].text != "{") {
      Fail(i < tokens.size() ? tokens[i] : tokens.back(), "expected '{'");
    }
    const Token& open = tokens[i++];
    std::vector<Token> body;
    // Depth counts nested braces, so inner blocks stay in the body and only the outer pair is
    // dropped; on return i is just past the closing '}'.
    int depth = 1;
    while (i < tokens.size()) {
      const Token& t = tokens[i++];
      if (t.text == "{") ++depth;
      if (t.text == "}" && --depth == 0) return body;
      body.push_back(t);
    }
    Fail(open, "'{' is never closed");
  }

  // Applies one key=value to a part; pan is clamped to -1..1 and tr to -48..48 semitones, then
  // truncated.
  void ReadPartOption(const Token& t, PartOptions* opt) {
    const auto eq = t.text.find('=');
    const std::string key = t.text.substr(0, eq);
    const std::string value = t.text.substr(eq + 1);
    if (key == "gain") {
      opt->gain = ParseNumber(t, value);
    } else if (key == "pan") {
      opt->pan = std::clamp(ParseNumber(t, value), -1.0, 1.0);
    } else if (key == "at") {
      opt->at = ParseNumber(t, value);
    } else if (key == "human") {
      opt->human_ms = ParseNumber(t, value);
    } else if (key == "tr") {
      opt->transpose = static_cast<int>(std::clamp(ParseNumber(t, value), -48.0, 48.0));
    } else if (key == "style") {
      if (!styles_.count(value)) Fail(t, "unknown style '" + value + "'");
      opt->style = value;
    } else if (key == "bass" || key == "mid") {
      // bass= and mid= take note names, as in "bass=E2" (40), and set the lowest pitch PlayStyle
      // may use for the bass or for the upper voices.
      const int n = NoteNumber(value);
      if (n < 0) Fail(t, "not a note: '" + value + "'");
      (key == "bass" ? opt->bass_low : opt->mid_low) = n;
    } else {
      Fail(t, "unknown part setting '" + key + "'");
    }
  }

  // Small deterministic jitter for a human touch.
  double Jitter() {
    // One xorshift step; a non-zero state stays non-zero under these shifts.
    jitter_state_ ^= jitter_state_ << 13;
    jitter_state_ ^= jitter_state_ >> 7;
    jitter_state_ ^= jitter_state_ << 17;
    // Maps the state onto -1..1 in steps of 0.0001: a remainder of 0 gives -1.0 and 20000 gives
    // 1.0.
    return static_cast<double>(jitter_state_ % 20001) / 10000.0 - 1.0;
  }

  // Converts beats to seconds: at tempo 120 a beat is 0.5 s, so beat 2 of a part with at=4 starts
  // at 3 s, and a 1.5-beat note lasts 0.75 s.
  void Emit(const PartOptions& opt, double beat, double beats, double pitch, double velocity) {
    Note n;
    const double spb = 60.0 / score_->tempo;
    n.start = (opt.at + beat) * spb;
    // Start moves by up to ±human_ms but never before 0, and velocity by up to ±4%. Start jitter
    // is drawn before velocity jitter for each note, so adding or reordering notes changes the
    // jitter of every later note, in later parts too.
    if (opt.human_ms > 0) n.start = std::max(0.0, n.start + Jitter() * opt.human_ms / 1000.0);
    n.length = beats * spb;
    // tr= is added to every pitch here, on top of any phrase shift already in pitch.
    n.pitch = pitch + opt.transpose;
    n.velocity = velocity * (opt.human_ms > 0 ? 1.0 + 0.04 * Jitter() : 1.0);
    n.gain = opt.gain;
    n.pan = opt.pan;
    n.instrument = opt.instrument;
    score_->notes.push_back(n);
  }

  // Reads ":dur" from the end of a token, or from a following ":dur" token.
  static bool SplitDuration(const Token& t, std::string* head, std::string* dur) {
    // Splits at the first ':'; without one, head is the whole text and *dur is left as it was.
    const auto colon = t.text.find(':');
    if (colon == std::string::npos) {
      *head = t.text;
      return false;
    }
    *head = t.text.substr(0, colon);
    *dur = t.text.substr(colon + 1);
    return true;
  }

  // One cursor runs through a whole part, including its repeats and phrases; a length given with
  // ':' stays in force for later notes that give none.
  struct Cursor {
    double beat = 0;
    double dur = 1;
    double velocity = 0.8;
  };

  // Melody parts: notes, rests, chords in [ ], repeats ( … )*n, phrases @name
  // (transposed with @name^k), and velocity changes v=x.
  void NoteTokens(const std::vector<Token>& body, const PartOptions& opt, int transpose, Cursor& c,
                  int depth) {
    // Depth counts both repeat groups and phrase calls, which also stops a phrase that refers to
    // itself.
    if (depth > 16) Fail(body.empty() ? Token{} : body[0], "phrases nested too deeply");
    for (std::size_t i = 0; i < body.size(); ++i) {
      const Token& t = body[i];
      std::string head, dur;
      if (t.text == "(") {
        int times = 1;
        // Every pass shares the same cursor and continues where the last one ended: with 1-beat
        // notes "( C4 D4 )*2" fills four beats.
        const std::vector<Token> inner = RepeatedGroup(body, i, times);
        for (int k = 0; k < times; ++k) {
          NoteTokens(inner, opt, transpose, c, depth + 1);
        }
      } else if (t.text == "[") {
        const std::size_t open = i;
        const std::size_t close = Matching(body, i, "[", "]");
        // The chord's length is the separate ":dur" token that Tokenize splits off after ']', and
        // it becomes the current length; Tokenize never emits an empty token, so text[0] always
        // exists.
        if (close + 1 < body.size() && body[close + 1].text[0] == ':') {
          c.dur = ParseNumber(body[close + 1], body[close + 1].text.substr(1));
          i = close + 1;
        } else {
          i = close;
        }
        // Every chord note starts at the same beat with the same length; the cursor moves once
        // afterwards.
        for (std::size_t k = open + 1; k < close; ++k) {
          const int n = NoteNumber(body[k].text);
          if (n < 0) Fail(body[k], "not a note in a chord: '" + body[k].text + "'");
          Emit(opt, c.beat, c.dur, n + transpose, c.velocity);
        }
        c.beat += c.dur;
      } else if (t.text[0] == '@') {
        std::string name = t.text.substr(1);
        int shift = 0;
        const auto caret = name.find('^');
        if (caret != std::string::npos) {
          // "@verse^-2" plays the phrase verse two semitones lower; shifts add up through nested
          // phrases.
          shift = static_cast<int>(std::clamp(ParseNumber(t, name.substr(caret + 1)), -48.0, 48.0));
          name.resize(caret);
        }
        const auto p = phrases_.find(name);
        if (p == phrases_.end()) Fail(t, "unknown phrase '" + name + "'");
        NoteTokens(p->second, opt, transpose + shift, c, depth + 1);
      } else if (t.text.rfind("v=", 0) == 0) {
        c.velocity = std::clamp(ParseNumber(t, t.text.substr(2)), 0.0, 2.0);
      } else {
        if (SplitDuration(t, &head, &dur)) c.dur = ParseNumber(t, dur);
        if (c.dur <= 0) Fail(t, "a length must be positive");
        // A rest "r" or "r:2" only advances the beat, but its length still becomes the current
        // one.
        if (head == "r") {
          c.beat += c.dur;
          continue;
        }
        const int n = NoteNumber(head);
        if (n < 0) Fail(t, "not a note: '" + t.text + "'");
        Emit(opt, c.beat, c.dur, n + transpose, c.velocity);
        c.beat += c.dur;
      }
    }
  }

  // Returns the index of the close token that matches the open at body[i], counting nesting: in "(
  // ( a ) b )" the first '(' matches the last ')'.
  static std::size_t Matching(const std::vector<Token>& body, std::size_t i, const char* open,
                              const char* close) {
    int depth = 0;
    for (std::size_t k = i; k < body.size(); ++k) {
      if (body[k].text == open) ++depth;
      if (body[k].text == close && --depth == 0) return k;
    }
    Fail(body[i], std::string("'") + open + "' is never closed");
  }

  // The group "( ... )" that starts at body[i], with its repeat count from a
  // following "*N" (1 without one); i moves to the group's last token.
  static std::vector<Token> RepeatedGroup(const std::vector<Token>& body, std::size_t& i,
                                          int& times) {
    const std::size_t close = Matching(body, i, "(", ")");
    std::vector<Token> inner(body.begin() + i + 1, body.begin() + close);
    times = 1;
    i = close;
    if (close + 1 < body.size() && body[close + 1].text[0] == '*') {
      // The count is clamped to 0..1000 and truncated, so "*0" plays nothing and "*2.5" plays
      // twice.
      times = static_cast<int>(std::clamp(
          ParseNumber(body[close + 1], body[close + 1].text.substr(1)), 0.0, 1000.0));
      i = close + 1;
    }
    return inner;
  }

  void Notes(const std::vector<Token>& body, const PartOptions& opt) {
    Cursor c;
    NoteTokens(body, opt, 0, c, 0);
  }

  // Accompaniment parts: chord symbols with lengths ("Dm:2", "G7/B:1"), rests,
  // repeats and phrases of chords; the part's style is played over each chord.
  void ChordTokens(const std::vector<Token>& body, const PartOptions& opt, Cursor& c, int transpose,
                   int depth) {
    if (depth > 16) Fail(body.empty() ? Token{} : body[0], "phrases nested too deeply");
    for (std::size_t i = 0; i < body.size(); ++i) {
      const Token& t = body[i];
      if (t.text == "(") {
        int times = 1;
        const std::vector<Token> inner = RepeatedGroup(body, i, times);
        for (int k = 0; k < times; ++k) {
          ChordTokens(inner, opt, c, transpose, depth + 1);
        }
        continue;
      }
      if (t.text[0] == '@') {
        std::string name = t.text.substr(1);
        int shift = 0;
        const auto caret = name.find('^');
        if (caret != std::string::npos) {
          shift = static_cast<int>(std::clamp(ParseNumber(t, name.substr(caret + 1)), -48.0, 48.0));
          name.resize(caret);
        }
        const auto p = phrases_.find(name);
        if (p == phrases_.end()) Fail(t, "unknown phrase '" + name + "'");
        ChordTokens(p->second, opt, c, transpose + shift, depth + 1);
        continue;
      }
      if (t.text.rfind("v=", 0) == 0) {
        c.velocity = std::clamp(ParseNumber(t, t.text.substr(2)), 0.0, 2.0);
        continue;
      }
      std::string head, dur;
      if (SplitDuration(t, &head, &dur)) c.dur = ParseNumber(t, dur);
      if (c.dur <= 0) Fail(t, "a length must be positive");
      if (head != "r") {
        Chord chord;
        if (!ParseChord(head, &chord)) Fail(t, "not a chord: '" + head + "'");
        // Only the pitch classes move; the voicing still comes from bass_low and mid_low.
        // transpose%12 can be negative, so 12 is added before the last %: a shift of -14 gives -2,
        // turning D (2) into C (0).
        chord.root = (chord.root + transpose % 12 + 12) % 12;
        chord.bass = (chord.bass + transpose % 12 + 12) % 12;
        PlayStyle(opt, chord, c.beat, c.dur, c.velocity);
      }
      // Both a rest and a chord advance the beat by the current length, whatever the style plays.
      c.beat += c.dur;
    }
  }

  void PlayStyle(const PartOptions& opt, const Chord& chord, double start, double length,
                 double velocity) {
    // Upper voices: each chord tone at its first pitch at or above mid_low.
    std::vector<int> tones;
    for (int iv : chord.intervals) {
      const int pc = (chord.root + iv) % 12;
      int p = opt.mid_low;
      while ((p % 12 + 12) % 12 != pc) ++p;
      tones.push_back(p);
    }
    std::sort(tones.begin(), tones.end());
    // Equal pitches are removed, so the 1-based indices count distinct notes.
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    int bass = opt.bass_low;
    while ((bass % 12 + 12) % 12 != chord.bass) ++bass;
    auto tone = [&](int index) {  // 1-based, wrapping up an octave
      const int n = static_cast<int>(tones.size());
      // With tones 57, 62, 65, index 4 wraps to 57+12 = 69 and index 5 to 74.
      return tones[(index - 1) % n] + 12 * ((index - 1) / n);
    };
    const std::vector<Token>& steps = styles_.at(opt.style);
    double beat = start;
    // The small margin keeps float rounding from starting an extra step right at the chord's end.
    const double end = start + length - 1e-9;
    std::size_t k = 0;
    while (beat < end && !steps.empty()) {
      // Steps cycle from the first for each chord until its length is used, and the last one is
      // cut to the time left: over a 3-beat chord "b:2 c:2" plays b for 2 beats, then c for 1.
      const Token& st = steps[k++ % steps.size()];
      std::string head, dur;
      double d = 1;
      if (SplitDuration(st, &head, &dur)) d = ParseNumber(st, dur);
      if (d <= 0) Fail(st, "a length must be positive");
      double vel = velocity;
      const double len = std::min(d, end - beat + 1e-9);
      // Every character of a step sounds at once, so "b3" plays the bass and the third tone
      // together; 'c' plays all upper tones at 80% velocity and a digit one tone at 85%.
      for (char ch : head) {
        if (ch == 'b') {
          Emit(opt, beat, len, bass, vel);
        } else if (ch == 'B') {
          Emit(opt, beat, len, bass + 12, vel);
        } else if (ch == 'c') {
          for (int p : tones) Emit(opt, beat, len, p, vel * 0.8);
        } else if (ch >= '1' && ch <= '9') {
          Emit(opt, beat, len, tone(ch - '0'), vel * 0.85);
        } else if (ch == 'r') {
        } else {
          Fail(st, std::string("unknown style step '") + ch + "'");
        }
      }
      beat += d;
    }
  }

  void Accompaniment(const std::vector<Token>& body, const PartOptions& opt) {
    Cursor c;
    ChordTokens(body, opt, c, 0, 0);
  }

  Score* score_;
  // Named token bodies from phrase and style statements, shared by all parts and included files; a
  // later definition replaces an earlier one.
  std::map<std::string, std::vector<Token>> phrases_;
  std::map<std::string, std::vector<Token>> styles_;
  // Seed for Jitter; it must be non-zero, since xorshift keeps zero at zero. The same score
  // therefore always gets the same jitter.
  std::uint64_t jitter_state_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace

// Reads path and every file it includes into *score, appending notes to any it already holds;
// after a parse error *error has the message and *score may be partly filled.
bool ReadScore(const std::string& path, Score* score, std::string* error) {
  try {
    Parser parser(score);
    parser.ReadFile(path, 0);
  } catch (const ParseError& e) {
    *error = e.message;
    return false;
  }
  // A score that parses but yields no notes, such as one with only settings, also fails.
  if (score->notes.empty()) {
    *error = path + ": the score has no notes";
    return false;
  }
  return true;
}

}  // namespace synth
