// Developer scenes of cups and the face mosaic:
//   "mosaic"  the level selection over a face mosaic that ten levels of faces
//             have grown (the faces are pasted exactly as at a level's end);
//   "cup-won" the gameplay level whose first build ends it, for a player one
//             point short of the bronze cup: the end-of-level screen opens the
//             cup window, and Continue leads to the level selection, whose
//             background now holds the level's four faces.
#include <memory>

#include "app/scenes.h"
#include "core/random.h"
#include "core/timer.h"
#include "game/achievements.h"
#include "game/events.h"
#include "game/gameplay.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/persona.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"

namespace {

void SceneTexts() {
  // The scene can start before the game's own start-up has read the texts.
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  TLocale::SetCurrentLocale(SceneLanguage("en"));
}

// The current profile bound to a file of the data folder, with its mosaic.
void SceneProfile(const std::string& name) {
  if (!CurrentProfile) T_profile::createme();
  if (CurrentProfile->MyFile_name.empty()) CurrentProfile->Set_Profile("1", name);
  // A player with levels behind them answered the good person test's offer
  // and the tutorial's question long ago: the level selection shows the
  // mosaic, not the offer, and a level starts without the question.
  CurrentProfile->byte_GoodPersonQuestions = 0;
  CurrentProfile->byte_Tutorial = 0;
  if (CurrentProfile->Str_AchBack.empty() || !platform::FileExists(CurrentProfile->Str_AchBack)) {
    CurrentProfile->CreateAchievementBackground();
  }
}

}  // namespace

void RegisterAchievementScenes() {
  RegisterScene("mosaic", "the level selection over a face mosaic grown by ten levels", [] {
    SceneTexts();
    InstallAchievements();
    ObjectList.Clear();
    TimerList.Clear();
    SceneProfile("Mosaic");
    SeedRnd(20261215);
    for (int level = 0; level < 10; ++level) {
      PrepareLevelFaces();
      CrearNivel(4, 3 + level % 3, 1);
      // Every level ends with everyone fully happy.
      for (const PersonaPtr& p : ListaPersonas) {
        p->MyCara->Parte_Boca->Mood_TristeFeliz(p->FelicidadMax, p->FelicidadMax);
      }
      PasteLevelFacesIntoMosaic();
      ResetLevelGlobals();
      TimerList.Clear();
      ObjectList.Clear();
    }
    // New objects stack below the last one: a marker keeps creation order.
    BeginScene();
    return GameStatePtr(T_GameState_GamePlayCnfg::createme());
  });

  RegisterScene("cup-won",
                "the gameplay level whose first build ends it, one point short of the bronze "
                "cup: the cup window opens at the bonus total",
                [] {
                  SceneTexts();
                  InstallAchievements();
                  SceneProfile("Cups");
                  T_profile& pr = *CurrentProfile;
                  pr.Player_Money = 60;
                  pr.Arr_Inventario.fill(0);
                  pr.Cup_Objetive = 0;
                  pr.NextObjective = 1;
                  ObjectList.Clear();
                  TimerList.Clear();
                  SeedRnd(20261215);
                  GameStatePtr s = CreateGamePlayState(5, 4, 2);
                  NivelActual->PuntosParaFelMax = 0;
                  for (const PersonaPtr& p : ListaPersonas) {
                    p->Felicidad = p->FelicidadMax - 1;
                    p->RefreshFelicidadText();
                    NivelActual->PuntosParaFelMax += 1;
                  }
                  return s;
                });
}
