// The frame's own developer scene: sprites drawn with tint, rotation,
// mirroring, alpha and additive light, to check the drawing layer by eye.
#include <cmath>

#include "app/scenes.h"
#include "platform/graphics.h"
#include "render/object.h"

namespace {

using platform::Pixmap;
using platform::Rgba;

// A white arrow pointing right with a dark outline: shows rotation and
// mirroring at a glance, and takes any tint.
Pixmap ArrowPixmap() {
  Pixmap p(64, 48);
  auto inside = [](float x, float y) {
    const bool shaft = x >= 4 && x < 40 && y >= 16 && y < 32;
    const bool head = x >= 36 && x < 62 && std::fabs(y - 24) < (62 - x) * 0.9f;
    return shaft || head;
  };
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!inside(x + 0.5f, y + 0.5f)) continue;
      const bool edge = !inside(x - 1.5f, y + 0.5f) || !inside(x + 2.5f, y + 0.5f) ||
                        !inside(x + 0.5f, y - 1.5f) || !inside(x + 0.5f, y + 2.5f);
      p.Set(x, y, edge ? Rgba{59, 42, 26, 255} : Rgba{255, 255, 255, 255});
    }
  }
  return p;
}

// A soft round glow for additive light.
Pixmap GlowPixmap() {
  Pixmap p(96, 96);
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const float d = std::hypot(x - 47.5f, y - 47.5f) / 48.0f;
      const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      p.Set(x, y, {255, 220, 140, static_cast<std::uint8_t>(a * 255)});
    }
  }
  return p;
}

Pixmap PaperPixmap() { return Pixmap(800, 600, {236, 222, 186, 255}); }

GameStatePtr CreateSpritesScene() {
  using platform::Image;
  auto arrow = Image::FromPixmap(ArrowPixmap());
  auto glow = Image::FromPixmap(GlowPixmap());
  BeginScene();
  T_Objeto::CreateMe(400, 300, Image::FromPixmap(PaperPixmap()));
  const auto plain = T_Objeto::CreateMe(120, 120, arrow);
  const auto tinted = T_Objeto::CreateMe(280, 120, arrow->Share());
  tinted->SetupColors(200, 60, 40);
  const auto rotated = T_Objeto::CreateMe(440, 120, arrow->Share());
  rotated->NewAngulo(90);
  const auto mirrored = T_Objeto::CreateMe(600, 120, arrow->Share());
  mirrored->MirrorImage();
  mirrored->NewEscala(1.5f);
  const auto faded = T_Objeto::CreateMe(120, 320, arrow->Share());
  faded->NewAlpha(0.4f);
  const auto light_a = T_Objeto::CreateMe(400, 330, glow);
  light_a->NewBlendmode(platform::kBlendLight);
  const auto light_b = T_Objeto::CreateMe(450, 330, glow->Share());
  light_b->NewBlendmode(platform::kBlendLight);
  // One arrow turns and one travels, to show the fixed step and the blend.
  const auto spinner = T_Objeto::CreateMe(640, 330, arrow->Share());
  spinner->SetupColors(95, 127, 58);
  const auto traveller = T_Objeto::CreateMe(100, 500, arrow->Share());
  traveller->SetupColors(79, 127, 168);
  return std::make_shared<T_GameState_Scene>([spinner, traveller] {
    spinner->Angulo += 0.6f;  // 120 degrees a second
    traveller->X += 1.0f;     // 200 pixels a second
    if (traveller->X > 700) traveller->X = traveller->oldX = 100;
  });
}

}  // namespace

void RegisterFrameScenes() {
  RegisterScene("sprites", "tint, rotation, mirroring, alpha and additive light",
                CreateSpritesScene);
  // What a broken install looks like: a picture that is not there.
  RegisterScene("missing-picture", "loads a picture that does not exist", [] {
    BeginScene();
    auto o = std::make_shared<T_Objeto>();
    o->SpriteLoad("no-such-picture.png");
    return std::make_shared<T_GameState_Scene>();
  });
}
