#include "game/mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/debug_log.h"
#include "core/projection.h"
#include "core/random.h"
#include "game/persona.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

std::shared_ptr<T_AchievementBackground> global_background;

constexpr float kPi = 3.14159265358979f;
// No mosaic is ever larger than this on a side; the empty one is 800 × 600.
constexpr std::uint32_t kMaxMosaicSide = 4096;
constexpr std::size_t kMaxMosaicBytes = 32u << 20;
constexpr int kPngLevel = 2;

// A trace line on standard output and in the debug log.
void Trace(const std::string& text) {
  std::printf("%s\n", text.c_str());
  T_DebugLog::NewPrint(text);
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// The size a PNG file declares in its header and the layout of its chunks,
// checked before anything is decoded: false when the bytes are no PNG, the
// size is out of bounds, or a chunk reaches past the end of the file before
// the closing IEND chunk. (The decoder does not stop at the end of the bytes:
// a chunk that claims hundreds of megabytes would keep it reading nothing
// for minutes.)
bool PlausibleMosaicHeader(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  if (!std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return false;
  const std::uint32_t w = BigEndian32(bytes.data() + 16);
  const std::uint32_t h = BigEndian32(bytes.data() + 20);
  if (w == 0 || h == 0 || w > kMaxMosaicSide || h > kMaxMosaicSide) return false;
  // Each chunk: 4 bytes of length, 4 of type, the data, 4 of checksum.
  for (std::size_t pos = 8; bytes.size() - pos >= 12;) {
    const std::size_t length = BigEndian32(bytes.data() + pos);
    if (length > bytes.size() - pos - 12) return false;
    if (std::equal(bytes.begin() + pos + 4, bytes.begin() + pos + 8, "IEND")) return true;
    pos += 12 + length;
  }
  return false;  // no IEND
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Premultiplied colour of the frame at (u, v) in frame pixels, bilinear or
// nearest; the frame's edge pixels extend outwards like the renderer's.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul Texel(const platform::Pixmap& src, int x, int y) {
  const std::uint8_t* p = src.Row(y) + static_cast<std::size_t>(x) * 4;
  const float a = p[3] / 255.0f;
  return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

Premul Sample(const platform::Pixmap& src, int fx, int fy, int w, int h, float u, float v,
              bool filtered) {
  if (!filtered) {
    const int ix = std::clamp(static_cast<int>(u), 0, w - 1);
    const int iy = std::clamp(static_cast<int>(v), 0, h - 1);
    return Texel(src, fx + ix, fy + iy);
  }
  const float su = u - 0.5f, sv = v - 0.5f;
  const float bu = std::floor(su), bv = std::floor(sv);
  const float tu = su - bu, tv = sv - bv;
  const int x0 = std::clamp(static_cast<int>(bu), 0, w - 1);
  const int x1 = std::clamp(static_cast<int>(bu) + 1, 0, w - 1);
  const int y0 = std::clamp(static_cast<int>(bv), 0, h - 1);
  const int y1 = std::clamp(static_cast<int>(bv) + 1, 0, h - 1);
  const Premul p00 = Texel(src, fx + x0, fy + y0), p10 = Texel(src, fx + x1, fy + y0);
  const Premul p01 = Texel(src, fx + x0, fy + y1), p11 = Texel(src, fx + x1, fy + y1);
  const auto mix = [&](float a, float b, float c, float d) {
    return (a * (1 - tu) + b * tu) * (1 - tv) + (c * (1 - tu) + d * tu) * tv;
  };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
          mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
}

// One part as DrawMe would put it on the screen.
void PaintPart(platform::Pixmap& canvas, const T_CaraParte& part) {
  if (part.Active == 0 || part.HasAppearance == 0 || !part.My_Imagen) return;
  const float sx = part.MirroredImageWidth == 1 ? -part.Escala : part.Escala;
  PaintImage(canvas, *part.My_Imagen, part.My_Frame, part.X, part.y, sx, part.Escala, part.Angulo,
             part.C_red, part.C_Green, part.C_Blue, part.AlphaTransp, part.Blendmode);
}

// The mosaic keeps the size of the empty mosaic: a picture of another size
// (an older artwork) is laid over a fresh empty mosaic. The empty one's size
// is read from its header; it is decoded only when the sizes differ, so the
// end of a level does not hold a second whole mosaic in memory for nothing.
platform::Pixmap FitToEmptyMosaic(platform::Pixmap picture) {
  const std::string empty_path = platform::GameFolder() + "achiBackDef0.png";
  const auto header = platform::ReadFile(empty_path, kMaxMosaicBytes);
  if (header && PlausibleMosaicHeader(*header) &&
      static_cast<int>(BigEndian32(header->data() + 16)) == picture.Width() &&
      static_cast<int>(BigEndian32(header->data() + 20)) == picture.Height()) {
    return picture;
  }
  auto empty = header ? DecodeMosaicPicture(*header) : std::nullopt;
  if (!empty || (empty->Width() == picture.Width() && empty->Height() == picture.Height())) {
    return picture;
  }
  Trace("Face mosaic: the picture is " + std::to_string(picture.Width()) + "x" +
        std::to_string(picture.Height()) + ", the empty mosaic " + std::to_string(empty->Width()) +
        "x" + std::to_string(empty->Height()) + "; it is laid over a fresh one");
  empty->Blit(picture, 0, 0);
  return std::move(*empty);
}

}  // namespace

// ---- painting ----------------------------------------------------------------

void PaintImage(platform::Pixmap& dst, const platform::Image& image, int frame, float x, float y,
                float sx, float sy, float degrees, int r, int g, int b, float alpha, int blend) {
  int fx = 0, fy = 0;
  if (!image.FrameSource(frame, fx, fy)) return;
  const int w = image.Width(), h = image.Height();
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (w <= 0 || h <= 0 || sx == 0 || sy == 0 || dst.Empty() || alpha <= 0) return;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(sx) || !std::isfinite(sy) ||
      !std::isfinite(degrees)) {
    return;
  }
  const platform::Pixmap& src = image.Pixels();
  if (fx + w > src.Width() || fy + h > src.Height()) return;
  const bool filtered = (image.Flags() & platform::kImageFiltered) != 0;
  const float hx = image.HandleX(), hy = image.HandleY();
  const float rad = degrees * kPi / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);

  // The picture's corners on the canvas bound the pixels to visit.
  float minx = 1e30f, maxx = -1e30f, miny = 1e30f, maxy = -1e30f;
  for (const float u : {0.0f, static_cast<float>(w)}) {
    for (const float v : {0.0f, static_cast<float>(h)}) {
      const float lx = (u - hx) * sx, ly = (v - hy) * sy;
      const float px = x + lx * c - ly * s, py = y + lx * s + ly * c;
      minx = std::min(minx, px), maxx = std::max(maxx, px);
      miny = std::min(miny, py), maxy = std::max(maxy, py);
    }
  }
  const int x0 = static_cast<int>(std::max(0.0f, std::floor(minx)));
  const int y0 = static_cast<int>(std::max(0.0f, std::floor(miny)));
  const int x1 = static_cast<int>(std::min(static_cast<float>(dst.Width()), std::ceil(maxx)));
  const int y1 = static_cast<int>(std::min(static_cast<float>(dst.Height()), std::ceil(maxy)));
  const float tr = std::clamp(r, 0, 255) / 255.0f;
  const float tg = std::clamp(g, 0, 255) / 255.0f;
  const float tb = std::clamp(b, 0, 255) / 255.0f;

  for (int py = y0; py < y1; ++py) {
    std::uint8_t* row = dst.Row(py);
    for (int px = x0; px < x1; ++px) {
      // Four samples a pixel keep a face shrunk to 0.6 smooth.
      Premul acc;
      for (int k = 0; k < 4; ++k) {
        const float dx = static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(k & 1) - x;
        const float dy = static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(k >> 1) - y;
        const float u = hx + (dx * c + dy * s) / sx;
        const float v = hy + (-dx * s + dy * c) / sy;
        if (!(u >= 0 && u < static_cast<float>(w) && v >= 0 && v < static_cast<float>(h))) continue;
        const Premul t = Sample(src, fx, fy, w, h, u, v, filtered);
        acc.r += t.r, acc.g += t.g, acc.b += t.b, acc.a += t.a;
      }
      const float sa = acc.a / 4 * alpha;
      if (sa <= 0) continue;
      const float sr = acc.r / 4 * tr * alpha;
      const float sg = acc.g / 4 * tg * alpha;
      const float sb = acc.b / 4 * tb * alpha;
      std::uint8_t* d = row + static_cast<std::size_t>(px) * 4;
      if (blend == platform::kBlendLight) {
        d[0] = ToByte(sr * 255 + d[0]);
        d[1] = ToByte(sg * 255 + d[1]);
        d[2] = ToByte(sb * 255 + d[2]);
      } else if (blend == platform::kBlendSolid) {
        d[0] = ToByte(sr / sa * 255);
        d[1] = ToByte(sg / sa * 255);
        d[2] = ToByte(sb / sa * 255);
        d[3] = ToByte(sa * 255);
      } else {
        d[0] = ToByte(sr * 255 + d[0] * (1 - sa));
        d[1] = ToByte(sg * 255 + d[1] * (1 - sa));
        d[2] = ToByte(sb * 255 + d[2] * (1 - sa));
        d[3] = ToByte(sa * 255 + d[3] * (1 - sa));
      }
    }
  }
}

// ---- the mosaic picture ------------------------------------------------------

std::optional<platform::Pixmap> LoadMosaicPicture(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const auto bytes = platform::ReadFile(path, kMaxMosaicBytes);
  if (!bytes) return std::nullopt;
  return DecodeMosaicPicture(*bytes);
}

std::optional<platform::Pixmap> DecodeMosaicPicture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxMosaicBytes || !PlausibleMosaicHeader(bytes)) return std::nullopt;
  return platform::Pixmap::DecodePng(bytes, false);
}

std::shared_ptr<T_AchievementBackground> T_AchievementBackground::Createme() {
  // The face list is the level's own: a new holder made while a level runs
  // (its end reached without a holder) keeps that level's faces. A level
  // start empties the list itself.
  global_background = std::make_shared<T_AchievementBackground>();
  return global_background;
}

std::shared_ptr<T_AchievementBackground> T_AchievementBackground::Me() {
  return global_background;
}

void ForgetAchievementBackground() {
  global_background.reset();
}

std::vector<CaraPtr>& T_AchievementBackground::ListaCaras() {
  return ListaCarasNivel;
}

bool T_AchievementBackground::Update_AchievementBackground() {
  if (!CurrentProfile) return false;
  T_profile& p = *CurrentProfile;
  const std::string path = p.Str_AchBack;
  auto picture = LoadMosaicPicture(path);
  if (!picture) {
    Trace("Face mosaic: the picture \"" + path +
          "\" cannot be read; this level's faces are not pasted");
    return false;
  }
  platform::Pixmap canvas = FitToEmptyMosaic(std::move(*picture));

  const float W = static_cast<float>(kLogicalWidth);
  const float H = static_cast<float>(kLogicalHeight);
  // A cursor off the screen (an edited profile file) starts again at the top left.
  float last_x = p.flt_LastFace_X, last_y = p.flt_lastFace_y;
  if (!(last_x >= 0 && last_x <= W)) last_x = 0;
  if (!(last_y >= 0 && last_y <= H)) last_y = 0;

  const float s = kEscalaCara;
  int n = 0;
  for (const CaraPtr& cara : ListaCaras()) {
    ++n;
    if (!cara || !cara->Assembled() || !cara->Parte_cabeza || !cara->Parte_cabeza->My_Imagen) {
      Trace("Face mosaic: face " + std::to_string(n) + " has no head; skipped");
      continue;
    }
    const float fw = static_cast<float>(cara->Parte_cabeza->ImageW()) * s;
    const float fh = static_cast<float>(cara->Parte_cabeza->ImageH()) * s;
    const float cx = last_x + fw / 2;
    float cy = last_y + fh / 2;
    cara->ClearAllPartsAnims();
    cy += static_cast<float>(
        Rand(static_cast<int>(std::trunc(fh / 5)), static_cast<int>(std::trunc(fh / 3))));

    // Every part's handle to the face centre, the face to its mosaic place,
    // the eyebrows back on their own centres and angles, then painted.
    const float home_x = cara->X, home_y = cara->y;
    cara->CenterAllPartsHandles();
    cara->X = cx;
    cara->y = cy;
    cara->PlaceAllParts();
    cara->MiddHandleCejas();
    cara->RestoreCejasHandles();
    cara->RestoreCejasOldAngle();
    cara->DrawAllParts(s, [&canvas](T_CaraParte& part) { PaintPart(canvas, part); });

    // Back where the face stands in the level, which stays on screen under
    // the end-of-level screen.
    cara->X = home_x;
    cara->y = home_y;
    cara->PlaceAllParts();
    cara->RestoreCejasHandles();
    cara->MiddHandleCejas();
    cara->RestoreCejasOldAngle();
    // The other parts back on their own places with their own handles, as
    // the level moves and swaps them (a mouth that changes its mood later
    // must not jump to the face centre).
    for (T_CaraParte* part : cara->Parts()) {
      if (!part) continue;
      if (part != cara->Parte_Ceja.get() && part != cara->Parte_Ceja_izk.get()) {
        part->X -= part->oldHandle_X;
        part->y -= part->oldHandle_Y;
        if (part->My_Imagen) {
          part->My_Imagen->SetHandle(part->My_Imagen->HandleX() - part->oldHandle_X,
                                     part->My_Imagen->HandleY() - part->oldHandle_Y);
        }
      }
      part->StoreOldProperties();
    }
    Trace("Face mosaic: face " + std::to_string(n) + " pasted at (" +
          std::to_string(static_cast<int>(cx)) + ", " + std::to_string(static_cast<int>(cy)) + ")");

    // The next place: right of this face, or a new row at the left edge once
    // a face has crossed the right edge; below the bottom, the top again
    // (newer faces paint over the oldest).
    if (cx + fw / 2 > W) {
      last_x = 0;
      last_y = cy + fh / 2.8f;
    } else {
      last_x += fw;
    }
    if (cy + fh / 2.5f > H) last_y = 0;
  }

  const auto png = canvas.EncodePng(kPngLevel);
  std::string error = "the picture could not be encoded";
  if (!png || !platform::WriteFileSafely(path, *png, &error)) {
    Trace("Face mosaic: \"" + path + "\" not saved: " + error);
    return false;
  }
  p.flt_LastFace_X = last_x;
  p.flt_lastFace_y = last_y;
  return true;
}
