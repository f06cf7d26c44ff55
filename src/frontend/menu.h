// The main menu: the first game state and the hub the player returns to.
// Starting it reads the settings and the active player's profile (making
// "New Player" on a first run), makes a fresh mouse pointer, the sound player
// and the music when missing, and builds the screen: decorations, a welcome
// line with the player's name and seven buttons.
#pragma once

#include <memory>

#include "app/state_manager.h"
#include "text/textbox.h"
#include "ui/button.h"

class T_GameState_Menu;
class T_Ventana_StatisticsList;
class T_Ventana_NewPlayer_Input;
class T_Ventana_ChangePlayerList;
class T_Ventana_OnlineHighscores;

// The menu's buttons: an image, a start-menu label and the menu state.
class T_BotonMenu : public T_Boton {
 public:
  std::weak_ptr<T_GameState> ActualState;
  void SetActualState(const GameStatePtr& state) { ActualState = state; }
  unsigned char whenclicked() override;
  // Slightly dimmed, full brightness under the pointer when it can be
  // clicked, so the player sees which entry a click would choose.
  unsigned char CheckMouseHover() override;
  void DeleteMe() override;

  // Loads the image, inserts the button at (x, y) and labels it with the
  // localized text of `key`.
  void PlaceAt(float x, float y, const char* image, const char* key) { Place(x, y, image, key); }

 protected:
  void Place(float x, float y, const char* image, const char* key);
};

class T_BotonEmpezar_Juego : public T_BotonMenu {
 public:
  static std::shared_ptr<T_BotonEmpezar_Juego> createEmpezar(float x, float y);
  unsigned char WhenReleased() override;  // on to the level selection
};

class T_BotonQuit : public T_BotonMenu {
 public:
  static std::shared_ptr<T_BotonQuit> createQ(float x, float y);
  unsigned char whenclicked() override { return 0; }  // Quit makes no click sound
  // Saves the settings and the profile, then ends the main loop.
  unsigned char WhenReleased() override;
};

// The five buttons that open a window, each its own: Options the options
// window, New Player, Change Player and Statistics the profile windows,
// Highscores the online highscores.
enum class MenuWindow { Options, Statistics, NewPlayer, ChangePlayer, Highscores };

class T_BotonMenuWindow : public T_BotonMenu {
 public:
  MenuWindow Which = MenuWindow::Options;
  // Writes a debug-log line and opens the window.
  unsigned char WhenReleased() override;
  virtual void OpenWindow() {}
};

class T_BotonOptions : public T_BotonMenuWindow {
 public:
  static std::shared_ptr<T_BotonOptions> createOptions(float x, float y);
  void OpenWindow() override;  // unless it is open already
};
class T_BotonStatistics : public T_BotonMenuWindow {
 public:
  std::weak_ptr<T_Ventana_StatisticsList> MyWindow;
  static std::shared_ptr<T_BotonStatistics> createS(float x, float y);
  void OpenWindow() override;
};
class T_BotonNewProfile : public T_BotonMenuWindow {
 public:
  std::weak_ptr<T_Ventana_NewPlayer_Input> MyWindow;
  static std::shared_ptr<T_BotonNewProfile> createNP(float x, float y);
  void OpenWindow() override;
};
class T_BotonChangeProfile : public T_BotonMenuWindow {
 public:
  std::weak_ptr<T_Ventana_ChangePlayerList> MyWindow;
  static std::shared_ptr<T_BotonChangeProfile> createCP(float x, float y);
  void OpenWindow() override;
};

class T_BotonOnlineHighscores : public T_BotonMenuWindow {
 public:
  std::weak_ptr<T_Ventana_OnlineHighscores> MyWindow;
  static std::shared_ptr<T_BotonOnlineHighscores> createH(float x, float y);
  void OpenWindow() override;
};

class T_GameState_Menu : public T_GameState {
 public:
  std::shared_ptr<T_BotonEmpezar_Juego> TBoton_Start;
  std::shared_ptr<T_BotonOptions> TBoton_Options;
  std::shared_ptr<T_BotonStatistics> TBoton_Statistics;
  std::shared_ptr<T_BotonQuit> TBoton_Quit;
  std::shared_ptr<T_BotonNewProfile> TBoton_UserNew;
  std::shared_ptr<T_BotonChangeProfile> TBoton_UserChange;
  std::shared_ptr<T_BotonOnlineHighscores> TBoton_Highscores;
  TextBoxPtr TextBox_Welcome;
  // True after Init when no interface language has been chosen yet (the
  // language window opener runs then).
  bool LanguageMissing = false;

  // Makes the menu the active state of StateManager and builds it.
  static std::shared_ptr<T_GameState_Menu> createme();
  virtual void Init();

  void Cleanup() override;
  // The objects' step, and what the highscore worker brought (online ids).
  void Update_Me() override;
  void DrawMe() override;
  void EndState() override;  // on to the level selection
  void Restart_State() override;

 private:
  std::weak_ptr<T_GameState_Menu> self_;
};

// Developer scene "menu": the game from its main menu.
void RegisterMenuScenes();
