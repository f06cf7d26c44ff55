// Developer scene "sounds": every effect of the table in turn, half a second
// apart, over the menu music, to hear the whole set at once
// (`brolm --scene sounds`).
#include <cstdio>
#include <memory>

#include "app/scenes.h"
#include "audio/sound.h"
#include "platform/clock.h"

void RegisterSoundScenes();

void RegisterSoundScenes() {
  RegisterScene("sounds", "plays every sound effect in turn over the menu music", [] {
    BeginScene();
    if (platform::audio::State() == platform::audio::DeviceState::kClosed) SoundStartUp();
    if (!SoundPlayer) T_Sound_Player::Createme();
    if (!MusicPlayer) T_MusicaStream::Createme();
    MusicPlayer->ChangeSong(0);
    auto next = std::make_shared<int>(0);
    auto due = std::make_shared<int>(platform::MilliSecs() + 500);
    return std::make_shared<T_GameState_Scene>([next, due] {
      if (platform::MilliSecs() < *due || !SoundPlayer) return;
      const auto& effect = kSoundEffects[*next % kSoundEffectCount];
      std::printf("Sound: %s (%s)\n", effect.id, effect.file);
      SoundPlayer->PlaySfx(effect.id);
      *next += 1;
      *due += 500;
    });
  });
}
