#include "game/gameplay.h"

#include <cstdio>
#include <string>

#include "app/debug_log.h"
#include "app/scenes.h"
#include "audio/sound.h"
#include "core/random.h"
#include "core/timer.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "game/replay_recorder.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "render/effects.h"
#include "render/mouse_pointer.h"

namespace {

// A trace line on standard output and in the debug log.
void Trace(const std::string& text) {
  std::printf("%s\n", text.c_str());
  T_DebugLog::NewPrint(text);
}

constexpr int kW = 800;

std::weak_ptr<T_Boton_Terminar_Nivel> current_continue_button;

}  // namespace

Hook<void()> T_EnlacesGamePlay::IniciarTutorial("gameplay: the tutorial at a level's start");
Hook<bool()> T_EnlacesGamePlay::TutorialEnCurso("gameplay: a tutorial runs");

// ---- The state ---------------------------------------------------------------

std::shared_ptr<T_GameState_GamePlay> T_GameState_GamePlay::CreateMe(int nupiezas, int nupersonas,
                                                                     unsigned char relaciones) {
  auto s = std::make_shared<T_GameState_GamePlay>();
  s->self_ = s;
  s->Init(nupiezas, nupersonas, relaciones);
  return s;
}

GameStatePtr CreateGamePlayState(int nupiezas, int nupersonas, int relaciones) {
  ReplayLevelStarting(nupiezas, nupersonas, relaciones);
  return T_GameState_GamePlay::CreateMe(nupiezas, nupersonas,
                                        static_cast<unsigned char>(relaciones));
}

void T_GameState_GamePlay::Init(int nupiezas, int nupersonas, unsigned char relaciones) {
  // The shared pointer goes first; everything after it is inserted beneath it,
  // so it is updated after every button (click arbitration) and drawn on top.
  std::shared_ptr<T_Global_Objects> shared = T_Global_Objects::Me();
  if (!shared) shared = T_Global_Objects::CreateMe();
  std::shared_ptr<T_mousePointer> pointer = shared->MousePointer;
  if (!pointer) pointer = T_mousePointer::Me();
  if (!pointer) {
    pointer = T_mousePointer::CreateMousePointer();  // appends itself
  } else if (!pointer->InObjectList()) {
    ObjectList.AddLast(pointer);
  }
  shared->Store_MousePointer(pointer);

  PrepareLevelFaces();
  if (MusicPlayer) MusicPlayer->ShuffleSong();
  T_Fondo_Grafico::createme();

  // The level's random numbers start here, where a replay starts them again.
  ReplaySeedLevel();
  CrearNivel(nupiezas, nupersonas, relaciones);

  pointer->Reset();
  MyInterface = T_state_interface::createme(self_.lock());
  auto back = T_Boton_StateAnterior::createStateAntBut(kW - 80, 40);
  back->SetActualState(self_.lock());
  if (T_EnlacesGamePlay::IniciarTutorial) T_EnlacesGamePlay::IniciarTutorial();
  Trace("Level started: " + std::to_string(nupersonas) + " persons, " + std::to_string(nupiezas) +
        " pieces each, " + std::to_string(static_cast<int>(relaciones)) + " envy");
}

void T_GameState_GamePlay::Cleanup() {
  // Pending events of persons and invention hold pieces and texts; they go
  // first so that nothing the level queued can still run or credit points.
  ResetLevelGlobals();
  ReplayLevelLeft();
  T_PantallaEndLevel::Forget();
  TimerList.Clear();
  ObjectList.Clear();
}

void T_GameState_GamePlay::Update_Me() {
  TimerList.UpdateAll();
  UpdateObjects();
  if (NivelActual) NivelActual->Update_Me();
}

void T_GameState_GamePlay::DrawMe() {
  DrawObjects(true);
}

void T_GameState_GamePlay::LeaveToLevelSelection() {
  ChangeState(T_GameState_GamePlayCnfg::createme());
}

void T_GameState_GamePlay::EndState() {
  Cleanup();
  LeaveToLevelSelection();
}

void T_GameState_GamePlay::Previous_State() {
  Cleanup();
  // A running tutorial shows its current step again at the next level start.
  if (T_EnlacesGamePlay::TutorialEnCurso && T_EnlacesGamePlay::TutorialEnCurso()) {
    CurrentProfile->byte_Tutorial = 1;
  }
  LeaveToLevelSelection();
}

// ---- Continue ----------------------------------------------------------------

std::shared_ptr<T_Boton_Terminar_Nivel> T_Boton_Terminar_Nivel::createmeEndLevel(float x, float y) {
  auto b = std::make_shared<T_Boton_Terminar_Nivel>();
  b->SpriteLoad("button-S-1.png");
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextBox_EndOfLevel_Continue::createme(x, y);
  b->MyContentText->MyTexto = TLocale::getText("Continue");
  current_continue_button = b;
  return b;
}

std::shared_ptr<T_Boton_Terminar_Nivel> T_Boton_Terminar_Nivel::Me() {
  return current_continue_button.lock();
}

unsigned char T_Boton_Terminar_Nivel::whenclicked() {
  ClickSound();
  return 0;
}

bool T_Boton_Terminar_Nivel::CanBeUsed() const {
  const auto& held = T_EnlacesPantallaFin::ContinuarRetenido;
  return Usable == 1 && !(held && held());
}

unsigned char T_Boton_Terminar_Nivel::CheckMouseClick() {
  if (!CanBeUsed()) {
    if (clicked || State_Pressed) reset();
    return 0;
  }
  return T_Boton::CheckMouseClick();
}

void T_Boton_Terminar_Nivel::BeforeDraw() {
  const float alpha = CanBeUsed() ? 1.0f : 0.4f;
  AlphaTransp = alpha;
  if (MyContentText) MyContentText->AlphaTransp = alpha;
}

unsigned char T_Boton_Terminar_Nivel::WhenReleased() {
  if (auto screen = T_PantallaEndLevel::Me()) screen->FinishSequence();
  if (!CanBeUsed()) return 0;
  if (auto state = ActualState.lock()) state->EndState();
  return 0;
}

// ---- Replay -------------------------------------------------------------------

std::shared_ptr<T_Boton_VerRepeticion> T_Boton_VerRepeticion::createme(float x, float y) {
  auto b = std::make_shared<T_Boton_VerRepeticion>();
  b->SpriteLoad("button-S-1.png");
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextBox_EndOfLevel_Continue::createme(x, y);
  b->MyContentText->MyTexto = TLocale::getText("ReplayTitle");
  return b;
}

unsigned char T_Boton_VerRepeticion::whenclicked() {
  ClickSound();
  return 0;
}

namespace {
// The Replay button is usable exactly when Continue is.
bool ReplayUsable() {
  auto cont = T_Boton_Terminar_Nivel::Me();
  return cont && cont->CanBeUsed();
}
}  // namespace

void T_Boton_VerRepeticion::BeforeDraw() {
  const float alpha = ReplayUsable() ? 1.0f : 0.4f;
  AlphaTransp = alpha;
  if (MyContentText) MyContentText->AlphaTransp = alpha;
}

unsigned char T_Boton_VerRepeticion::CheckMouseClick() {
  if (!ReplayUsable()) {
    if (clicked || State_Pressed) reset();
    return 0;
  }
  return T_Boton::CheckMouseClick();
}

unsigned char T_Boton_VerRepeticion::WhenReleased() {
  // The level's result is the player's first, whole, as with Continue.
  if (auto screen = T_PantallaEndLevel::Me()) screen->FinishSequence();
  if (!ReplayUsable()) return 0;
  if (WatchLastReplay) WatchLastReplay();
  return 0;
}

// ---- Developer scenes --------------------------------------------------------

namespace {

// The level both scenes play: fixed start value, a player with money for the
// market and nothing in stock, so every piece is bought first. The player
// has answered the tutorial's question before.
GameStatePtr SceneLevel() {
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  // English unless the run asks for a language (--language).
  TLocale::SetCurrentLocale(SceneLanguage("en"));
  if (!CurrentProfile) T_profile::createme();
  CurrentProfile->byte_Tutorial = 0;
  CurrentProfile->Player_Money = 60;
  CurrentProfile->Arr_Inventario.fill(0);
  ObjectList.Clear();
  TimerList.Clear();
  SeedRnd(20261215);
  return CreateGamePlayState(5, 4, 2);
}

}  // namespace

void RegisterGameplayScenes() {
  RegisterScene("gameplay", "a level of 4 persons, 5 pieces each and 2 envy, started directly",
                [] { return SceneLevel(); });
  RegisterScene("gameplay-end",
                "the gameplay level with every person one point short of full: the first "
                "build that matches everyone ends it",
                [] {
                  GameStatePtr s = SceneLevel();
                  // The points still needed to fill everyone: one each.
                  NivelActual->PuntosParaFelMax = 0;
                  for (const PersonaPtr& p : ListaPersonas) {
                    p->Felicidad = p->FelicidadMax - 1;
                    p->RefreshFelicidadText();
                    NivelActual->PuntosParaFelMax += 1;
                  }
                  // The last level had the same difficulty: the bonus rows
                  // show their streak arrows, some better, some worse.
                  T_profile& pr = *CurrentProfile;
                  pr.int_Last_Dificulty = NivelActual->Dificultad;
                  pr.int_Inventorpts_Anterior = 120, pr.int_Racha_Counter_Inventorpts = 2;
                  pr.Byte_Racha_Buena_Inventorpts = 1;
                  pr.int_Diplomatpts_Anterior = 450, pr.Byte_Racha_Buena_Diplomatpts = 1;
                  pr.int_TimeBonus_Anterior = 200, pr.Byte_Racha_Buena_TimeBonus = 0;
                  pr.int_Racha_Counter_TimeBonus = 3;
                  pr.int_BonusTotal_Anterior = 900, pr.Byte_Racha_Buena_Bonus = 0;
                  return s;
                });
}
