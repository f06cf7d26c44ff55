/*
 * Keeps an image as one flat byte vector of 8-bit RGBA, four bytes per pixel, with rows laid end
 * to end from the top, and provides clipped pixel access, cropping, resampling, mirroring,
 * alpha-blended drawing and PNG reading and writing through libpng. Resized, Mirrored and Blit
 * work through Get and Set, which quietly clip coordinates, while Crop and the PNG code move whole
 * rows through Row. Decoding sets libpng's transforms so every file arrives as four bytes per
 * pixel, which lets libpng write straight into the pixmap's rows, and encoding writes those same
 * rows out as RGBA.
 */
#include "platform/pixmap.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "platform/files.h"

namespace platform {

// Negative sizes are raised to 0, giving an empty pixmap with no bytes; the byte count is computed
// in size_t so it does not overflow int.
Pixmap::Pixmap(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  data_.resize(static_cast<size_t>(width_) * height_ * 4);
  // Every pixel gets the same four bytes; with the default fill all bytes are 0, transparent
  // black.
  for (size_t i = 0; i < data_.size(); i += 4) {
    data_[i] = fill.r;
    data_[i + 1] = fill.g;
    data_[i + 2] = fill.b;
    data_[i + 3] = fill.a;
  }
}

Rgba Pixmap::Get(int x, int y) const {
  // Out-of-range reads give a default Rgba, all channels 0, so Blit treats the area past the edges
  // as transparent.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Pixmap::Set(int x, int y, Rgba c) {
  // Writes outside the pixmap are dropped, which is how Blit clips a source that reaches past the
  // edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = Row(y) + x * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Pixmap Pixmap::Crop(int x, int y, int w, int h) const {
  // Both corners are clamped into the pixmap, so a rectangle partly outside is cut down: on a
  // 10×10 pixmap, x=8 and w=5 give x0=8 and x1=10, width 2. A rectangle wholly outside, or a
  // negative w or h, ends up empty because the constructor raises a negative size to 0.
  const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  const int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(y + h, 0, height_);
  Pixmap out(x1 - x0, y1 - y0);
  for (int row = 0; row < out.height_; ++row) {
    // Each output row is one contiguous copy of out.width_*4 bytes, starting at column x0 of the
    // source row.
    std::copy_n(Row(y0 + row) + x0 * 4, out.width_ * 4, out.Row(row));
  }
  return out;
}

Pixmap Pixmap::Resized(int w, int h) const {
  Pixmap out(w, h);
  // A zero or negative target gives an empty result; an empty source gives a w×h pixmap of
  // transparent black.
  if (out.Empty() || Empty()) return out;
  // sx and sy are source pixels per output pixel: shrinking 100 to 25 gives 4.0, and enlarging
  // gives less than 1.
  const float sx = static_cast<float>(width_) / w;
  const float sy = static_cast<float>(height_) / h;
  // Several bilinear samples per pixel when shrinking, so detail averages out.
  const int nx = std::max(1, static_cast<int>(std::ceil(sx)));
  // Worked numbers: sx 4.0 gives 4 samples across, sx 2.5 gives 3, and any enlargement gives 1.
  const int ny = std::max(1, static_cast<int>(std::ceil(sy)));
  // Clamping repeats the edge pixels, so samples just past the border do not pull in the
  // transparent black that Get returns outside.
  auto texel = [&](int x, int y) {
    return Get(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
  };
  for (int oy = 0; oy < h; ++oy) {
    for (int ox = 0; ox < w; ++ox) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          // Sample i sits at the centre of its sub-cell of output pixel ox, mapped into source
          // space, and the −0.5 shifts it to pixel-centre coordinates. With sx 4 and nx 4, ox 0
          // samples u = 0, 1, 2, 3.
          const float u = (ox + (i + 0.5f) / nx) * sx - 0.5f;
          const float v = (oy + (j + 0.5f) / ny) * sy - 0.5f;
          // floor rather than truncation, so a u slightly below 0 at the left edge gives x0 = −1
          // and keeps fx between 0 and 1.
          const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
          const float fx = u - x0, fy = v - y0;
          const Rgba c[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                             texel(x0 + 1, y0 + 1)};
          // The bilinear weights of the four neighbours always sum to 1.
          const float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
          // Premultiplied, so transparent texels do not bleed their colour.
          for (int k = 0; k < 4; ++k) {
            // Each colour is weighted by its alpha times its bilinear weight, and acc[3] sums the
            // same factors, so it can later undo the weighting.
            const float a = c[k].a / 255.0f * wgt[k];
            acc[0] += c[k].r * a;
            acc[1] += c[k].g * a;
            acc[2] += c[k].b * a;
            acc[3] += a;
          }
        }
      }
      const float n = static_cast<float>(nx * ny);
      // The summed alpha divided by the number of samples is the mean coverage, between 0 and 1.
      const float alpha = acc[3] / n;
      Rgba o{};
      // When every sample was fully transparent, the pixel stays transparent black, which also
      // avoids dividing by acc[3] = 0.
      if (alpha > 0) {
        // Dividing by acc[3] removes the premultiplication, and +0.5 rounds before the cast
        // truncates.
        o.r = static_cast<std::uint8_t>(std::clamp(acc[0] / acc[3] + 0.5f, 0.0f, 255.0f));
        o.g = static_cast<std::uint8_t>(std::clamp(acc[1] / acc[3] + 0.5f, 0.0f, 255.0f));
        o.b = static_cast<std::uint8_t>(std::clamp(acc[2] / acc[3] + 0.5f, 0.0f, 255.0f));
        o.a = static_cast<std::uint8_t>(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
      }
      out.Set(ox, oy, o);
    }
  }
  return out;
}

Pixmap Pixmap::Mirrored() const {
  Pixmap out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // Column x lands at width_−1−x: on a width of 5, column 0 goes to 4 and column 2 stays at 2.
    for (int x = 0; x < width_; ++x) out.Set(width_ - 1 - x, y, Get(x, y));
  }
  return out;
}

void Pixmap::Blit(const Pixmap& src, int x, int y) {
  for (int sy = 0; sy < src.height_; ++sy) {
    for (int sx = 0; sx < src.width_; ++sx) {
      const Rgba s = src.Get(sx, sy);
      // Fully transparent source pixels leave the destination unchanged.
      if (s.a == 0) continue;
      const Rgba d = Get(x + sx, y + sy);
      // Source-over with straight alpha: the destination's alpha is reduced by what the source
      // covers. Example: sa 128 over da 255 gives da = 255*127/255 = 127 and oa = 255, and the
      // colours are averaged with weights 128 and 127.
      const int sa = s.a, da = d.a * (255 - sa) / 255, oa = sa + da;
      if (oa == 0) continue;
      Set(x + sx, y + sy,
          {static_cast<std::uint8_t>((s.r * sa + d.r * da) / oa),
           static_cast<std::uint8_t>((s.g * sa + d.g * da) / oa),
           static_cast<std::uint8_t>((s.b * sa + d.b * da) / oa), static_cast<std::uint8_t>(oa)});
    }
  }
}

std::optional<Pixmap> Pixmap::LoadPng(const std::string& path, bool mask_black) {
  // Any failure reported by ReadFile ends in nullopt before any decoding starts.
  const auto bytes = ReadFile(path, 64u << 20);
  if (!bytes) return std::nullopt;
  return DecodePng(*bytes, mask_black);
}

namespace {

// The largest picture read: a damaged or hostile file cannot ask for more
// memory than a picture of the game could need.
constexpr png_uint_32 kMaxPngSide = 16384;
// The pixel count is checked separately from the sides: 16384×16384 passes the side limit but
// exceeds 64u << 20 = 67,108,864 pixels.
constexpr std::uint64_t kMaxPngPixels = 64u << 20;

// This cursor over the encoded bytes is handed to libpng as its read pointer.
struct PngReadSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void PngRead(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
  // The length is compared with the bytes left rather than added to at, so the check cannot
  // overflow. A short file raises png_error, which longjmps back to DecodePng's setjmp.
  if (length > source->bytes.size() - source->at) png_error(png, "the file ends early");
  std::copy_n(source->bytes.data() + source->at, length, data);
  source->at += length;
}

// libpng reports through longjmp; its messages are of no use to the player.
void PngQuiet(png_structp, png_const_charp) {}

}  // namespace

// Read with libpng straight into the pixmap's rows, as 8-bit RGBA: palettes
// and grey expanded, 16-bit channels cut to their high byte, a tRNS colour
// or palette alpha turned into the alpha channel, interlaced files
// de-interlaced. No gamma correction: the pixels are used as stored.
std::optional<Pixmap> Pixmap::DecodePng(std::span<const std::uint8_t> bytes, bool mask_black) {
  // Input shorter than the 8-byte PNG signature, or input not starting with it, is rejected before
  // libpng is set up.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuiet, PngQuiet);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  // Everything libpng's longjmp may skip over lives outside this frame's
  // locals that change after setjmp.
  PngReadSource source{bytes, 0};
  Pixmap out;
  std::vector<png_bytep> rows;
  // setjmp returns nonzero when libpng later reports an error; both structures are then freed and
  // the result is nullopt. An info struct that could not be made takes the same path.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &source, PngRead);
  // A width or height above kMaxPngSide makes png_read_info fail.
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // Multiplied in 64 bits so that w*h cannot wrap.
  if (static_cast<std::uint64_t>(w) * h > kMaxPngPixels) png_error(png, "too large");
  const int color = png_get_color_type(png, info);
  // The file counts as having alpha through either an alpha channel or a tRNS chunk. Only files
  // with neither get the opaque filler and can be masked.
  const bool has_alpha =
      (color & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  if ((color & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!has_alpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // After the transforms, each row must be exactly four bytes per pixel, because libpng writes
  // straight into the pixmap's rows; any other layout is treated as an error.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "format");
  out = Pixmap(static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  // The row pointers point into out's own buffer, and out is not resized again, so they stay valid
  // through png_read_image.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.Row(static_cast<int>(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Masking applies only to files without alpha: pixels that are exactly 0,0,0 get alpha 0, and
  // their colour is kept.
  if (!has_alpha && mask_black) {
    auto& d = out.Data();
    for (size_t i = 0; i < d.size(); i += 4) {
      if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 0) d[i + 3] = 0;
    }
  }
  return out;
}

namespace {
// Appends each chunk libpng produces to the vector given as its io pointer; flushing has nothing
// to do.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}
}  // namespace

std::optional<std::vector<std::uint8_t>> Pixmap::EncodePng(int level) const {
  // An empty pixmap gives nullopt, since a PNG header cannot have a zero width or height.
  if (Empty()) return std::nullopt;
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  // On any libpng error, the partial output is dropped and nullopt is returned.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  // Levels outside 0–9 are clamped.
  png_set_compression_level(png, std::clamp(level, 0, 9));
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows go out as stored, matching the 8-bit RGBA, non-interlaced header above. The const_cast is
  // needed because png_write_row takes a non-const pointer.
  for (int y = 0; y < height_; ++y) png_write_row(png, const_cast<png_bytep>(Row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool Pixmap::SavePng(const std::string& path, int level) const {
  const auto bytes = EncodePng(level);
  // Short-circuit: nothing is written when encoding failed.
  return bytes && WriteFilePlain(path, *bytes);
}

}  // namespace platform
