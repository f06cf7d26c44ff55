// Developer scenes of the presentation layer:
//   "effects":    the paper background, match lights flashing along a row of
//                 invention slots, and envy-icon discs flashing white;
//   "animations": straight moves with each easing, a traced Bézier move with
//                 scale and rotation keyframes, and a blink sequence.
// Pictures come from the game folder; one that is not there yet is drawn
// here instead, so the scenes run before every picture exists.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "core/timer.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "render/animation.h"
#include "render/effects.h"

namespace {

using platform::Image;
using platform::Pixmap;
using platform::Rgba;

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v));
}

// Smooth value noise in [0, 1], for the paper's fibres.
float Hash(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float Noise(float x, float y) {
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1),
              d = Hash(ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Pixmap PaperPixmap() {
  Pixmap p(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const float dx = (x - 399.5f) / 400.0f, dy = (y - 299.5f) / 300.0f;
      const float edge = std::pow(std::fmin(1.0f, (dx * dx + dy * dy) / 2.0f), 1.5f);
      // Long horizontal fibres over a finer grain.
      const float fibre = Noise(x / 40.0f, y / 3.0f) * 0.6f + Noise(x / 6.0f, y / 6.0f) * 0.4f;
      const float k = 0.55f * edge + 0.12f * (fibre - 0.5f);
      p.Set(x, y, {Byte(243 - 40 * k), Byte(230 - 55 * k), Byte(196 - 80 * k), 255});
    }
  }
  return p;
}

// A warm four-pointed glow, bright in the middle; meant for additive light.
Pixmap MatchlightPixmap() {
  constexpr int kSize = 64;
  Pixmap p(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
      const float dy = (y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r >= 1) continue;
      const float a = std::atan2(dy, dx);
      const float core = std::exp(-r * r * 22.0f);
      const float halo = std::exp(-r * r * 5.0f) * (1 - r) * 0.45f;
      // Four long thin rays and four short ones between them.
      const float fade = (1 - r) * (1 - r);
      const float rays = std::pow(std::fabs(std::cos(2 * a)), 60.0f) * fade +
                         std::pow(std::fabs(std::sin(2 * a)), 60.0f) * fade * fade * 0.6f;
      const float v = std::fmin(1.0f, core + halo + rays);
      p.Set(x, y, {255, Byte(236 - 30 * r), Byte(170 - 70 * r), Byte(255 * v)});
    }
  }
  return p;
}

// A white disc with a sepia rim; the game tints it with the icon's colour.
Pixmap DiscPixmap() {
  constexpr int kSize = 30;
  Pixmap p(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
      const float cover = std::fmin(1.0f, std::fmax(0.0f, 14.0f - r));
      if (cover <= 0) continue;
      const bool rim = r > 11.5f;
      p.Set(x, y, rim ? Rgba{59, 42, 26, Byte(255 * cover)} : Rgba{255, 255, 255, 255});
    }
  }
  return p;
}

// An invention slot: a dark rounded frame the lights flash over.
Pixmap SlotPixmap() {
  constexpr int kSize = 44;
  Pixmap p(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float cx = std::fmax(0.0f, std::fabs(x + 0.5f - 22.0f) - 14.0f);
      const float cy = std::fmax(0.0f, std::fabs(y + 0.5f - 22.0f) - 14.0f);
      const float d = std::hypot(cx, cy);  // distance outside the inner square
      if (d > 7.5f) continue;
      const bool frame = d > 4.5f || std::fmax(std::fabs(x - 21.5f), std::fabs(y - 21.5f)) > 18.5f;
      p.Set(x, y, frame ? Rgba{59, 42, 26, 255} : Rgba{120, 86, 52, 255});
    }
  }
  return p;
}

// A white arrow pointing right with a dark outline (turns and tints show).
Pixmap ArrowPixmap() {
  Pixmap p(40, 30);
  auto inside = [](float x, float y) {
    const bool shaft = x >= 2 && x < 24 && y >= 10 && y < 20;
    const bool head = x >= 22 && x < 39 && std::fabs(y - 15) < (39 - x) * 0.85f;
    return shaft || head;
  };
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (!inside(x + 0.5f, y + 0.5f)) continue;
      const bool edge = !inside(x - 1.0f, y + 0.5f) || !inside(x + 2.0f, y + 0.5f) ||
                        !inside(x + 0.5f, y - 1.0f) || !inside(x + 0.5f, y + 2.0f);
      p.Set(x, y, edge ? Rgba{59, 42, 26, 255} : Rgba{255, 255, 255, 255});
    }
  }
  return p;
}

// Uses the game folder's picture when it is there, else draws one.
void ProvidePicture(const std::string& name, Pixmap (*draw)()) {
  if (platform::FileExists(platform::GameFolder() + name)) return;
  SetEffectPicture(name, Image::FromPixmap(draw()));
}

// A scene is a first state: it starts from empty lists.
void StartEmpty() {
  ObjectList.Clear();
  TimerList.Clear();
}

GameStatePtr CreateEffectsScene() {
  StartEmpty();
  ClearEffectPictures();
  ProvidePicture("fondopapel-4.png", PaperPixmap);
  ProvidePicture("matchlight1.png", MatchlightPixmap);
  ProvidePicture("haterankicon1-wh.png", DiscPixmap);

  // Stands in for the mouse pointer at the end of ObjectList, so every object
  // created afterwards lands below it, as in the game.
  ObjectList.AddLast(std::make_shared<T_Objeto>());
  T_Fondo_Grafico::createme();

  // A row of invention slots where the lights flash one after the other, as
  // when a build matches a person's needs.
  auto slot_image = Image::FromPixmap(SlotPixmap());
  std::vector<float> slot_x;
  for (int i = 0; i < 6; ++i) {
    slot_x.push_back(180.0f + 70.0f * static_cast<float>(i));
    T_Objeto::CreateMe(slot_x.back(), 420, slot_image->Share());
  }

  // Three envy-icon discs in the persons' colours, flashing in turn.
  const Rgba tints[] = {{181, 96, 44, 255}, {95, 127, 58, 255}, {79, 127, 168, 255}};
  std::vector<std::shared_ptr<T_Image_Whitecirclesmall1>> discs;
  for (int i = 0; i < 3; ++i) {
    T_Objeto icon;
    icon.X = 280.0f + 120.0f * static_cast<float>(i);
    icon.y = 200.0f;
    icon.SetupColors(tints[i].r, tints[i].g, tints[i].b);
    discs.push_back(T_Image_Whitecirclesmall1::createme(icon));
  }

  auto step = std::make_shared<int>(0);
  return std::make_shared<T_GameState_Scene>([step, slot_x, discs] {
    const int n = (*step)++;
    // A light every 250 ms, moving along the row (700 ms each at normal speed).
    if (n % 50 == 0) {
      const size_t slot = static_cast<size_t>(n / 50) % slot_x.size();
      T_Fx_Matchlight1::CreateMe(slot_x[slot], 420.0f, 700, 1);
    }
    // Each disc flashes for 2400 ms every 3 s, the three 600 ms apart.
    for (size_t i = 0; i < discs.size(); ++i) {
      if ((n - 120 * static_cast<int>(i)) % 600 == 0 && n >= 120 * static_cast<int>(i)) {
        discs[i]->Flash(2400);
      }
    }
  });
}

std::shared_ptr<T_ObjetoAnimado> Animated(float x, float y, const platform::ImagePtr& image) {
  auto o = std::make_shared<T_ObjetoAnimado>();
  o->SpriteChange(image);
  o->SetOnCreationProps(x, y, o);
  return o;
}

GameStatePtr CreateAnimationsScene() {
  StartEmpty();
  platform::gfx::SetClsColor(40, 34, 28);
  auto arrow = Image::FromPixmap(ArrowPixmap());

  // One arrow per easing, there and back in 1.6 s each way.
  struct Row {
    std::shared_ptr<T_ObjetoAnimado> o;
    std::string bias;
  };
  std::vector<Row> rows;
  const char* biases[] = {"", "biasin", "biasout", "biasboth"};
  const Rgba tints[] = {
      {255, 255, 255, 255}, {200, 150, 46, 255}, {181, 96, 44, 255}, {79, 127, 168, 255}};
  for (int i = 0; i < 4; ++i) {
    rows.push_back(
        {Animated(100, 80.0f + 60.0f * static_cast<float>(i), arrow->Share()), biases[i]});
    rows.back().o->SetupColors(tints[i].r, tints[i].g, tints[i].b);
  }

  // A Bézier loop with its construction traced, swelling and turning.
  auto flyer = Animated(150, 450, arrow->Share());
  flyer->SetupColors(95, 127, 58);
  // A blinker: fades out and in six times over three seconds.
  auto blinker = Animated(650, 450, arrow->Share());
  blinker->NewEscala(2.0f);

  return std::make_shared<T_GameState_Scene>([rows, flyer, blinker] {
    for (const auto& r : rows) {
      auto& m = *r.o->animaciones;
      if (m.IsEmpty == 0) continue;
      const int y = static_cast<int>(r.o->y);
      m.NewAnimation("AtoB", 100, y, 700, y, 1600, r.bias);
      m.NewAnimation("AtoB", 0, 0, 100, y, 1600, r.bias, 0, 0, 0, 0, 0, 0, 1);
    }
    if (flyer->animaciones->IsEmpty == 1) {
      auto a = flyer->animaciones->NewAnimation("AtoBezier", 150, 450, 500, 450, 2000, "biasboth",
                                                200, 300, 450, 580, 1);
      a->SetScaletrails(1.8f, 50.0f, "biasout");
      a->SetScaletrails(1.0f, 100.0f, "biasin");
      a->SetRotationTrails(flyer->Angulo + 360.0f, 100.0f, "");
      flyer->animaciones->NewAnimation("AtoBezier", 0, 0, 150, 450, 2000, "biasboth", 450, 580, 200,
                                       300, 1, 0, 1);
    }
    if (blinker->animaciones->IsEmpty == 1) {
      blinker->animaciones->NewAnimation("Quiet", 650, 450, 650, 450, 3000, "");
      blinker->animaciones->LastAnimation("")->SetBlinkSequence(6, "biasboth");
    }
  });
}

}  // namespace

void RegisterRenderScenes() {
  RegisterScene("effects", "paper background, match lights and envy-icon discs flashing white",
                CreateEffectsScene);
  RegisterScene("animations", "easings, a traced Bezier move with keyframes, a blink sequence",
                CreateAnimationsScene);
}
