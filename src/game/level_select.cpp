/*
 * Builds and runs the level selection: a state holding the three chosen numbers, the scrollers
 * that set them, key buttons that raise a scroller's limit, and Start and Back buttons. Each
 * scroller and the Start button record themselves in file-level weak pointers, so any of them can
 * reach the live instance through Me() or Slot(). A scroller change writes its number into the
 * parent state and recomputes the difficulty. Releasing Start counts one level played and calls
 * EndState, which stores the set-up in the profile and switches to gameplay with the state's three
 * numbers. Hooks set elsewhere let a tutorial hold Start or force the envy count.
 */
#include "game/level_select.h"

#include <algorithm>
#include <string>

#include "app/debug_log.h"
#include "audio/sound.h"
#include "core/projection.h"
#include "core/timer.h"
#include "game/gameplay.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "render/mouse_pointer.h"

namespace {

// Upper limits: a key button goes away once its profile maximum reaches one of these, and the
// pieces count is also capped at kMaxPieces whatever the scroller allows.
constexpr int kMaxPieces = 12;
constexpr int kMaxPersons = 5;
constexpr int kMaxEnvy = 4;

// Weak, so these lookups never keep a button or scroller alive; Me() and Slot() return null once
// the object is gone.
std::weak_ptr<T_BotonEmpezarNivel> current_start_button;
std::weak_ptr<T_Persona_scroller> current_persons;
std::weak_ptr<T_Pieza_scroller> current_pieces;
std::weak_ptr<T_Relaciones_scroller> current_envy;
// Indexed by MyButtonId as Init assigns it: 0 pieces, 1 persons, 2 envy.
std::weak_ptr<T_Boton_UseKey> key_slots[3];

float ScreenW() {
  return static_cast<float>(kLogicalWidth);
}
float ScreenH() {
  return static_cast<float>(kLogicalHeight);
}

// A left-column label or value in the screen's text kind and a row colour.
TextBoxPtr RowText(float x, float y, const std::string& text, int r, int g, int b) {
  auto t = T_TextB_Pantalla_cnfg_Level::createme(x, y);
  t->MyTexto = text;
  t->SetupColors(r, g, b);
  return t;
}

}  // namespace

Hook<void()> OpenMainMenu("level selection: Back to the main menu");
Hook<void()> GoodPersonTestOffer("level selection: the good person test's offer");
Hook<void()> T_EnlacesSeleccion::AlAbrir("level selection: opened (tutorial)");
Hook<bool()> T_EnlacesSeleccion::TutorialEnCurso("level selection: a tutorial runs");
Hook<bool()> T_EnlacesSeleccion::EmpezarRetenido("level selection: the tutorial holds Start");

// Adding 1 before halving rounds odd numerators up. Largest level (5 persons, 12 pieces, 4 envy):
// 5 × (60 + 144 + 1) = 1025, so (1025 + 1) / 2 = 513. Smallest (3, 3, 0): 1 × 73 = 73, giving 37.
int LevelDifficulty(int persons, int pieces, int envy) {
  const int numerator = (envy + 1) * (12 * persons + 12 * pieces + 1);
  return (numerator + 1) / 2;
}

// ---- Start button ----------------------------------------------------------

std::shared_ptr<T_BotonEmpezarNivel> T_BotonEmpezarNivel::createEmpezar(float x, float y) {
  auto b = std::make_shared<T_BotonEmpezarNivel>();
  b->SpriteLoad("button-S-1.png");
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextB_Pantalla_cnfg_Level::createme(x, y);
  b->MyContentText->MyTexto = getText("Start");
  current_start_button = b;
  return b;
}

std::shared_ptr<T_BotonEmpezarNivel> T_BotonEmpezarNivel::Me() {
  return current_start_button.lock();
}

unsigned char T_BotonEmpezarNivel::whenclicked() {
  ClickSound();
  return 0;
}

bool T_BotonEmpezarNivel::CanBeUsed() const {
  // An unset hook counts as not holding, so Start works when no tutorial is wired in.
  const auto& held = T_EnlacesSeleccion::EmpezarRetenido;
  return Usable == 1 && !(held && held());
}

unsigned char T_BotonEmpezarNivel::CheckMouseClick() {
  // A press already under way is reset, so a button that becomes unusable mid-press is left
  // neither clicked nor pressed.
  if (!CanBeUsed()) {
    if (clicked || State_Pressed) reset();
    return 0;
  }
  return T_Boton::CheckMouseClick();
}

void T_BotonEmpezarNivel::BeforeDraw() {
  const float alpha = CanBeUsed() ? 1.0f : 0.4f;
  AlphaTransp = alpha;
  if (MyContentText) MyContentText->AlphaTransp = alpha;
}

unsigned char T_BotonEmpezarNivel::WhenReleased() {
  auto state = ActualState.lock();
  // Usability is checked again on release because the tutorial may start holding Start between
  // press and release.
  if (!state || !CanBeUsed()) return 0;
  CurrentProfile->NivelesJugados = SumaSaturada(CurrentProfile->NivelesJugados, 1);
  // The level count is raised before EndState, which leaves this screen for gameplay.
  state->EndState();
  return 0;
}

// ---- scrollers -------------------------------------------------------------

std::shared_ptr<T_Persona_scroller> T_Persona_scroller::Createme(float x, float y) {
  auto s = std::make_shared<T_Persona_scroller>();
  s->MinNumber = 3;
  s->MaxNumber = CurrentProfile->byte_Max_Personas;
  s->Build(x, y);
  current_persons = s;
  return s;
}

std::shared_ptr<T_Persona_scroller> T_Persona_scroller::Me() {
  return current_persons.lock();
}

void T_Persona_scroller::SetParent(const LevelSelectPtr& state) {
  Parent = state;
  // The parent gets the minimum here; Init overwrites it afterwards with the clamped stored value,
  // so SetParent must come first.
  state->nupersonas = MinNumber;
}

void T_Persona_scroller::WhenNumberChange() {
  auto parent = Parent.lock();
  if (!parent) return;
  parent->nupersonas = MyNumber;
  parent->UpdateDificultad(false);
  // Fewer persons may lower the envy limit.
  if (auto envy = T_Relaciones_scroller::Me()) envy->Update_TextBox_Number();
}

std::shared_ptr<T_Pieza_scroller> T_Pieza_scroller::Createme(float x, float y) {
  auto s = std::make_shared<T_Pieza_scroller>();
  s->MinNumber = 3;
  s->MaxNumber = CurrentProfile->byte_Max_Piezas;
  s->Build(x, y);
  current_pieces = s;
  return s;
}

std::shared_ptr<T_Pieza_scroller> T_Pieza_scroller::Me() {
  return current_pieces.lock();
}

void T_Pieza_scroller::SetParent(const LevelSelectPtr& state) {
  Parent = state;
  state->nupiezas = MinNumber;
}

void T_Pieza_scroller::WhenNumberChange() {
  // Capped before the parent sees it, even if MaxNumber is above 12.
  MyNumber = std::min(MyNumber, kMaxPieces);
  auto parent = Parent.lock();
  if (!parent) return;
  parent->nupiezas = MyNumber;
  parent->UpdateDificultad(false);
}

std::shared_ptr<T_Relaciones_scroller> T_Relaciones_scroller::Createme(float x, float y) {
  auto s = std::make_shared<T_Relaciones_scroller>();
  s->MinNumber = 0;
  s->MaxNumber = CurrentProfile->byte_Max_Envidia;
  s->Build(x, y);
  current_envy = s;
  return s;
}

std::shared_ptr<T_Relaciones_scroller> T_Relaciones_scroller::Me() {
  return current_envy.lock();
}

void T_Relaciones_scroller::SetParent(const LevelSelectPtr& state) {
  Parent = state;
  state->Relaciones_number = MinNumber;
}

void T_Relaciones_scroller::WhenNumberChange() {
  auto parent = Parent.lock();
  if (!parent) return;
  if (auto persons = T_Persona_scroller::Me()) {
    // Envy stays below the persons count but not under its own minimum, e.g. 3 persons and envy 3
    // gives 2. With no persons scroller alive there is no cap.
    if (MyNumber >= persons->MyNumber) MyNumber = std::max(persons->MyNumber - 1, MinNumber);
  }
  parent->Relaciones_number = MyNumber;
  parent->UpdateDificultad(false);
}

// ---- key buttons -----------------------------------------------------------

std::shared_ptr<T_Boton_UseKey> T_Boton_UseKey::createUseKey(float x, float y) {
  auto b = std::make_shared<T_Boton_UseKey>();
  b->SpriteLoad("key0.png");
  b->SetOnCreationProps(x, y, b);
  b->MyContentText = T_TextB_Pantalla_cnfg_Level::createme(x + 16, y + 10);
  b->MyContentText->MyTexto = "+";
  return b;
}

std::shared_ptr<T_Boton_UseKey> T_Boton_UseKey::Slot(int id) {
  if (id < 0 || id > 2) return nullptr;
  return key_slots[id].lock();
}

unsigned char T_Boton_UseKey::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_Boton_UseKey::WhenReleased() {
  T_profile& p = *CurrentProfile;
  auto scroller = ControledScroller.lock();
  // Nothing happens without a live scroller, a profile field to raise, or at least one key.
  if (!scroller || thingToIncrease == nullptr || p.PLayer_Keys <= 0) return 0;
  // Raises the profile maximum through the member pointer, so the higher limit persists with the
  // profile; the scroller's own MaxNumber is raised alongside it to match.
  p.*thingToIncrease = static_cast<std::uint8_t>(p.*thingToIncrease + 1);
  scroller->MaxNumber += 1;
  p.PLayer_Keys -= 1;
  T_DebugLog::NewPrint("Key used on scroller " + std::to_string(MyButtonId));
  scroller->Increase_ToMax();
  // Hold this button: deleting it below may drop the last other reference.
  auto self = shared_from_this();
  // Example: persons maximum 4 becomes 5, which equals the limit 5, so this button is removed.
  if (p.*thingToIncrease >= MyMaximunLimit) DeleteMe();
  if (p.PLayer_Keys <= 0) {
    // When the last key is spent, every remaining key button goes, not just this one.
    for (auto& slot : key_slots) {
      if (auto b = slot.lock()) b->DeleteMe();
    }
  }
  return 0;
}

// ---- the state -------------------------------------------------------------

LevelSelectPtr T_GameState_GamePlayCnfg::createme() {
  auto state = std::make_shared<T_GameState_GamePlayCnfg>();
  // Set before Init, which locks it to hand the state to the scrollers and buttons as their
  // parent.
  state->self_ = state;
  T_DebugLog::NewPrint("Level selection start");
  if (auto shared = T_Global_Objects::Me()) {
    // The shared mouse pointer is re-added only if it is not already in the object list.
    if (shared->MousePointer && !shared->MousePointer->InObjectList()) {
      ObjectList.AddLast(shared->MousePointer);
    }
  }
  state->Init();
  // The test is offered only while the profile's flag is 1 and the hook is set; AlAbrir runs after
  // it, and the profile is saved last.
  if (CurrentProfile->byte_GoodPersonQuestions == 1 && GoodPersonTestOffer) {
    GoodPersonTestOffer();
  }
  if (T_EnlacesSeleccion::AlAbrir) T_EnlacesSeleccion::AlAbrir();
  CurrentProfile->SaveMe();
  return state;
}

void T_GameState_GamePlayCnfg::Init() {
  const float W = ScreenW();
  const float H = ScreenH();
  const float L = W / 2.3f;
  // Row r sits at 60 + 40 r, e.g. row 2 at 140.
  const auto row_y = [](int r) { return 60.0f + 40.0f * static_cast<float>(r); };
  T_profile& p = *CurrentProfile;
  auto self = self_.lock();

  MiFondo = T_AchievementsBackground::createme();
  auto panel = std::make_shared<T_Objeto>();
  panel->SpriteLoad("cnfg-panel-0.png");
  panel->NewAlpha(0.55f);
  panel->SetOnCreationProps(W / 2, H / 2 - 53, panel);

  Grafico_CopasBronze = T_CopaGrafico::CreateMe(W / 2 - 110, 80, "Bronze", p.Arr_Cups_Won[0]);
  Grafico_CopasPlata = T_CopaGrafico::CreateMe(W / 2, 80, "Plata", p.Arr_Cups_Won[1]);
  Grafico_CopasOro = T_CopaGrafico::CreateMe(W / 2 + 110, 80, "Oro", p.Arr_Cups_Won[2]);

  const float vx = L + 85;
  TextBox_Nivel = RowText(L, row_y(2), getText("Level"), 220, 220, 255);
  TextBox_Nivel_numb = RowText(vx, row_y(2), std::to_string(p.NivelesJugados), 220, 220, 255);
  TextBox_Puntaje = RowText(L, row_y(3), getText("Score"), 255, 255, 255);
  TextBox_Puntaje_numb = RowText(vx, row_y(3), std::to_string(p.Player_Score), 255, 255, 255);
  TextBox_Dinero = RowText(L, row_y(4), getText("Money"), 100, 210, 185);
  TextBox_Dinero_numb = RowText(vx, row_y(4), std::to_string(p.Player_Money), 100, 210, 185);
  TextBox_Objetivo = RowText(L, row_y(5), getText("Objective"), 230, 140, 140);
  TextBox_Objetivo_numb = RowText(vx, row_y(5), std::to_string(p.NextObjective), 230, 140, 140);
  TextBox_Personas = RowText(L, row_y(6), getText("People"), 220, 220, 255);
  TextBox_Piezas = RowText(L, row_y(7), getText("Pieces2"), 255, 220, 155);
  TextBox_Relaciones = RowText(L, row_y(8), getText("Envy"), 100, 210, 185);
  TextBox_Dificultad = RowText(L, row_y(9), getText("Dificulty"), 230, 140, 140);
  TextBox_Dificultad_numb = RowText(vx, row_y(9), "0", 230, 140, 140);

  // Envy first, then persons, then pieces. A stored set-up outside the
  // limits (a new profile stores 0 for all three) is brought into them, so a
  // level is never built with fewer than 3 persons or pieces.
  const float sx = L + 130;
  Relaciones_Ranking_Numberscroller = T_Relaciones_scroller::Createme(sx, row_y(8));
  Relaciones_Ranking_Numberscroller->TextBox_Number->SetupColors(100, 210, 185);
  Relaciones_Ranking_Numberscroller->SetParent(self);
  Personas_NumberScroller = T_Persona_scroller::Createme(sx, row_y(6));
  Personas_NumberScroller->TextBox_Number->SetupColors(220, 220, 255);
  Personas_NumberScroller->SetParent(self);
  Piezas_NumberScroller = T_Pieza_scroller::Createme(sx, row_y(7));
  Piezas_NumberScroller->TextBox_Number->SetupColors(255, 220, 155);
  Piezas_NumberScroller->SetParent(self);

  const auto clamp_into = [](const T_Number_Scroller& s, int v) {
    // The upper bound is never below the minimum, because std::clamp requires lo ≤ hi. Example: a
    // new profile's stored 0 becomes 3 for persons.
    return std::clamp(v, s.MinNumber, std::max(s.MinNumber, s.MaxNumber));
  };
  nupersonas = clamp_into(*Personas_NumberScroller, p.int_Last_Personas);
  nupiezas = std::min(clamp_into(*Piezas_NumberScroller, p.int_Last_Piezas), kMaxPieces);
  Relaciones_number = clamp_into(*Relaciones_Ranking_Numberscroller, p.int_Last_Envidia);
  // Envy is kept below the persons count, e.g. 3 persons with a stored envy of 4 gives 2.
  Relaciones_number = std::max(0, std::min(Relaciones_number, nupersonas - 1));
  Personas_NumberScroller->ShowNumber(nupersonas);
  Piezas_NumberScroller->ShowNumber(nupiezas);
  Relaciones_Ranking_Numberscroller->ShowNumber(Relaciones_number);

  // false forces the recompute without asking the scrollers whether they changed.
  UpdateDificultad(false);

  // A key button is placed only for a limit still below its maximum. The envy button also needs
  // room under persons − 1, since envy can never exceed that.
  if (p.PLayer_Keys > 0) {
    const auto place_key = [&](int id, const std::shared_ptr<T_Number_Scroller>& s,
                               std::uint8_t T_profile::*field, int limit) {
      auto key = T_Boton_UseKey::createUseKey(s->X + 70, s->y);
      key->thingToIncrease = field;
      key->ControledScroller = s;
      key->MyButtonId = static_cast<unsigned char>(id);
      key->MyMaximunLimit = limit;
      key_slots[id] = key;
    };
    if (p.byte_Max_Piezas < kMaxPieces) {
      place_key(0, Piezas_NumberScroller, &T_profile::byte_Max_Piezas, kMaxPieces);
    }
    if (p.byte_Max_Personas < kMaxPersons) {
      place_key(1, Personas_NumberScroller, &T_profile::byte_Max_Personas, kMaxPersons);
    }
    if (p.byte_Max_Envidia < kMaxEnvy && p.byte_Max_Envidia < p.byte_Max_Personas - 1) {
      place_key(2, Relaciones_Ranking_Numberscroller, &T_profile::byte_Max_Envidia, kMaxEnvy);
    }
  }

  // Start stands to the right of centre and Back to the left; both receive this state so their
  // releases can end it.
  Boton_EmpezarNivel = T_BotonEmpezarNivel::createEmpezar(W / 2 + 100, H - 110);
  Boton_EmpezarNivel->SetActualState(self);
  auto back = T_Boton_StateAnterior::createStateAntBut(W / 2 - 100, H - 110);
  back->SetActualState(self);
}

void T_GameState_GamePlayCnfg::Cleanup() {
  ObjectList.Clear();
}

void T_GameState_GamePlayCnfg::Update_Me() {
  TimerList.UpdateAll();
  UpdateObjects();
}

void T_GameState_GamePlayCnfg::DrawMe() {
  DrawObjects(false);
}

void T_GameState_GamePlayCnfg::StoreLastSetUp() {
  T_profile& p = *CurrentProfile;
  // Only the scrollers that exist are read; a missing one leaves its stored value unchanged.
  if (Piezas_NumberScroller) p.int_Last_Piezas = Piezas_NumberScroller->MyNumber;
  if (Personas_NumberScroller) p.int_Last_Personas = Personas_NumberScroller->MyNumber;
  if (Relaciones_Ranking_Numberscroller) {
    p.int_Last_Envidia = Relaciones_Ranking_Numberscroller->MyNumber;
  }
}

void T_GameState_GamePlayCnfg::EndState() {
  // The set-up is stored before the tutorial override below, so the profile keeps the player's own
  // envy choice.
  StoreLastSetUp();
  Cleanup();
  if (T_EnlacesSeleccion::TutorialEnCurso && T_EnlacesSeleccion::TutorialEnCurso()) {
    Relaciones_number = 1;
  }
  T_DebugLog::NewPrint("Level start: " + std::to_string(nupersonas) + " persons, " +
                       std::to_string(nupiezas) + " pieces, " + std::to_string(Relaciones_number) +
                       " envy");
  // The argument order is pieces, persons, envy.
  ChangeState(CreateGamePlayState(nupiezas, nupersonas, Relaciones_number));
}

void T_GameState_GamePlayCnfg::Previous_State() {
  // The profile is saved even when no main menu is installed; in that case nothing is cleared and
  // the screen stays.
  StoreLastSetUp();
  CurrentProfile->SaveMe();
  if (!OpenMainMenu) {
    T_DebugLog::NewPrint("Back: no main menu is available");
    return;
  }
  Cleanup();
  OpenMainMenu();
}

void T_GameState_GamePlayCnfg::UpdateDificultad(bool onlyIfChanged) {
  auto envy = Relaciones_Ranking_Numberscroller;
  auto persons = Personas_NumberScroller;
  auto pieces = Piezas_NumberScroller;
  // Stops at the first scroller reporting 1 from Check_for_Change, so later scrollers are not
  // asked.
  if (onlyIfChanged) {
    bool changed = false;
    for (const auto& s :
         std::initializer_list<std::shared_ptr<T_Number_Scroller>>{envy, persons, pieces}) {
      if (s && s->Check_for_Change() == 1) {
        changed = true;
        break;
      }
    }
    if (!changed) return;
  }
  // A missing scroller falls back to the number stored in the state.
  const int e = envy ? envy->MyNumber : Relaciones_number;
  const int pe = persons ? persons->MyNumber : nupersonas;
  const int k = pieces ? pieces->MyNumber : nupiezas;
  Dificultad_Nivel = LevelDifficulty(pe, k, e);
  if (TextBox_Dificultad_numb) TextBox_Dificultad_numb->MyTexto = std::to_string(Dificultad_Nivel);
}
