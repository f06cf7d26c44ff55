/*
 * Encodes a game replay into a compact body of varints, zigzag numbers and raw float bits: version
 * and language texts, level size, seed, profile bytes, clock state, the input snapshot at the
 * start, and every frame's clock advance, step count and events. zlib deflates the body, and a
 * header of magic bytes, format version, both lengths and a CRC32 of the body goes in front.
 * Decoding walks the same path backwards: it checks the header, inflates to exactly the declared
 * length, verifies the checksum, then lets a Reader parse the body with a bound on every count and
 * value. The Reader's first failure sticks and becomes the error text returned in ReplayParse.
 */
#include "game/replay_file.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "game/level.h"

namespace {

using platform::input::Event;

// Eight bytes that open every replay file, compared byte for byte by DecodeReplay.
constexpr char kMagic[8] = {'B', 'R', 'L', 'M', 'R', 'P', 'L', 'Y'};
// What no real level comes near: four hours of game time, a million frames,
// a body of 64 MiB. A replay past them is refused before it costs anything.
constexpr long long kMaxGameMillis = 4LL * 3600 * 1000;
// The Reader checks counts against these limits before any loop or allocation uses them, so a
// damaged count cannot drive a huge loop or buffer.
constexpr std::uint64_t kMaxFrames = 1'000'000;
constexpr std::uint64_t kMaxEventsPerFrame = 10'000;
constexpr std::uint64_t kMaxBody = 64u << 20;
constexpr std::uint64_t kMaxText = 64;
constexpr std::uint64_t kMaxProfile = 1u << 16;
constexpr std::uint64_t kMaxList = 1024;
// Floats beyond ±100000, NaN and infinities are refused.
constexpr float kMaxCoordinate = 100000.0f;

// Appends to a growing byte vector. Each method has a Reader counterpart, and the Reader must read
// fields in the order they were written.
class Writer {
 public:
  // Unsigned LEB128: seven bits per byte, lowest first, with the high bit set on all but the last
  // byte; 300 becomes 0xAC 0x02.
  void U(std::uint64_t v) {
    while (v >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(v));
  }
  // The zigzag mapping keeps small negatives short: 0, -1, 1, -2 become 0, 1, 2, 3.
  void S(std::int64_t v) {
    U((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  // Writes the float's IEEE bits as four bytes, lowest first, with no conversion or rounding.
  void F(float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // A varint length, then the bytes themselves; Str uses the same form.
  void Bytes(std::span<const std::uint8_t> b) {
    U(b.size());
    out_.insert(out_.end(), b.begin(), b.end());
  }
  void Str(const std::string& s) {
    Bytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  }
  std::vector<std::uint8_t>& Out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Reads varints and bytes; the first read past the end or over a limit
// marks the reader failed, and every read after it gives 0.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  bool AtEnd() const { return pos_ == b_.size(); }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  // Reads at most ten bytes (shifts 0 to 63); a tenth byte that still has its high bit set fails
  // the read instead of running on.
  std::uint64_t U() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (Failed() || pos_ >= b_.size()) {
        Fail("the replay is cut short");
        return 0;
      }
      const std::uint8_t byte = b_[pos_++];
      v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return v;
    }
    Fail("a number of the replay is too long");
    return 0;
  }
  std::int64_t S() {
    const std::uint64_t u = U();
    // Undoes the zigzag: u = 3 gives (3 >> 1) ^ -1, that is -2.
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  // A count or a value no greater than `max`.
  std::uint64_t Upto(std::uint64_t max, const char* what) {
    const std::uint64_t v = U();
    if (v > max) Fail(std::string("the replay's ") + what + " is out of range");
    // Returns 0 after any failure, so a caller can use the result as a loop count without looping
    // on garbage.
    return Failed() ? 0 : v;
  }
  int Int(std::int64_t min, std::int64_t max, const char* what) {
    const std::int64_t v = S();
    if (v < min || v > max) Fail(std::string("the replay's ") + what + " is out of range");
    return Failed() ? 0 : static_cast<int>(v);
  }
  float F(const char* what) {
    // pos_ never passes the end, so the subtraction cannot wrap.
    if (Failed() || b_.size() - pos_ < 4) {
      Fail("the replay is cut short");
      return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(b_[pos_++]) << (8 * i);
    const float f = std::bit_cast<float>(bits);
    // The same check applies to every position read, whether from an event, the snapshot or a
    // wheel turn.
    if (!std::isfinite(f) || std::fabs(f) > kMaxCoordinate) {
      Fail(std::string("the replay's ") + what + " is out of range");
      return 0;
    }
    return f;
  }
  // A little-endian unsigned number of sizeof(T) bytes.
  template <class T>
  T Fixed() {
    if (Failed() || b_.size() - pos_ < sizeof(T)) {
      Fail("the replay is cut short");
      return 0;
    }
    T v = 0;
    // Little-endian, matching how WriteBody writes the seed and EncodeReplay writes the checksum.
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(b_[pos_++]) << (8 * i);
    return v;
  }
  // Exactly n bytes (n already checked against a limit).
  std::vector<std::uint8_t> Bytes(std::uint64_t n) {
    if (Failed()) return {};
    if (b_.size() - pos_ < n) {
      Fail("the replay is cut short");
      return {};
    }
    std::vector<std::uint8_t> out(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
  }
  // Reads a varint length bounded by `max`, then that many bytes; if fewer remain it fails rather
  // than copying part of them.
  std::vector<std::uint8_t> Bytes(std::uint64_t max, const char* what) {
    const std::uint64_t n = Upto(max, what);
    if (Failed()) return {};
    if (b_.size() - pos_ < n) {
      Fail("the replay is cut short");
      return {};
    }
    std::vector<std::uint8_t> out(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
  }
  std::string Str(std::uint64_t max, const char* what) {
    const auto b = Bytes(max, what);
    return std::string(b.begin(), b.end());
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Writes the kind first, then only the fields that kind uses; ReadEvent must read them in the same
// order.
void WriteEvent(Writer& w, const Event& e) {
  w.U(static_cast<std::uint64_t>(e.type));
  switch (e.type) {
    case Event::Type::Move:
      w.F(e.x);
      w.F(e.y);
      break;
    case Event::Type::Button:
    case Event::Type::Key:
      w.U(static_cast<std::uint64_t>(e.code));
      w.U(e.down ? 1 : 0);
      break;
    case Event::Type::KeyRepeat:
      w.U(static_cast<std::uint64_t>(e.code));
      break;
    case Event::Type::Text:
      w.Str(e.text);
      break;
    case Event::Type::Wheel:
      w.S(e.code);
      break;
    case Event::Type::Quit:
      break;
  }
}

constexpr int kKeys = static_cast<int>(platform::input::Key::Count);
int Key(Reader& r);
int Button(Reader& r);

Event ReadEvent(Reader& r) {
  Event e;
  // Values above Quit's are refused before the cast.
  const std::uint64_t type = r.Upto(static_cast<std::uint64_t>(Event::Type::Quit), "event kind");
  e.type = static_cast<Event::Type>(type);
  switch (e.type) {
    case Event::Type::Move:
      e.x = r.F("pointer position");
      e.y = r.F("pointer position");
      break;
    case Event::Type::Button:
      e.code = Button(r);
      break;
    case Event::Type::Key:
    case Event::Type::KeyRepeat:
      e.code = Key(r);
      break;
    case Event::Type::Text:
      e.text = r.Str(kMaxText, "typed text");
      break;
    case Event::Type::Wheel:
      e.code = r.Int(-1000, 1000, "wheel turn");
      // A wheel turn of zero is refused, as is one past ±1000.
      if (e.code == 0) r.Fail("the replay's wheel turn is out of range");
      break;
    case Event::Type::Quit:
      break;
  }
  // The pressed flag comes after the code, as WriteEvent writes it; key repeats carry none.
  if (e.type == Event::Type::Button || e.type == Event::Type::Key) {
    e.down = r.Upto(1, "button state") == 1;
  }
  return e;
}

// Order: pointer, held buttons, button presses with counts, held keys, key presses with counts,
// typed characters, wheel turns, then the close request. ReadInput reads them back in this order.
void WriteInput(Writer& w, const platform::input::Snapshot& s) {
  w.F(s.mouse_x);
  w.F(s.mouse_y);
  w.U(s.buttons_down.size());
  for (int b : s.buttons_down) w.U(static_cast<std::uint64_t>(b));
  w.U(s.button_hits.size());
  for (const auto& [b, n] : s.button_hits)
    w.U(static_cast<std::uint64_t>(b)), w.U(static_cast<std::uint64_t>(n));
  w.U(s.keys_down.size());
  for (int k : s.keys_down) w.U(static_cast<std::uint64_t>(k));
  w.U(s.key_hits.size());
  for (const auto& [k, n] : s.key_hits)
    w.U(static_cast<std::uint64_t>(k)), w.U(static_cast<std::uint64_t>(n));
  w.U(s.chars.size());
  for (int c : s.chars) w.U(static_cast<std::uint64_t>(c));
  w.U(s.wheel.size());
  for (const auto& t : s.wheel) {
    w.S(t.clicks);
    w.F(t.x);
    w.F(t.y);
  }
  w.U(s.quit ? 1 : 0);
}

int Key(Reader& r) {
  // Upto caps the code at kKeys - 1 and zero fails here, so valid keys are 1 … kKeys - 1.
  const int k = static_cast<int>(r.Upto(kKeys - 1, "key"));
  if (k == 0) r.Fail("the replay's key is out of range");
  return k;
}

int Button(Reader& r) {
  // Valid buttons are 1 … 3.
  const int b = static_cast<int>(r.Upto(3, "mouse button"));
  if (b == 0) r.Fail("the replay's mouse button is out of range");
  return b;
}

// Presses of a button or key that the game has not taken yet: one the game
// never asks about counts every press of the session, which a long evening
// of play takes past any small bound. Only counted, never allocated.
constexpr std::uint64_t kMaxPresses = 0x7fffffff;

// Every loop also stops at the first failure, so a damaged count ends the parse instead of reading
// on.
platform::input::Snapshot ReadInput(Reader& r) {
  platform::input::Snapshot s;
  s.mouse_x = r.F("pointer position");
  s.mouse_y = r.F("pointer position");
  for (std::uint64_t n = r.Upto(3, "buttons held"); n > 0 && !r.Failed(); --n) {
    s.buttons_down.push_back(Button(r));
  }
  for (std::uint64_t n = r.Upto(3, "button presses"); n > 0 && !r.Failed(); --n) {
    const int b = Button(r);
    s.button_hits.emplace_back(b, static_cast<int>(r.Upto(kMaxPresses, "button presses")));
  }
  for (std::uint64_t n = r.Upto(kKeys, "keys held"); n > 0 && !r.Failed(); --n) {
    s.keys_down.push_back(Key(r));
  }
  for (std::uint64_t n = r.Upto(kKeys, "key presses"); n > 0 && !r.Failed(); --n) {
    const int k = Key(r);
    s.key_hits.emplace_back(k, static_cast<int>(r.Upto(kMaxPresses, "key presses")));
  }
  for (std::uint64_t n = r.Upto(kMaxList, "typed characters"); n > 0 && !r.Failed(); --n) {
    // Each typed character must fit in one byte, 0 … 255.
    s.chars.push_back(static_cast<int>(r.Upto(255, "typed character")));
  }
  for (std::uint64_t n = r.Upto(kMaxList, "wheel turns"); n > 0 && !r.Failed(); --n) {
    platform::input::WheelTurn t;
    t.clicks = r.Int(-1000, 1000, "wheel turn");
    t.x = r.F("pointer position");
    t.y = r.F("pointer position");
    s.wheel.push_back(t);
  }
  s.quit = r.Upto(1, "close request") == 1;
  return s;
}

}  // namespace

const char* GameVersion() {
  return BROLM_GAME_VERSION;
}

// Frame 0's advance is left out, as ReadBody also leaves it out of its limit: advances 16, 17, 16
// give 33 ms.
long long Replay::GameMillis() const {
  long long ms = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) ms += frames[i].clock_advance;
  return ms;
}

namespace {

// The field order here is the body format, and ReadBody reads the fields in the same order. The
// seed is eight fixed bytes, lowest first, to match Reader::Fixed.
void WriteBody(Writer& w, const Replay& r) {
  w.Str(r.game_version);
  w.Str(r.language);
  w.U(static_cast<std::uint64_t>(r.pieces));
  w.U(static_cast<std::uint64_t>(r.persons));
  w.U(static_cast<std::uint64_t>(r.envy));
  for (int i = 0; i < 8; ++i) w.Out().push_back(static_cast<std::uint8_t>(r.seed >> (8 * i)));
  w.Bytes(r.profile);
  w.S(r.tutorial_step);
  w.S(r.clock_start);
  w.S(r.owed_after_start);
  WriteInput(w, r.input);
  w.U(r.frames.size());
  for (const ReplayFrame& f : r.frames) {
    w.U(static_cast<std::uint64_t>(f.clock_advance));
    w.U(static_cast<std::uint64_t>(f.steps));
    w.U(f.events.size());
    for (const Event& e : f.events) WriteEvent(w, e);
  }
  w.S(r.recorded_total);
}

std::optional<Replay> ReadBody(Reader& in) {
  Replay r;
  r.game_version = in.Str(64, "game version");
  r.language = in.Str(16, "language");
  r.pieces = static_cast<int>(in.Upto(kMaxPiezas, "pieces"));
  r.persons = static_cast<int>(in.Upto(kMaxPersonas, "persons"));
  r.envy = static_cast<int>(in.Upto(kMaxEnvidia, "envy relations"));
  // Upto has already applied the upper bounds; the lower bounds are checked here, once both sizes
  // have been read.
  if (!in.Failed() && (r.pieces < kMinPiezas || r.persons < kMinPersonas)) {
    in.Fail("the replay's level size is out of range");
  }
  r.seed = in.Fixed<std::uint64_t>();
  r.profile = in.Bytes(kMaxProfile, "profile");
  r.tutorial_step = in.Int(-1, 1000, "tutorial step");
  // The start is capped so that it plus the longest allowed game, kMaxGameMillis = 14,400,000 ms,
  // still fits a 32-bit int: the start is at most 2,133,083,647.
  r.clock_start = in.Int(-(1LL << 31), (1LL << 31) - 1 - kMaxGameMillis, "clock");
  r.owed_after_start = in.Int(-1000, 1000, "step clock");
  r.input = ReadInput(in);
  const std::uint64_t frames = in.Upto(kMaxFrames, "number of frames");
  // A replay must hold at least one frame.
  if (!in.Failed() && frames == 0) in.Fail("the replay has no frames");
  long long millis = 0;
  for (std::uint64_t i = 0; i < frames && !in.Failed(); ++i) {
    ReplayFrame f;
    f.clock_advance = static_cast<int>(in.Upto(kMaxGameMillis, "clock advance"));
    // A running total of game time, checked after each frame so a long replay fails at the first
    // frame that passes the limit.
    if (i > 0) millis += f.clock_advance;
    if (millis > kMaxGameMillis) in.Fail("the replay is longer than any level");
    // Steps per frame are capped at kMaxGameMillis / 5 + 1 = 2,880,001.
    f.steps = static_cast<int>(in.Upto(kMaxGameMillis / 5 + 1, "steps"));
    for (std::uint64_t n = in.Upto(kMaxEventsPerFrame, "events"); n > 0 && !in.Failed(); --n) {
      f.events.push_back(ReadEvent(in));
    }
    r.frames.push_back(std::move(f));
  }
  r.recorded_total = in.Int(-(1LL << 31), (1LL << 31) - 1, "total");
  // Bytes left after the final total make the whole body invalid.
  if (!in.Failed() && !in.AtEnd()) in.Fail("the replay has bytes after its end");
  if (in.Failed()) return std::nullopt;
  return r;
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
  Writer body;
  WriteBody(body, replay);
  const std::vector<std::uint8_t>& raw = body.Out();
  // compressBound gives the largest size deflate can produce for this input, so compress2 has room
  // enough; on any zlib error the result is an empty vector.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    return {};
  }
  packed.resize(packed_size);
  Writer file;
  // Header: magic, one version byte, varint compressed length, varint body length, and the CRC32
  // of the uncompressed body in four bytes lowest first; the compressed body follows.
  file.Out().assign(std::begin(kMagic), std::end(kMagic));
  file.Out().push_back(kReplayFormatVersion);
  file.U(packed.size());
  file.U(raw.size());
  const auto crc = static_cast<std::uint32_t>(crc32(0L, raw.data(), static_cast<uInt>(raw.size())));
  for (int i = 0; i < 4; ++i) file.Out().push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  file.Out().insert(file.Out().end(), packed.begin(), packed.end());
  return std::move(file.Out());
}

ReplayParse DecodeReplay(std::span<const std::uint8_t> bytes) {
  ReplayParse out;
  // The magic and the version byte must both be present before either is looked at.
  if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    out.error = "not a replay of this game";
    return out;
  }
  if (bytes[sizeof kMagic] != kReplayFormatVersion) {
    out.error = "a replay of another format version (" + std::to_string(bytes[sizeof kMagic]) +
                "; this game reads " + std::to_string(kReplayFormatVersion) + ")";
    return out;
  }
  Reader head(bytes.subspan(sizeof kMagic + 1));
  // Both lengths are capped at 64 MiB before anything is allocated from them.
  const std::uint64_t packed_size = head.Upto(kMaxBody, "compressed length");
  const std::uint64_t raw_size = head.Upto(kMaxBody, "length");
  const std::uint32_t crc = head.Fixed<std::uint32_t>();
  const std::vector<std::uint8_t> packed = head.Bytes(packed_size);
  // The compressed body must end the file exactly.
  if (!head.Failed() && !head.AtEnd()) head.Fail("the replay has bytes after its end");
  if (head.Failed()) {
    out.error = head.Error();
    return out;
  }
  // raw_size is at most kMaxBody here, so this allocation is bounded.
  std::vector<std::uint8_t> raw(raw_size);
  uLongf got = static_cast<uLongf>(raw_size);
  // The declared length is all the room there is: a body that inflates to
  // more, or to less, is refused.
  if (uncompress(raw.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      got != raw_size) {
    out.error = "the replay is damaged (its body does not inflate to its length)";
    return out;
  }
  // The checksum covers the inflated body, so it can be checked only after inflation has
  // succeeded.
  if (static_cast<std::uint32_t>(crc32(0L, raw.data(), static_cast<uInt>(raw.size()))) != crc) {
    out.error = "the replay is damaged (its checksum does not match)";
    return out;
  }
  Reader body(raw);
  out.replay = ReadBody(body);
  // A body that fails to parse leaves replay empty and gives the Reader's first error as the
  // message.
  if (!out.replay) out.error = body.Error();
  return out;
}
