// The frame's budgets: one fixed step walking 1,000 drawable objects, and one
// frame drawing 1,000 tinted, rotated, translucent sprites through the
// software renderer, beside a bare SDL loop making the same 1,000 draw calls.
// Both present each frame; the game's is drawn even though it repeats the one
// before (BROLM_SKIP_UNCHANGED=0), since drawing is what is measured.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/fixed_step.h"
#include "app/scenes.h"
#include "app/state_manager.h"
#include "platform/graphics.h"
#include "render/object.h"

namespace {

constexpr int kSprites = 1000;

// A 32×32 opaque white sprite with a black diagonal from (0,0) to (31,31), so that rotating it
// changes which pixels are drawn.
platform::ImagePtr SpriteImage() {
  platform::Pixmap p(32, 32, {255, 255, 255, 255});
  for (int i = 0; i < 32; ++i) p.Set(i, i, {0, 0, 0, 255});
  return platform::Image::FromPixmap(std::move(p), 0, 0, 1, platform::kImageDefault);
}

// The dummy video driver is chosen before the window opens, so no display is needed; vsync is off
// so that presenting a frame never waits for the screen's refresh.
void OpenSoftwareWindow() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::GraphicsMode mode;
  mode.renderer = platform::RendererKind::Software;
  mode.vsync = false;
  std::string error;
  if (!platform::gfx::Open(mode, &error)) std::abort();
}

// Globals are reset before FixedStep and the state manager are created. Each sprite i gets x = 20
// + (i·37) mod 760 and y = 20 + (i·53) mod 560. For i = 10 that is x 390, y 550, red 110, blue
// 245, angle 10° and alpha 0.6.
void FillScene(const platform::ImagePtr& image) {
  ResetFrameGlobals();
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  BeginScene();
  for (int i = 0; i < kSprites; ++i) {
    auto o = T_Objeto::CreateMe(static_cast<float>(20 + (i * 37) % 760),
                                static_cast<float>(20 + (i * 53) % 560), image);
    o->SetupColors(100 + i % 156, 200, 255 - i % 100);
    o->NewAngulo(static_cast<float>(i % 360));
    o->NewAlpha(0.3f + (i % 7) * 0.1f);
  }
}

// No window is opened here: this measures only the scene's update of every object, with no
// drawing.
void BM_FixedStepWalk1000Objects(benchmark::State& state) {
  FillScene(SpriteImage());
  T_GameState_Scene scene;
  for (auto _ : state) scene.Update_Me();
  ResetFrameGlobals();
}
BENCHMARK(BM_FixedStepWalk1000Objects);

void BM_FrameOf1000Sprites_Game(benchmark::State& state) {
  setenv("BROLM_SKIP_UNCHANGED", "0", 1);
  OpenSoftwareWindow();
  const auto image = SpriteImage();
  FillScene(image);
  T_GameState_Scene scene;
  FixedStep->tween = 0.5f;
  for (auto _ : state) {
    platform::gfx::Cls();
    scene.DrawMe();
    platform::gfx::Flip();
  }
  ResetFrameGlobals();
  platform::gfx::Close();
}
BENCHMARK(BM_FrameOf1000Sprites_Game)->Unit(benchmark::kMillisecond);

void BM_FrameOf1000Sprites_BareSdl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The bare loop creates its own 800×600 window and software renderer, with no game state.
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 800, 600, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  const auto image = SpriteImage();
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       32, 32);
  // The pitch is 32·4 bytes, one row of four-byte RGBA pixels, which reads the image's pixels as
  // tightly packed rows.
  SDL_UpdateTexture(tex, nullptr, image->Pixels().Data().data(), 32 * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kSprites; ++i) {
      SDL_SetTextureColorMod(tex, static_cast<Uint8>(100 + i % 156), 200,
                             static_cast<Uint8>(255 - i % 100));
      // The alpha matches the game's: for i mod 7 = 6 it is 0.9·255 = 229.5, which the cast cuts
      // to 229.
      SDL_SetTextureAlphaMod(tex, static_cast<Uint8>((0.3f + (i % 7) * 0.1f) * 255));
      // These positions are 16 less than the game's, half the sprite's size, and each sprite turns
      // about its centre (16,16).
      const SDL_FRect dst{static_cast<float>(4 + (i * 37) % 760),
                          static_cast<float>(4 + (i * 53) % 560), 32, 32};
      const SDL_FPoint centre{16, 16};
      SDL_RenderCopyExF(renderer, tex, nullptr, &dst, i % 360, &centre, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
  }
  // Teardown runs in reverse order of creation: the texture, then the renderer, then the window.
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_FrameOf1000Sprites_BareSdl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
