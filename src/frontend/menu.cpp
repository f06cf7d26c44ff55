/*
 * Defines the main-menu buttons and the menu game state. Each button loads its image, inserts
 * itself and creates a start-menu label. The window buttons log a line and then call their own
 * OpenWindow; Start ends the state, and Quit saves and stops the state manager. Init loads the
 * settings and profile, then builds the pointer, background, audio, decorations, welcome line and
 * seven buttons, each bound to the state through a weak self reference. Restart_State clears the
 * object list and runs Init again, so the whole screen is rebuilt.
 */
#include "frontend/menu.h"

#include <string>

#include "app/debug_log.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "core/projection.h"
#include "frontend/language_window.h"
#include "frontend/options_window.h"
#include "frontend/statistics_window.h"
#include "game/level_select.h"
#include "guide/good_person_test.h"
#include "highscores/highscore_game.h"
#include "highscores/highscores_window.h"
#include "locale/locale.h"
#include "profile/active_profile.h"
#include "profile/change_player_window.h"
#include "profile/new_player_window.h"
#include "profile/profile.h"
#include "profile/welcome_line.h"
#include "render/effects.h"
#include "render/mouse_pointer.h"

namespace {

// Gives the name used in the debug-log line. The final return covers any value outside the enum.
const char* WindowName(MenuWindow w) {
  switch (w) {
    case MenuWindow::Options:
      return "Options";
    case MenuWindow::Statistics:
      return "Statistics";
    case MenuWindow::NewPlayer:
      return "New Player";
    case MenuWindow::ChangePlayer:
      return "Change Player";
    case MenuWindow::Highscores:
      return "Highscores";
  }
  return "";
}

// PlaceAt is called here because Place is protected and this helper is not a member.
template <class B>
std::shared_ptr<B> MakeWindowButton(float x, float y, MenuWindow which, const char* image,
                                    const char* key) {
  auto b = std::make_shared<B>();
  b->Which = which;
  b->PlaceAt(x, y, image, key);
  return b;
}

ObjetoPtr Decoration(float x, float y, const char* picture) {
  auto o = std::make_shared<T_Objeto>();
  o->SpriteLoad(picture);
  o->SetOnCreationProps(x, y, o);
  return o;
}

}  // namespace

// ---- buttons ---------------------------------------------------------------

unsigned char T_BotonMenu::whenclicked() {
  // The press only sounds; the action itself happens on release.
  ClickSound();
  return 0;
}

unsigned char T_BotonMenu::CheckMouseHover() {
  const unsigned char over = T_Boton::CheckMouseHover();
  // Lit only when a click would take it: never under a modal window, which
  // keeps the pointer to its own buttons.
  const auto pointer = T_mousePointer::Me();
  // Under a modal window the pointer is restricted, and menu buttons are not in its permitted set.
  // They therefore stay at 226 even while the pointer is over them.
  const bool clickable =
      Usable != 0 && (!pointer || pointer->RestricedUse == 0 || pointer->IsPermitted(this));
  const int shade = over == 1 && clickable ? 255 : 226;
  SetupColors(shade, shade, shade);
  return over;
}

void T_BotonMenu::DeleteMe() {
  if (MyContentText) MyContentText->Clearme();
  T_Boton::DeleteMe();
}

void T_BotonMenu::Place(float x, float y, const char* image, const char* key) {
  SpriteLoad(image);
  SetupColors(226, 226, 226);
  // Needs the button to be owned by a shared_ptr already; every creator uses make_shared before
  // Place.
  SetOnCreationProps(x, y, shared_from_this());
  MyContentText = T_TextB_Pantalla_StartMenu::createme(x, y);
  MyContentText->MyTexto = getText(key);
}

std::shared_ptr<T_BotonEmpezar_Juego> T_BotonEmpezar_Juego::createEmpezar(float x, float y) {
  auto b = std::make_shared<T_BotonEmpezar_Juego>();
  b->Place(x, y, "boton2-xl1.png", "Start");
  // The Start label is larger and centred vertically, and these become its stored base properties.
  b->MyContentText->NewEscala(1.1f);
  b->MyContentText->CenterTextHandle_Y(0);
  b->MyContentText->StoreOldProperties();
  return b;
}

unsigned char T_BotonEmpezar_Juego::WhenReleased() {
  T_DebugLog::NewPrint("Menu: Start");
  // If the state is already gone, releasing Start does nothing.
  if (auto state = ActualState.lock()) state->EndState();
  return 0;
}

std::shared_ptr<T_BotonQuit> T_BotonQuit::createQ(float x, float y) {
  auto b = std::make_shared<T_BotonQuit>();
  b->Place(x, y, "boton2-m1.png", "Quit");
  return b;
}

unsigned char T_BotonQuit::WhenReleased() {
  T_DebugLog::NewPrint("Menu: Quit");
  // The settings and profile are written before the loop ends, so nothing chosen this run is lost.
  SaveSettingsAndProfile();
  if (StateManager) StateManager->Quit();
  return 0;
}

unsigned char T_BotonMenuWindow::WhenReleased() {
  T_DebugLog::NewPrint(std::string("Menu: ") + WindowName(Which));
  OpenWindow();
  return 0;
}

void T_BotonOptions::OpenWindow() {
  // Only one options window at a time; the new one is fixed in place with MoveAble 0.
  if (OpenOptionsWindow.expired()) {
    auto win = T_Ventana_Menu::createMenuOpciones(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f);
    win->MoveAble = 0;
  }
}

void T_BotonStatistics::OpenWindow() {
  // Only a weak reference is kept, so the window's lifetime is not extended by the button.
  MyWindow = OpenStatisticsWindow();
}

void T_BotonNewProfile::OpenWindow() {
  MyWindow = OpenNewPlayerWindow();
}

void T_BotonChangeProfile::OpenWindow() {
  MyWindow = OpenChangePlayerWindow();
}

void T_BotonOnlineHighscores::OpenWindow() {
  MyWindow = OpenHighscoresWindow();
}

std::shared_ptr<T_BotonOptions> T_BotonOptions::createOptions(float x, float y) {
  return MakeWindowButton<T_BotonOptions>(x, y, MenuWindow::Options, "boton2-m1.png", "Options");
}
std::shared_ptr<T_BotonStatistics> T_BotonStatistics::createS(float x, float y) {
  return MakeWindowButton<T_BotonStatistics>(x, y, MenuWindow::Statistics, "boton2-m1.png",
                                             "Statistics");
}
std::shared_ptr<T_BotonNewProfile> T_BotonNewProfile::createNP(float x, float y) {
  return MakeWindowButton<T_BotonNewProfile>(x, y, MenuWindow::NewPlayer, "boton2-xl1.png",
                                             "NewPlayer");
}
std::shared_ptr<T_BotonOnlineHighscores> T_BotonOnlineHighscores::createH(float x, float y) {
  return MakeWindowButton<T_BotonOnlineHighscores>(x, y, MenuWindow::Highscores, "boton2-xl1.png",
                                                   "OnLineHighScores");
}
std::shared_ptr<T_BotonChangeProfile> T_BotonChangeProfile::createCP(float x, float y) {
  return MakeWindowButton<T_BotonChangeProfile>(x, y, MenuWindow::ChangePlayer, "boton2-xl1.png",
                                                "ChangePlayer");
}

// ---- the state -------------------------------------------------------------

std::shared_ptr<T_GameState_Menu> T_GameState_Menu::createme() {
  auto state = std::make_shared<T_GameState_Menu>();
  // Set before Init, which locks it to hand the state to each button.
  state->self_ = state;
  // The menu becomes the active state before Init. That way a language window opened in Init
  // records the menu as its ParentState and can restart it when it closes.
  if (StateManager) StateManager->ChangeState(state);
  state->Init();
  return state;
}

void T_GameState_Menu::Init() {
  T_DebugLog::NewPrint("Menu State Start:");
  // True when no language is stored yet; it decides below whether the language window opens.
  LanguageMissing = LoadSettingsAndActiveProfile();
  T_DebugLog::NewPrint("Settings and active profile loaded: " + CurrentProfile->Player_Name);

  // A fresh pointer on every Init, including restarts, stored with the global objects.
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);
  T_DebugLog::NewPrint("Mouse pointer created");

  T_Fondo_Grafico::createme();
  T_DebugLog::NewPrint("Background created");

  // On a restart the players already exist, and the music simply goes back to track 0.
  if (!SoundPlayer) T_Sound_Player::Createme();
  if (!MusicPlayer) {
    T_MusicaStream::Createme();  // starts track 0
  } else {
    MusicPlayer->ChangeSong(0);
  }
  T_DebugLog::NewPrint("Sound and music ready");

  auto davinci = Decoration(160, 380, "davinci-1.png");
  davinci->NewEscala(0.8f);
  davinci->NewAlpha(0.9f);
  davinci->StoreOldProperties();
  Decoration(520, 240, "banner1.png");
  auto title = std::make_shared<T_Objeto>();
  title->SpriteLoad("title1.png");
  // The image is centred at half its height plus 65, so its top edge sits at y 65. For example, a
  // height of 100 places it at 115; with no image it sits at 65.
  const float title_half = title->My_Imagen ? title->My_Imagen->Height() / 2.0f : 0.0f;
  title->SetOnCreationProps(400, title_half + 65, title);
  T_DebugLog::NewPrint("Decorations placed");

  TextBox_Welcome = CreateWelcomeLine(290, 230);
  T_DebugLog::NewPrint("Welcome line shown");

  auto self = self_.lock();
  TBoton_Start = T_BotonEmpezar_Juego::createEmpezar(520, 310);
  TBoton_Start->SetActualState(self);
  TBoton_Options = T_BotonOptions::createOptions(640, 470);
  TBoton_Options->SetActualState(self);
  TBoton_Statistics = T_BotonStatistics::createS(410, 470);
  TBoton_Statistics->SetActualState(self);
  // Highscores and Quit share the last row, in the columns of the rows above.
  TBoton_Highscores = T_BotonOnlineHighscores::createH(410, 550);
  TBoton_Highscores->SetActualState(self);
  TBoton_Quit = T_BotonQuit::createQ(640, 550);
  TBoton_Quit->SetActualState(self);
  TBoton_UserNew = T_BotonNewProfile::createNP(410, 380);
  TBoton_UserNew->SetActualState(self);
  TBoton_UserChange = T_BotonChangeProfile::createCP(640, 380);
  TBoton_UserChange->SetActualState(self);
  T_DebugLog::NewPrint("Menu buttons created");

  // Opened after the buttons. The window restricts the pointer to its own list and Close button,
  // so the menu stays inert until a language is chosen. With no options parent, none is reopened
  // when it closes.
  if (LanguageMissing) {
    T_DebugLog::NewPrint("No language chosen yet");
    T_Ventana_ChangeLanguage::createLangChngList(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f,
                                                 nullptr);
  }

  Decoration(static_cast<float>(kLogicalWidth / 2 - 9), 35, "logo-sm-url2.png");

  // A fresh good person test, without steps until the player accepts it.
  PrepareGoodPersonTest();

  // Scores an earlier run could not send go now.
  ResumePendingHighscores();

  // The profile's screen mode is applied, and the logical projection is set again for it.
  SetScreenMode(CurrentProfile->Byte_Fullscreen);
  ProjectionMatrix::ApplyLogicalScreen();
  T_DebugLog::NewPrint("state INIT() Succsesfull!");
}

void T_GameState_Menu::Cleanup() {
  // Removes every screen object; Init must rebuild them before the next frame is drawn.
  ObjectList.Clear();
}

void T_GameState_Menu::Update_Me() {
  UpdateObjects();
  // Each frame also applies whatever the highscore worker has returned.
  ApplyHighscoreResults();
}

void T_GameState_Menu::DrawMe() {
  DrawObjects(false);
}

void T_GameState_Menu::EndState() {
  Cleanup();
  // The menu's objects go before the level-selection state builds its own.
  ChangeState(T_GameState_GamePlayCnfg::createme());
}

void T_GameState_Menu::Restart_State() {
  Cleanup();
  Init();
}

// ---- developer scene -------------------------------------------------------

void RegisterMenuScenes() {
  // Each run of the scene creates a fresh menu state through createme.
  RegisterScene("menu", "the main menu as the game starts, on to the level selection",
                [] { return GameStatePtr(T_GameState_Menu::createme()); });
}
