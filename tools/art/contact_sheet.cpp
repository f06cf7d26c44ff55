// Contact sheet of the game's pictures: one SVG page (rendered to PNG by
// rsvg-convert) that shows every picture of assets/art/manifest.txt at its
// real size with its file name, grouped as in the manifest, followed by
// sample faces assembled and tinted the way the game assembles them, and by
// mock-ups of the main screens (menu, gameplay, level selection, a window) so
// that the set can be judged as a player sees it.
//
// Usage: brolm_contact_sheet MANIFEST GAME_DIR OUT.svg [LOCALE.xml]
// (with the locale file, every button label is shown on its button too).
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One picture of the manifest. Its size comes from the PNG header, and the whole file is kept as
// base64 so it can be embedded once in the page's defs.
struct Picture {
  std::string file;
  // Read from the first chunk of the PNG: width at byte 16, height at byte 20, both big-endian.
  int w = 0, h = 0;
  std::string data;  // base64 PNG
};

// A run of manifest lines under one title. Files keep manifest order, and a file listed twice
// appears twice here.
struct Group {
  std::string title;
  std::vector<std::string> files;
};

// Keyed by file name, so the defs are written in name order. Put and the sections find pictures
// through Pic, which ends the program on a name that is missing here.
std::map<std::string, Picture> g_pics;
// All drawing is collected here first. The page header needs the final height, and the defs need
// every tinted copy, and both are known only after all drawing is done.
std::ostringstream g_out;

// Encodes bytes as standard base64: each full group of three bytes becomes a 24-bit value, split
// into four 6-bit indices into the alphabet. One or two leftover bytes are zero-padded and marked
// with '='.
std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += k[v & 63];
  }
  // A 4-byte input gives one full group (4 chars), then one leftover byte (2 chars plus "=="), so
  // 8 chars in all.
  if (i + 1 == in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += k[v >> 18];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Replaces only &, < and > with entities. Every caller puts the result between tags as text
// content.
std::string Escape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&')
      o += "&amp;";
    else if (c == '<')
      o += "&lt;";
    else if (c == '>')
      o += "&gt;";
    else
      o += c;
  }
  return o;
}

// Reads the whole file. It rejects files under 24 bytes or without "PNG" at bytes 1 to 3, so the
// header reads below stay inside the buffer.
bool LoadPicture(const std::string& dir, const std::string& file, Picture& p) {
  std::ifstream in(dir + "/" + file, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be32 = [&](size_t o) {
    return (uint8_t(bytes[o]) << 24) | (uint8_t(bytes[o + 1]) << 16) |
           (uint8_t(bytes[o + 2]) << 8) | uint8_t(bytes[o + 3]);
  };
  p.file = file;
  // The size is taken from the header alone; the image data is not decoded here.
  p.w = int(be32(16));
  p.h = int(be32(20));
  // The untouched file bytes are stored, so the embedded image is exactly the file on disk.
  p.data = Base64(bytes);
  return true;
}

// ---------------------------------------------------------------- drawing

// Every picture is defined once as <image id="..."> in <defs> and drawn with <use>.
std::string Id(const std::string& file) {
  // Gives for example "p_cara_boca0_fel_a_png" for "cara-boca0-fel-a.png". The "p_" prefix keeps
  // an id from starting with a digit.
  std::string id = "p_";
  for (char c : file) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return id;
}

// Every picture the mock-ups name must be in the manifest. A missing one stops the run with status
// 1 instead of drawing a broken reference.
const Picture& Pic(const std::string& f) {
  auto it = g_pics.find(f);
  if (it == g_pics.end()) {
    std::cerr << "contact sheet: picture " << f << " is not in the manifest\n";
    std::exit(1);
  }
  return it->second;
}

// Tinted copies of pictures: every pixel's colour multiplied by the tint, as
// the game's drawing does it. (SVG filters would do the same but make
// rsvg-convert far too slow on a page this size.)
std::map<std::string, std::string> g_tinted;  // id -> base64 PNG
// Pixel size of each tinted copy, written as the width and height of its <image> in the defs.
std::map<std::string, std::pair<int, int>> g_tinted_size;

// Reverses Base64 to get the PNG bytes back, because g_pics keeps only the encoded form.
std::string Decoded(const std::string& b64) {
  static int8_t rev[256];
  static bool init = false;
  // The reverse table is built on the first call. Characters outside the alphabet map to -1.
  if (!init) {
    std::fill(std::begin(rev), std::end(rev), int8_t(-1));
    const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) rev[uint8_t(k[i])] = int8_t(i);
    init = true;
  }
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : b64) {
    // Padding '=' and any other character outside the alphabet is skipped, so trailing padding
    // adds no bytes.
    if (rev[uint8_t(c)] < 0) continue;
    acc = (acc << 6) | uint32_t(rev[uint8_t(c)]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Six bits arrive per character, and a byte is emitted whenever 8 or more are pending. Four
      // characters carry 24 bits and yield 3 bytes.
      out += char((acc >> bits) & 0xff);
    }
  }
  return out;
}

// r < 0 asks for a grey copy (as a colour-blind player might see it).
std::string TintedId(const std::string& file, int r, int g, int b) {
  // The id encodes the tint in hex. For example, tint (200, 100, 100) on forma2.png gives
  // "p_forma2_png_c86464". Equal requests therefore hit the cache in g_tinted and are decoded only
  // once.
  char id[160];
  if (r < 0)
    std::snprintf(id, sizeof id, "%s_grey", Id(file).c_str());
  else
    std::snprintf(id, sizeof id, "%s_%02x%02x%02x", Id(file).c_str(), r, g, b);
  if (g_tinted.count(id)) return id;
  std::string bytes = Decoded(g_pics[file].data);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    std::cerr << "cannot decode " << file << "\n";
    std::exit(1);
  }
  // Asking libpng for RGBA whatever the file's own format lets the loop below step by exactly 4
  // bytes per pixel.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    std::cerr << "cannot decode " << file << "\n";
    std::exit(1);
  }
  // Only the colour channels change; alpha (the fourth byte) is kept, so transparent edges stay as
  // they were.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    if (r < 0) {
      // The three weights sum to 256, so the shift by 8 yields a weighted mean that stays in 0 to
      // 255.
      uint8_t l = uint8_t((px[i] * 77 + px[i + 1] * 150 + px[i + 2] * 29) >> 8);
      px[i] = px[i + 1] = px[i + 2] = l;
      continue;
    }
    // Each channel is scaled by tint/255: a red of 200 under a tint of 100 becomes 200*100/255 =
    // 78. A tint of 255 leaves the channel unchanged.
    px[i] = uint8_t(px[i] * r / 255);
    px[i + 1] = uint8_t(px[i + 1] * g / 255);
    px[i + 2] = uint8_t(px[i + 2] * b / 255);
  }
  // The first call passes no buffer and only reports the encoded size. The second call encodes
  // into a buffer of that size.
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr)) {
    std::cerr << "cannot encode " << file << "\n";
    std::exit(1);
  }
  // The second call may report a smaller final size, so the string is cut to it.
  out.resize(size);
  g_tinted[id] = Base64(out);
  g_tinted_size[id] = {int(img.width), int(img.height)};
  return id;
}

// Drawing settings modelled on the game's sprites. Defaults draw the whole picture at its own
// size, centred on (x, y), with no tint.
struct Draw {
  double x = 0, y = 0;    // position of the handle
  double sx = 1, sy = 1;  // scale
  double w = -1, h = -1;  // drawn size (defaults to the picture's size × scale)
  double angle = 0;       // degrees, clockwise
  double alpha = 1;
  int r = 255, g = 255, b = 255;  // multiplicative tint
  bool mirror = false;
  bool centred = true;  // handle in the middle (else top-left)
  // -1 draws the whole picture. 0 to 3 draws one quarter of its width.
  int frame = -1;       // frame of a 4-frame strip
};

// Draws a picture the way the game's sprites are drawn: handle, scale, rotation, tint.
void Put(const std::string& file, const Draw& d) {
  // Builds a group whose transform moves to the handle, rotates there, then shifts by half the
  // drawn size when centred. Rotation is therefore about the picture's middle, or about its
  // top-left corner when centred is false.
  const Picture& p = Pic(file);
  double fw = p.w, fh = p.h;
  // For a strip, the frame width is a quarter of the picture. An explicit d.w or d.h replaces the
  // natural size before scaling.
  if (d.frame >= 0) fw = p.w / 4.0;
  // Example: a 120-wide picture drawn with sx = 0.5 and no d.w is 60 wide; with d.w = 40 and sx =
  // 2 it is 80 wide.
  double w = (d.w >= 0 ? d.w : fw) * d.sx;
  double h = (d.h >= 0 ? d.h : fh) * d.sy;
  g_out << "<g transform=\"translate(" << d.x << " " << d.y << ") rotate(" << d.angle << ")";
  if (d.centred) g_out << " translate(" << -w / 2 << " " << -h / 2 << ")";
  // Mirroring flips about the vertical axis. It shifts right by the width first so the flipped
  // picture covers the same box.
  if (d.mirror) g_out << " translate(" << w << " 0) scale(-1 1)";
  g_out << "\"";
  if (d.alpha < 1) g_out << " opacity=\"" << d.alpha << "\"";
  g_out << ">";
  // An untinted draw uses the original definition. Any other tint goes through TintedId, which
  // also queues a new definition for the defs.
  bool white = d.r == 255 && d.g == 255 && d.b == 255;
  std::string id = white ? Id(file) : TintedId(file, d.r, d.g, d.b);
  if (d.frame >= 0) {
    // A nested viewport shows only one frame. For a 200-wide strip, frame 2 has a viewBox starting
    // at x = 100 and 50 wide, stretched to w by h.
    g_out << "<svg width=\"" << w << "\" height=\"" << h << "\" viewBox=\"" << d.frame * fw << " 0 "
          << fw << " " << fh << "\" preserveAspectRatio=\"none\"><use href=\"#" << id
          << "\"/></svg>";
  } else {
    // Scaling by drawn size over natural size lets w and h stretch each axis independently.
    g_out << "<use href=\"#" << id << "\" transform=\"scale(" << w / p.w << " " << h / p.h
          << ")\"/>";
  }
  g_out << "</g>\n";
}

// Shorthand for an untinted, centred, unrotated draw at a uniform scale.
void PutAt(const std::string& file, double x, double y, double scale = 1) {
  Draw d;
  d.x = x;
  d.y = y;
  d.sx = d.sy = scale;
  Put(file, d);
}

// Text as the game draws it: light letters with a dark edge. anchor: -1 left, 0 centre, 1 right.
// The game's fonts are baked from Quicksand Bold (text, 22 px) and Comfortaa
// Bold (numbers, 26 px); the mock-ups use the same families when installed.
void Text(double x, double y, const std::string& s, double size, int anchor = 0,
          const char* fill = "#fffaf0", bool bold = true) {
  // Maps anchor to SVG text-anchor: negative means left-aligned, positive right-aligned, zero
  // centred.
  const char* a = anchor < 0 ? "start" : anchor > 0 ? "end" : "middle";
  // Text made only of digits and "/+- :" counts as a number and uses the number font. "1-3 /7"
  // qualifies, "Score: 1250" does not.
  bool number = !s.empty() && s.find_first_not_of("0123456789/+- :") == std::string::npos;
  // y is the intended vertical middle. Moving the baseline down by 0.36 of the font size roughly
  // centres capitals on it. Because paint-order puts the stroke first, the dark edge stays behind
  // the fill.
  g_out << "<text x=\"" << x << "\" y=\"" << y + size * 0.36 << "\" font-family=\""
        << (number ? "Comfortaa, DejaVu Sans" : "Quicksand, DejaVu Sans") << "\""
        << " font-size=\"" << size << "\" text-anchor=\"" << a << "\""
        << (bold ? " font-weight=\"bold\"" : "") << " fill=\"" << fill
        << "\" stroke=\"#2a1a0c\" stroke-width=\"" << size / 7
        << "\" paint-order=\"stroke\" stroke-linejoin=\"round\">" << Escape(s) << "</text>\n";
}

// Plain caption text for the sheet itself, with no outline. Here y is the baseline, not the
// middle.
void Label(double x, double y, const std::string& s, double size = 10, int anchor = -1) {
  const char* a = anchor < 0 ? "start" : anchor > 0 ? "end" : "middle";
  g_out << "<text x=\"" << x << "\" y=\"" << y << "\" font-family=\"DejaVu Sans\" font-size=\""
        << size << "\" text-anchor=\"" << a << "\" fill=\"#3b2a1a\">" << Escape(s) << "</text>\n";
}

// ---------------------------------------------------------------- faces

std::mt19937 g_rng(20240611u);  // fixed start value: the same sheet every time

// Both bounds are inclusive, and reversed bounds are swapped, so Rand(5, 2) draws from 2 to 5.
// Every call advances the shared g_rng.
int Rand(int a, int b) {
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(g_rng);
}

// One placed piece of a face, in the face's own coordinates. Its size is always given explicitly.
struct Part {
  std::string file;
  double x = 0, y = 0, w = 0, h = 0, angle = 0;
  int r = 255, g = 255, b = 255;
  bool mirror = false;
  int frame = -1;
};

// The parts are drawn in list order, so later parts cover earlier ones.
struct Face {
  std::vector<Part> parts;  // in the game's drawing order
};

// Assembles a face with the game's rules (sizes and places in proportion to
// the head) for a person of colour (r, g, b) at happiness percent p.
Face MakeFace(double X, double Y, int sr, int sg, int sb, int p, bool after_turn = false) {
  // Every size and offset derives from the head picture and the random draws. Every Rand call here
  // and in the sections advances one shared generator, so the sheet repeats run to run only while
  // the calls keep the same order and count.
  Face f;
  int k = Rand(0, 8);
  std::string headFile = "cara-cabez" + std::to_string(k) + ".png";
  int W = Pic(headFile).w, H = Pic(headFile).h;
  // Integer arithmetic throughout. An 80 by 96 head becomes 100 wide (80 + 20) and 112 to 120
  // tall.
  int HW = W + W / 4, HH = H + Rand(H / 6, H / 4);
  Part head{headFile, X, Y, double(HW), double(HH), 0, sr, sg, sb};
  // The hair colour is reused for both eyebrows, so the brows always match the hair.
  int hr = Rand(100, 255), hg = Rand(100, 255), hb = Rand(100, 255);
  Part hair{"cara-pelo" + std::to_string(Rand(0, 14)) + ".png",
            X,
            Y - HH / 3,
            double(HW + Rand(0, HW / 5)),
            double(int(HH / 1.7)),
            0,
            hr,
            hg,
            hb};
  std::string globo = "cara-globo" + std::to_string(Rand(0, 2)) + ".png";
  // Each eye box is about a third of the head in each direction. Both of its random reductions
  // scale with the head width.
  int GW = HW / 3 - Rand(0, HW / 12);
  int GH = HH / 3 - Rand(0, HW / 12);
  double GlY = Y - (HH / 3) / 3;
  // The eyes sit symmetrically, two thirds of an eye width either side of the centre line.
  double GlXr = X + (HW / 3) / 1.5, GlXl = X - (HW / 3) / 1.5;
  Part gr{globo, GlXr, GlY, double(GW), double(GH)}, gl{globo, GlXl, GlY, double(GW), double(GH)};
  int pb = Rand(10, 255), pg = Rand(150, 255), pr = Rand(150, 255);
  int S = Rand(int(GW / 2.7), int(GW / 2.1));
  // Pupils rest in the middle of their range (they look straight ahead).
  Part pur{"cara-pupila0.png", GlXr, GlY, double(S), double(S), 0, pr, pg, pb};
  Part pul = pur;
  pul.x = GlXl;
  // Interpolates from mx at p = 0 to mn at p = 100. For example, at(10, 30) with p = 50 gives 20.
  auto at = [&](double mx, double mn) { return mx - (mx - mn) * p / 100.0; };
  std::string sup = "cara-parpaSup" + std::to_string(Rand(0, 5)) + ".png";
  std::string inf = "cara-parpaInf" + std::to_string(Rand(0, 4)) + ".png";
  // The upper lid moves between covering a third of the upper half-eye (supMax) and sitting at the
  // top of the eye (supMin). The lower lid moves between mid-lower-half (infMax) and the bottom
  // (infMin).
  double supMax = GlY - (GH / 2) / 3.0, supMin = GlY - GH / 2;
  double infMax = GlY + (GH / 2) / 2.0, infMin = GlY + GH / 2;
  // Without after_turn, the upper lid stays at supMin whatever the happiness, and only the lower
  // lid follows p.
  Part sr_{sup, GlXr, after_turn ? at(supMax, supMin) : supMin, double(GW), double(GH / 2), 0, sr,
           sg,  sb};
  Part ir{inf, GlXr, at(infMax, infMin), double(GW), double(GH / 2), 0, sr, sg, sb};
  // The left eyelids copy the right ones and are mirrored, so their random files and sizes are the
  // same.
  Part sl = sr_, il = ir;
  sl.x = il.x = GlXl;
  sl.mirror = il.mirror = true;
  // Each brow has its own random upper limit, but the two share one lower limit just above the
  // eye.
  double browMaxR = Y - (HH / 2 - Rand(GH / 4, GH));
  double browMaxL = Y - (HH / 2 - Rand(GH / 4, GH));
  double browMin = GlY - GH / 2 - GH / 6;
  std::string ceja = "cara-ceja" + std::to_string(Rand(0, 7)) + ".png";
  int LW = GW, CH = Pic(ceja).h;
  double bw = int(LW - Rand(0, LW / 5) + Rand(0, LW / 4));
  double bh = int(CH / 1.5 + Rand(0, CH / 2));
  double browY = supMin - (GH / 2) / 2.0;
  // The brow tilt goes from 30 degrees at p = 0 through 0 at p = 50 to -30 at p = 100. The left
  // brow takes the opposite sign so the pair stays symmetric.
  Part cr{ceja, GlXr, browY, bw, bh, 30 - 60.0 * p / 100, hr, hg, hb};
  Part cl = cr;
  cl.x = GlXl;
  cl.mirror = true;
  cl.angle = -cr.angle;
  if (after_turn) {
    // After a turn the brows move to their place for this happiness and
    // turn to the angle the game gives at 40 %.
    cr.y = at(browMaxR, browMin);
    cl.y = at(browMaxL, browMin);
    cr.angle = 30 - 60.0 * 40 / 100;
    cl.angle = -cr.angle;
  }
  std::string nariz = "cara-narizi" + std::to_string(Rand(0, 5)) + ".png";
  Part nose{nariz, X, Y + Rand(0, 5), double(GW), double(Rand(GH / 3, HH / 4)), 0, sr, sg, sb};
  // The mouth set number (0 to 2) picks the file family. Its height also depends on the brow
  // height drawn above.
  int n = Rand(0, 2);
  int MW = HW / 3 + Rand(0, HW / 5);
  int MH = int(HH / 5.5 + Rand(0, int(bh) / 4));
  double my = Y + (HH / 2) / 3 + Rand(5, (HH / 3) / 2);
  // Mouth mood from happiness, as the game chooses it.
  std::string mood;
  int frame;
  // Happy mouths grow with happiness: p = 80 gives frame 2. Sad mouths grow as happiness falls: p
  // = 30 gives frame 1, and p = 5 gives frame 3.
  if (p >= 50) {
    mood = "-fel-a.png";
    frame = p >= 87 ? 3 : p >= 75 ? 2 : p >= 63 ? 1 : 0;
  } else {
    mood = "-tri-a.png";
    frame = p >= 38 ? 0 : p >= 25 ? 1 : p >= 13 ? 2 : 3;
  }
  Part mouth{"cara-boca" + std::to_string(n) + mood, X, my, double(MW), double(MH)};
  mouth.frame = frame;
  // The mouth must stay last, because WithMouth edits parts.back().
  f.parts = {head, hair, gr, gl, pur, pul, sr_, ir, sl, il, cr, cl, nose, mouth};
  return f;
}

// Scales each part's position and size about the face's origin, then offsets the result. This lets
// a face built at (0, 0) be placed and enlarged anywhere. Angles are not scaled.
void DrawFace(const Face& f, double scale = 1, double ox = 0, double oy = 0) {
  for (const Part& p : f.parts) {
    Draw d;
    d.x = ox + p.x * scale;
    d.y = oy + p.y * scale;
    d.w = p.w * scale;
    d.h = p.h * scale;
    d.angle = p.angle;
    d.r = p.r;
    d.g = p.g;
    d.b = p.b;
    d.mirror = p.mirror;
    d.frame = p.frame;
    Put(p.file, d);
  }
}

// A face with a special mouth (angry or surprised) for the expression samples.
Face WithMouth(Face f, const std::string& kind) {
  // Takes the face by value, so the caller's face is unchanged unless it assigns the result back.
  Part& m = f.parts.back();
  // The first 10 characters are "cara-bocaN". This holds because MakeFace draws N from 0 to 2, a
  // single digit.
  std::string set = m.file.substr(0, 10);  // "cara-bocaN"
  // The angry and surprised mouths are drawn whole, not as frames of a strip.
  m.frame = -1;
  if (kind == "sor") {
    m.file = set + "-sor.png";
    m.w /= 3;
    m.h /= 2;
  } else {
    m.file = set + "-eno.png";
  }
  return f;
}

// Six personal colours. The gameplay and level mock-ups use only the first five.
const int kColours[6][3] = {{100, 230, 100}, {230, 100, 100}, {108, 115, 255},
                            {200, 200, 100}, {100, 200, 200}, {200, 100, 200}};

// ---------------------------------------------------------------- screens

// Window as the game builds it: a rectangle tinted twice by its colour, tiled
// column and row pieces centred on the edges, the same corner at all four corners.
void Window(double X, double Y, double W, double H) {
  // The colour applied twice: 212*212/255 = 176, 171*171/255 = 114, 72*72/255 = 20.
  int r = 212 * 212 / 255, g = 171 * 171 / 255, b = 72 * 72 / 255;
  g_out << "<rect x=\"" << X - W / 2 << "\" y=\"" << Y - H / 2 << "\" width=\"" << W
        << "\" height=\"" << H << "\" fill=\"rgb(" << r << "," << g << "," << b << ")\"/>\n";
  double hc = Pic("Wind-borderCol0.png").h, wr = Pic("Wind-borderRow0.png").w;
  // Column pieces spread up and down from the middle of each side edge while 2*hc*(c+1) fits in H.
  // With hc = 40 and H = 380, c runs 0 to 3, placing pieces at Y, Y±40, Y±80 and Y±120.
  for (int c = 0; hc * 2 * (c + 1) <= H; ++c) {
    for (double x : {X - W / 2, X + W / 2}) {
      PutAt("Wind-borderCol0.png", x, Y + c * hc);
      PutAt("Wind-borderCol0.png", x, Y - c * hc);
    }
  }
  for (int c = 0; wr * 2 * (c + 1) <= W; ++c) {
    for (double y : {Y - H / 2, Y + H / 2}) {
      PutAt("Wind-borderRow0.png", X + c * wr, y);
      PutAt("Wind-borderRow0.png", X - c * wr, y);
    }
  }
  // The same corner picture is used unrotated at all four corners.
  PutAt("Wind-corner0.png", X + W / 2, Y - H / 2);
  PutAt("Wind-corner0.png", X - W / 2, Y - H / 2);
  PutAt("Wind-corner0.png", X - W / 2, Y + H / 2);
  PutAt("Wind-corner0.png", X + W / 2, Y + H / 2);
}

// An empty label leaves the button bare, as in a locale with no text for that key.
void Button(const std::string& file, double x, double y, const std::string& label, double size) {
  PutAt(file, x, y);
  if (!label.empty()) Text(x, y, label, size);
}

// Draws the border and caption, then opens a clipped 800 by 600 viewport. Everything drawn until
// EndFrame uses the frame's own coordinates, and EndFrame must follow to close the element.
void Frame(double x, double y, double w, double h, const std::string& title) {
  g_out << "<rect x=\"" << x - 1 << "\" y=\"" << y - 1 << "\" width=\"" << w + 2 << "\" height=\""
        << h + 2 << "\" fill=\"none\" stroke=\"#3b2a1a\" stroke-width=\"2\"/>\n";
  Label(x, y - 8, title, 14);
  g_out << "<svg x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\" overflow=\"hidden\">\n";
}
void EndFrame() {
  g_out << "</svg>\n";
}

// Each mock-up works in the frame's local space, 800 by 600 with (400, 300) at the centre. The
// paper background is drawn first so everything else covers it.
void MenuScreen(double ox, double oy) {
  Frame(ox, oy, 800, 600, "Main menu (mock-up; labels in a stand-in font)");
  PutAt("fondopapel-4.png", 400, 300);
  Draw d;
  d.x = 160;
  d.y = 380;
  d.sx = d.sy = 0.8;
  d.alpha = 0.9;
  Put("davinci-1.png", d);
  PutAt("banner1.png", 520, 240);
  PutAt("title1.png", 400, Pic("title1.png").h / 2 + 65);
  Text(290, 230, "Welcome, New Player", 0.9 * 22, -1);
  Button("boton2-xl1.png", 520, 310, "Start", 1.1 * 22);
  Button("boton2-m1.png", 640, 470, "Options", 0.8 * 22);
  Button("boton2-m1.png", 410, 470, "Estadísticas", 0.8 * 22);
  Button("boton2-m1.png", 520, 550, "Quit", 0.8 * 22);
  Button("boton2-xl1.png", 410, 380, "New Player", 0.8 * 22);
  Button("boton2-xl1.png", 640, 380, "Cambiar jugador", 0.8 * 22);
  PutAt("logo-sm-url2.png", 391, 35);
  PutAt("puntero1.png", 560 + 16, 330 + 16);
  EndFrame();
}

// Draws the market column, the build row, and five people with their needs, envy discs and a match
// effect.
void GameplayScreen(double ox, double oy) {
  Frame(ox, oy, 800, 600, "Gameplay (mock-up)");
  PutAt("fondopapel-4.png", 400, 300);
  Text(20, 30, "Score: 1250", 20, -1);
  Text(400, 30, "Turns: 4", 22);
  Text(540, 30, "Extra points", 20);
  Text(540, 60, "131", 20);
  PutAt("icono-playermoney-1.png", 30, 110);
  Text(30 + 14 + 7, 110, "57", 19, -1);
  PutAt("icono-market-1.png", 30, 110 - 19 - 10);
  Text(30 + 14 + 7, 81, "112", 19, -1);
  // Seven market rows 50 px apart, each with sell and buy buttons either side of the piece. The
  // counts come from small formulas so the rows differ.
  for (int k = 0; k < 7; ++k) {
    double y = 160 + 50 * k;
    PutAt("forma" + std::to_string(k) + ".png", 98, y);
    PutAt("boton-venta-1.png", 61, y);
    PutAt("boton-compra-1.png", 135, y);
    Text(41, y, std::to_string((k * 3) % 5), 19, 1);
    Text(155, y, std::to_string((k * 2 + 1) % 4), 19, -1);
  }
  for (int i = 0; i < 6; ++i)
    PutAt("forma" + std::to_string((i * 3) % 7) + ".png", 40 + 40 * i, 500);
  PutAt("build-button-1.png", 90, 545);
  Text(60, 583, "Max: 7", 16);
  Button("button-S-1.png", 720, 560, "Back", 19);
  int persons = 5;
  // One happiness value per person, from sad to happy, so the mood mouths vary down the column.
  int happiness[5] = {10, 45, 60, 80, 95};
  for (int i = 0; i < persons; ++i) {
    double X = 300, Y = 110 * (i + 1);
    Face f = MakeFace(X, Y, kColours[i][0], kColours[i][1], kColours[i][2], happiness[i]);
    DrawFace(f);
    char buf[16];
    // The score shown out of 18 is happiness*18/100 in integers: 45 gives 8.
    std::snprintf(buf, sizeof buf, "%d", happiness[i] * 18 / 100);
    char rgb[32];
    std::snprintf(rgb, sizeof rgb, "rgb(%d,%d,%d)", kColours[i][0], kColours[i][1], kColours[i][2]);
    Text(X - 70, Y, buf, 22, 0, rgb);
    Text(X - 50, Y, "/18", 15, 0, rgb);
    int needs = 3 + (i * 2) % 5;
    for (int s = 0; s < needs; ++s) {
      // About one slot in six shows the hidden piece instead of a coloured one.
      bool hidden = (s + i) % 6 == 5;
      PutAt(hidden ? "formaH.png" : "forma" + std::to_string((s * 5 + i) % 7) + ".png",
            X + 40 * (s + 1) + 20, Y);
    }
    // Person 0 gets two envy discs, person 1 one, and the rest none. Each disc takes the colour of
    // a later person.
    int envy = std::max(0, 2 - i);
    double iw = Pic("haterankicon1.png").w;
    for (int e = 0; e < envy; ++e) {
      const int* c = kColours[(i + e + 1) % persons];
      Draw disc;
      disc.x = X + iw * e;
      disc.y = Y + 45;
      disc.r = c[0];
      disc.g = c[1];
      disc.b = c[2];
      // The white version is tinted with the other person's colour, and the plain icon is drawn
      // over it as the outline.
      Put("haterankicon1-wh.png", disc);
      PutAt("haterankicon1.png", X + iw * e, Y + 45);
    }
  }
  // A match in progress: a piece in front of the second person, lights flashing.
  PutAt("forma2.png", 400, 180, 1.6);
  Draw light;
  light.x = 400;
  light.y = 180;
  light.sx = light.sy = 1.4;
  light.angle = 20;
  light.alpha = 0.9;
  // Screen blending only brightens what lies under the lights.
  g_out << "<g style=\"mix-blend-mode:screen\">";
  Put("matchlight1.png", light);
  light.y = 220;
  light.x = 440;
  Put("matchlight1.png", light);
  g_out << "</g>";
  // The help arrow turns about the middle of its left edge, where its tip is.
  Draw arrow;
  // With centred false and y raised by half the height, the handle (150, 500) sits at the middle
  // of the left edge.
  arrow.centred = false;
  arrow.x = 150;
  arrow.y = 500 - Pic("helparrow0.png").h / 2.0;
  Put("helparrow0.png", arrow);
  Text(230, 500, "Build", 18, -1, "#ffc80a");
  EndFrame();
}

// Fills the background with small random faces, then lays the level information panel over it.
void LevelSelectScreen(double ox, double oy) {
  Frame(ox, oy, 800, 600, "Level selection over the face mosaic (mock-up)");
  PutAt("achiBackDef0.png", 400, 300);
  // A few levels' worth of faces pasted into the mosaic at 0.6.
  double lx = 0, ly = 0;
  // Faces are pasted left to right at 0.6 scale. Each has a random vertical jitter and a random
  // happiness, and all of these draws also advance g_rng.
  for (int i = 0; i < 17; ++i) {
    const int* c = kColours[i % 5];
    double s = 0.6, fw = 80 * s, fh = 92 * s;
    double cx = lx + fw / 2, cy = ly + fh / 2 + Rand(int(fh / 5), int(fh / 3));
    Face f = MakeFace(0, 0, c[0], c[1], c[2], Rand(0, 100));
    DrawFace(f, s, cx, cy);
    // The face crossing the right edge is still drawn, clipped by the frame. The next row starts
    // below that face's jittered centre.
    if (cx + fw / 2 > 800) {
      lx = 0;
      ly = cy + fh / 2.8;
    } else {
      lx += fw;
    }
  }
  Draw panel;
  panel.x = 400;
  panel.y = 300 - 53;
  panel.alpha = 0.55;
  Put("cnfg-panel-0.png", panel);
  const char* cups[3] = {"bronzecup0.png", "silvercup0.png", "goldencup0.png"};
  for (int i = 0; i < 3; ++i) {
    double x = 400 - 110 + 110 * i;
    PutAt(cups[i], x, 80, 0.7);
    Text(x + Pic(cups[i]).w / 2 + 5 + 6, 80, std::to_string(2 - i), 16);
  }
  // The text column sits at 800/2.3, about 348.
  double L = 800 / 2.3;
  const char* labels[8] = {"Level",  "Score",  "Money", "Objective",
                           "People", "Pieces", "Envy",  "Dificulty"};
  const char* colours[8] = {"rgb(220,220,255)", "#fffaf0",          "rgb(100,210,185)",
                            "rgb(230,140,140)", "rgb(220,220,255)", "rgb(255,220,155)",
                            "rgb(100,210,185)", "rgb(230,140,140)"};
  const char* values[8] = {"12", "1250", "57", "350", "", "", "", "181"};
  // r counts from 2 so each row lands at 60 + 40r. Entries with an empty value string show only
  // their label.
  for (int r = 2; r <= 9; ++r) {
    double y = 60 + 40 * r;
    Text(L, y, labels[r - 2], 18, 0, colours[r - 2]);
    if (values[r - 2][0]) Text(L + 85, y, values[r - 2], 18, 0, colours[r - 2]);
    // The People, Pieces and Envy rows get left and right arrows and a key, and show the values 3,
    // 4 and 5.
    if (r >= 6 && r <= 8) {
      double sx = L + 130;
      Text(sx, y, std::to_string(r - 3), 18);
      Draw a;
      a.x = sx - 28;
      a.y = y;
      a.mirror = true;
      Put("arrow1.PNG", a);
      PutAt("arrow1.PNG", sx + 28, y);
      PutAt("key0.png", sx + 70, y);
      Text(sx + 70, y, "+", 16);
    }
  }
  Button("button-S-1.png", 500, 490, "Start", 21);
  Button("button-S-1.png", 300, 490, "Back", 21);
  PutAt("tut_bkgrn1.png", 700, 550);
  Text(694, 550, "12", 15, 1);
  Text(700, 550, "/46", 15, -1);
  Draw la;
  la.x = 700 - 50;
  la.y = 550;
  la.mirror = true;
  Put("arrow1.PNG", la);
  PutAt("arrow1.PNG", 700 + 50, 550);
  EndFrame();
}

// Draws three windows built by Window with the controls the game places on them.
void WindowScreen(double ox, double oy) {
  Frame(ox, oy, 800, 600, "Windows and controls (mock-up)");
  PutAt("fondopapel-4.png", 400, 300);
  // Options-like window.
  Window(400, 220, 700, 380);
  Text(400, 60, "Options", 0.8 * 22);
  // Form rows are 50 px apart, starting at 80 for row 1.
  auto row = [&](int r) { return 30 + 50 * r; };
  Text(120, row(1), "Music volume", 17, -1);
  PutAt("sliderBack-1.png", 400 + 127, row(1));
  PutAt("slider0.png", 400 + 180, row(1));
  Text(120, row(2), "Sound volume", 17, -1);
  PutAt("sliderBack-1.png", 400 + 127, row(2));
  PutAt("slider0.png", 400 + 40, row(2));
  Text(120, row(3), "Tutorial", 17, -1);
  PutAt("checkbox0.png", 230, row(3));
  PutAt("checkbox_ch0.png", 230, row(3));
  Text(270, row(3), "Speed x3", 17, -1);
  PutAt("checkbox0.png", 380, row(3));
  Text(120, row(4), "Good person test", 17, -1);
  Button("button-S-1.png", 360, row(4), "Activar", 15);
  Button("button-S-1.png", 580, row(4), "Borrar perfil", 15);
  Button("button-S-2.png", 400, row(5) + 10, "Cancelar", 15);
  // A small list window with scroll bar.
  Window(210, 480, 360, 170);
  Text(210, 415, "Choose profile", 17);
  for (int i = 0; i < 4; ++i) {
    g_out << "<rect x=\"60\" y=\"" << 435 + 22 * i
          << "\" width=\"270\" height=\"22\" fill=\"#fff\" opacity=\"" << (i % 2 ? 0.1 : 0.28)
          << "\"/>";
    Text(195, 446 + 22 * i, i == 1 ? "Ada" : i == 2 ? "Leonardo" : "New Player", 13);
  }
  double ax = 330 + 12;
  PutAt("buttonArrowUp0.png", ax, 435);
  PutAt("buttonArrowDown0.png", ax, 435 + 88 - 12);
  // Vertical range bar: caps at scale 1, middle stretched.
  double bar_top = 435 + 12 + 2, bar_len = 88 - 24 - 4;
  Draw top;
  top.centred = false;
  top.x = ax - 12;
  top.y = bar_top;
  Put("buttonScrollBarVert0-up.png", top);
  Draw mid = top;
  mid.y = bar_top + 8;
  // The end caps are drawn at natural size 8 px from each end, and only the middle piece is
  // stretched, here to 44 px.
  mid.h = bar_len - 16;
  Put("buttonScrollBarVert0.png", mid);
  Draw bot = top;
  bot.y = bar_top + bar_len - 8;
  Put("buttonScrollBarVert0-dwn.png", bot);
  PutAt("sliderVH-1.png", ax, bar_top + 10);
  // Horizontal bar.
  Draw l;
  l.centred = false;
  l.x = 60;
  l.y = 530;
  Put("buttonScrollBarHoriz0-Left.png", l);
  // The same three-piece build as the vertical bar: caps at 60 and 252, and a middle 184 px wide
  // stretched between them.
  Draw m = l;
  m.x = 68;
  m.w = 200 - 16;
  Put("buttonScrollBarHoriz0.png", m);
  Draw rr = l;
  rr.x = 60 + 200 - 8;
  Put("buttonScrollBarHoriz0-Right.png", rr);
  PutAt("buttonArrowLeft0.png", 48, 542);
  PutAt("buttonArrowRight0.png", 272, 542);
  PutAt("sliderVH-1.png", 150, 542);
  Text(160, 542, "1-3 /7", 12);
  // New player window with the name field.
  Window(600, 480, 330, 190);
  Text(600, 410, "Enter your name", 17);
  PutAt("input_newname0.png", 600, 460);
  Text(600, 460, "Leonardo_", 18);
  Button("button-S-1.png", 520, 530, "Accept", 15);
  Button("button-S-2.png", 680, 530, "Cancel", 15);
  EndFrame();
}

// Shows three fully happy faces under a dim layer, the score rows and a reward window.
void EndLevelScreen(double ox, double oy) {
  Frame(ox, oy, 800, 600, "End of level over the level (mock-up)");
  PutAt("fondopapel-4.png", 400, 300);
  for (int i = 0; i < 3; ++i) {
    Face f = MakeFace(300, 110 * (i + 1), kColours[i][0], kColours[i][1], kColours[i][2], 100);
    DrawFace(f);
  }
  Draw black;
  black.x = 400;
  black.y = 300;
  black.alpha = 0.45;
  // A semi-transparent black picture over the whole frame dims the faces behind the results.
  Put("blackscreen.png", black);
  const char* rows[5] = {"Inventor", "Diplomat", "Merchant", "Extra points", "Total"};
  for (int i = 0; i < 5; ++i) {
    double y = 200 + 50 * i;
    Text(420, y, rows[i], 20, -1);
    Text(700, y, std::to_string(40 + 17 * i), 20, 1);
    Draw a;
    a.x = 740;
    a.y = y;
    a.sx = a.sy = 0.8;
    // Alternate arrows are turned by 180 degrees, so the rows point opposite ways.
    a.angle = i % 2 ? 180 : 0;
    Put("racharrow0.png", a);
    Text(740 + 14 + 5, y, std::to_string(i + 1), 14, -1);
  }
  Window(200, 300, 300, 200);
  Text(200, 230, "New key!", 18);
  PutAt("key0.png", 200, 290);
  Button("button-S-2.png", 200, 360, "Close", 15);
  Button("button-S-1.png", 600, 520, "Continue", 19);
  EndFrame();
}

// ---------------------------------------------------------------- button labels

// Texts of the locale file (data/locale.xml): key -> language -> text.
std::map<std::string, std::map<std::string, std::string>> ReadLocale(const std::string& path) {
  // Line-based: a tag line sets the current key, which applies to every following trans line until
  // the next tag. A translation whose closing tag is not on the same line is skipped. A file that
  // cannot be opened yields an empty map.
  std::map<std::string, std::map<std::string, std::string>> texts;
  std::ifstream in(path);
  std::string line, key;
  while (std::getline(in, line)) {
    auto tag = line.find("<tag name=\"");
    if (tag != std::string::npos) {
      // 11 is the length of the opening text searched for, so start points at the key's first
      // character.
      auto start = tag + 11;
      key = line.substr(start, line.find('"', start) - start);
    }
    auto trans = line.find("<trans lang=\"");
    if (trans != std::string::npos && !key.empty()) {
      // Likewise 13 is the length of the searched opening text, so start is at the language code.
      auto start = trans + 13;
      std::string lang = line.substr(start, line.find('"', start) - start);
      auto open = line.find('>', start) + 1;
      auto close = line.find("</trans>", open);
      if (close != std::string::npos) texts[key][lang] = line.substr(open, close - open);
    }
  }
  return texts;
}

// Every button label of the game, in every language, on its own button at the
// size the game draws it (text scale x 22 px font).
double LabelsSection(double y, const std::string& locale_path) {
  // Returns the y below the section, or the unchanged y when the locale has no texts.
  auto texts = ReadLocale(locale_path);
  if (texts.empty()) return y;
  struct Row {
    const char* button;
    double size;
    std::vector<const char*> keys;
  };
  const std::vector<Row> rows = {
      {"boton2-xl1.png", 0.8 * 22, {"Start", "NewPlayer", "ChangePlayer", "OnLineHighScores"}},
      {"boton2-m1.png", 0.8 * 22, {"Options", "Statistics", "Quit"}},
      {"button-S-1.png", 0.9 * 22, {"Continue", "Back", "Start"}},
      {"button-S-1.png",
       0.7 * 22,
       {"Accept", "Yes", "No", "DeleteProfile", "activate", "Change", "Credits", "Bronze", "Silver",
        "Gold", "Last3hs", "Day", "Week", "Month", "PreviousRanks", "Novice", "Amateur",
        "Professional"}},
      {"button-S-2.png", 0.7 * 22, {"Close", "Cancel"}},
  };
  Label(20, y, "Every button label in every language, on its button at the size the game draws it",
        14);
  y += 16;
  for (const Row& row : rows) {
    const Picture& b = Pic(row.button);
    double x = 20;
    for (const char* key : row.keys) {
      // A key missing from the locale simply produces no buttons for that key.
      for (const auto& [lang, text] : texts[key]) {
        // A button that would pass x = 1660, the page width less the margin, starts a new line.
        if (x + b.w > 1660) {
          x = 20;
          y += b.h + 8;
        }
        Button(row.button, x + b.w / 2.0, y + b.h / 2.0, text, row.size);
        x += b.w + 8;
      }
    }
    // Each row of the table starts a new line, so a button size never shares a line with another.
    y += b.h + 14;
  }
  return y;
}

}  // namespace

// Reads the manifest into groups and pictures, draws every section into g_out, then writes the
// header, defs and background before the collected drawing.
int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: brolm_contact_sheet MANIFEST GAME_DIR OUT.svg [LOCALE.xml]\n";
    return 2;
  }
  std::ifstream manifest(argv[1]);
  if (!manifest) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<Group> groups;
  std::string line;
  bool new_group = true;
  while (std::getline(manifest, line)) {
    // Trailing spaces, tabs and carriage returns are cut. On an all-blank line the search returns
    // npos, and npos + 1 wraps to 0, so the line becomes empty.
    std::string trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
    if (trimmed.empty()) {
      new_group = true;
      continue;
    }
    if (trimmed[0] == '#') {
      // The first two characters, normally "# ", are dropped. A lone "#" gives an empty title.
      std::string text = trimmed.substr(std::min<size_t>(2, trimmed.size()));
      if (new_group) {
        // A comment after a blank line names a new group. When the last group has no files yet, it
        // is renamed instead, so no empty groups pile up.
        if (groups.empty() || !groups.back().files.empty()) groups.push_back({"", {}});
        groups.back().title = text;
        new_group = false;
      } else if (!groups.empty() && groups.back().files.empty()) {
        groups.back().title += " " + text;
      }
      continue;
    }
    std::istringstream fields(trimmed);
    std::string png, svg, size;
    // The first field names the PNG to load from GAME_DIR, which any failure stops.
    fields >> png >> svg >> size;
    Picture p;
    if (!LoadPicture(argv[2], png, p)) {
      std::cerr << "cannot read picture " << png << " in " << argv[2] << "\n";
      return 1;
    }
    g_pics[png] = p;
    // A file after a blank line with no title comment opens an untitled "Pictures" group.
    if (groups.empty() || new_group) groups.push_back({"Pictures", {}});
    new_group = false;
    groups.back().files.push_back(png);
  }

  // The page width is fixed, and the mock-up placement (frames at x = 20 and 860) is laid out for
  // it.
  const double page_w = 1680;
  double y = 60;
  g_out << "<text x=\"20\" y=\"36\" font-family=\"DejaVu Serif\" font-size=\"26\" "
           "font-weight=\"bold\" fill=\"#3b2a1a\">Brolm: every picture at its real size</text>\n";
  for (const Group& gr : groups) {
    y += 16;
    Label(20, y, gr.title, 14);
    y += 14;
    double x = 20, row_h = 0;
    for (const std::string& f : gr.files) {
      const Picture& p = g_pics[f];
      // A cell is as wide as the picture or its caption, whichever is wider, plus 14 px of space.
      // The caption width is estimated at 5.9 px per character, and the 6 covers the " WxH" size
      // text. "banner1.png" gives 17*5.9 = 100.3, so an 80-wide picture gets a 114.3 px cell.
      double cell_w = std::max<double>(p.w, (f.size() + 6) * 5.9) + 14;
      // A cell that would pass the right margin starts a new line below the tallest cell so far.
      if (x + cell_w > page_w - 20) {
        x = 20;
        y += row_h + 8;
        row_h = 0;
      }
      // Cell: a faint frame shows the picture's bounds.
      g_out << "<rect x=\"" << x - 0.5 << "\" y=\"" << y - 0.5 << "\" width=\"" << p.w + 1
            << "\" height=\"" << p.h + 1
            << "\" fill=\"none\" stroke=\"#3b2a1a\" stroke-opacity=\"0.25\"/>\n";
      g_out << "<use href=\"#" << Id(f) << "\" x=\"" << x << "\" y=\"" << y << "\"/>\n";
      char dims[32];
      std::snprintf(dims, sizeof dims, " %dx%d", p.w, p.h);
      Label(x, y + p.h + 11, f + dims, 9.5);
      // Each line is as tall as its tallest picture plus 16 px for the caption under it.
      row_h = std::max(row_h, p.h + 16.0);
      x += cell_w;
    }
    y += row_h + 6;
  }

  // The pieces without their colours: they must differ by shape alone.
  y += 16;
  Label(20, y, "Pieces without colour, at their real size and doubled: told apart by shape alone",
        14);
  y += 10;
  // Draws seven numbered pieces and then the hidden piece, each as a grey copy made through
  // TintedId with r = -1.
  for (int i = 0; i < 8; ++i) {
    std::string f = i < 7 ? "forma" + std::to_string(i) + ".png" : "formaH.png";
    for (int twice = 0; twice < 2; ++twice) {
      // Real-size copies sit 44 px apart, 18 px lower. Doubled copies start at x = 420, 84 px
      // apart.
      double sc = twice ? 2 : 1, x = twice ? 420 + 84.0 * i : 20 + 44.0 * i;
      g_out << "<use href=\"#" << TintedId(f, -1, 0, 0) << "\" transform=\"translate(" << x << " "
            << y + (twice ? 0 : 18) << ") scale(" << sc << ")\"/>\n";
    }
  }
  y += 80;

  // Faces assembled from random parts, six personal colours, moods from sad to happy.
  y += 24;
  Label(20, y,
        "Faces assembled from random parts, tinted with the six personal colours "
        "(happiness 0 % to 100 %, then angry and surprised); real size, then doubled",
        14);
  y += 70;
  // In each row, colours shift by one per row so every colour meets every mood.
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 14; ++i) {
      const int* c = kColours[(i + row) % 6];
      // Happiness steps through i*100/11 in integers: i = 6 gives 54, and i = 11 gives 100. The
      // last two faces use 50 with the angry and surprised mouths.
      int p = i < 12 ? i * 100 / 11 : 50;
      Face f = MakeFace(70 + 110.0 * i, y, c[0], c[1], c[2], p);
      if (i == 12) f = WithMouth(f, "eno");
      if (i == 13) f = WithMouth(f, "sor");
      DrawFace(f);
    }
    y += 110;
  }
  Label(20, y - 40,
        "After a turn: eyelids and eyebrows moved to the happiness shown (0 % to 100 %)", 12);
  y += 20;
  for (int i = 0; i < 14; ++i) {
    const int* c = kColours[i % 6];
    // With after_turn the lids and brows follow happiness. Happiness runs to exactly 100 at i =
    // 13.
    Face f = MakeFace(70 + 110.0 * i, y, c[0], c[1], c[2], i * 100 / 13, true);
    DrawFace(f);
  }
  y += 110;
  y += 40;
  for (int i = 0; i < 8; ++i) {
    const int* c = kColours[i % 6];
    // Each face is built at (0, 0) so DrawFace can double it about its own centre.
    Face f = MakeFace(0, 0, c[0], c[1], c[2], i * 100 / 7);
    DrawFace(f, 2, 110 + 200.0 * i, y + 110);
  }
  y += 240;

  // The label section appears only when a locale file is given, and it shifts everything below it
  // down.
  if (argc == 5) y = LabelsSection(y, argv[4]) + 30;

  // Screen mock-ups, two per row.
  MenuScreen(20, y);
  GameplayScreen(860, y);
  y += 650;
  LevelSelectScreen(20, y);
  WindowScreen(860, y);
  y += 650;
  EndLevelScreen(20, y);
  y += 640;

  // The final y is now the page height. Only now can the header and defs, which must precede the
  // collected drawing, be written.
  std::ofstream out(argv[3]);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\""
      << page_w << "\" height=\"" << y << "\" viewBox=\"0 0 " << page_w << " " << y
      << "\">\n<defs>\n";
  // Each manifest picture is defined once, and every later use refers to it by id.
  for (const auto& [f, p] : g_pics) {
    out << "<image id=\"" << Id(f) << "\" width=\"" << p.w << "\" height=\"" << p.h
        << "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64," << p.data << "\"/>\n";
  }
  // Every tinted or grey copy requested during drawing is defined here, so each reference made
  // through TintedId resolves.
  for (const auto& [id, data] : g_tinted) {
    out << "<image id=\"" << id << "\" width=\"" << g_tinted_size[id].first << "\" height=\""
        << g_tinted_size[id].second
        << "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64," << data << "\"/>\n";
  }
  out << "</defs>\n";
  // The page: the game's own paper, scaled to the page width and repeated down.
  const Picture& paper = g_pics["fondopapel-4.png"];
  // The paper is scaled to the page width and repeated down at its scaled height until it covers
  // y. It is written before g_out, so it lies beneath everything.
  double scale = page_w / paper.w;
  for (double py = 0; py < y; py += paper.h * scale)
    out << "<use href=\"#" << Id("fondopapel-4.png") << "\" transform=\"translate(0 " << py
        << ") scale(" << scale << ")\"/>\n";
  out << g_out.str() << "</svg>\n";
  // The stream state is checked after all writes, so a file that failed to open or to write is
  // reported with status 1.
  if (!out) {
    std::cerr << "cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
