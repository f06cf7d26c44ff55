// Cups and the face mosaic on screen: the cup counters (a cup picture with a
// number), the window that congratulates the player on a won cup and asks
// which cup to play for next, and the face mosaic as the background of the
// level selection. The pasting of faces into the mosaic is in mosaic.h.
//
// The rest of the game calls in directly: the end-of-level screen opens the
// cup window, a level start makes the face list ready and a level's end
// pastes its faces. Only the key message, in ui/, reaches the cup window's
// buttons through a hook (OpenChooseObjectiveButtons), which
// InstallAchievements() installs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/mosaic.h"
#include "render/object.h"
#include "text/textbox.h"
#include "ui/window.h"

// A cup picture at scale 0.7 with the number of cups of that colour beside it.
class T_CopaGrafico : public T_Objeto {
 public:
  TextBoxPtr TextBox_CopasNumber;
  float SeparacionTExto = 5;
  int AnchodeImagen = 0;
  // kind "Bronze", "Plata" or "Oro".
  static std::shared_ptr<T_CopaGrafico> CreateMe(float x, float y, const std::string& kind,
                                                 int count);
  // Puts the number right of the cup.
  void Init();
  void DeleteMe() override;
};

// The player's face mosaic as the screen background, centred.
class T_AchievementsBackground : public T_Objeto {
 public:
  // A profile without a mosaic picture gets a copy of the empty one first. A
  // picture that cannot be read is put aside (renamed with ".damaged") and
  // replaced by a fresh empty mosaic, so the mosaic grows again from the next
  // level on; should even that fail, the empty mosaic of the game is shown.
  static std::shared_ptr<T_AchievementsBackground> createme();
};

// The window of a won cup: the cup's picture, a congratulation, the question
// which cup to play for next and three choice buttons. At most one is open.
class T_Ventana_Choose_Objective : public T_Ventana_Default {
 public:
  // The three cup counters shown above the window (bronze, silver, gold);
  // they stay on the screen after it closes, until the screen goes or the
  // next won cup shows its own.
  std::vector<std::shared_ptr<T_CopaGrafico>> CupCounters;

  // Builds the window, centred on (x, y), and records it as the open one.
  static std::shared_ptr<T_Ventana_Choose_Objective> createChObj(float x, float y);
  // The open window, or nullptr.
  static std::shared_ptr<T_Ventana_Choose_Objective> Current();

  // MyButtons becomes [bronze, silver, gold].
  void InitButtons();
  // Buttons, the won cup's picture, title and question, the layout; the
  // pointer then lets the three buttons be clicked.
  void SetUp() override;
  // The next objective for the chosen colour, the end-of-level Continue
  // usable again, the pointer handed back (to the key message when that is
  // still open).
  void deleteMe_Extra() override;
};

// A choice button: sets the cup to play for, computes what it costs, saves
// the profile and closes its window.
class T_VentanaButton_NextObj : public T_VentanaButton_Default {
 public:
  std::uint8_t Cup = 0;  // 0 bronze, 1 silver, 2 gold
  unsigned char WhenReleased() override;

 protected:
  // The common button picture with the colour's caption, and the cup it chooses.
  template <class B>
  static std::shared_ptr<B> Make(float x, float y, const std::shared_ptr<T_ventanaSimple>& window,
                                 std::uint8_t cup, const char* captionKey) {
    auto b = std::make_shared<B>();
    b->Cup = cup;
    b->Build(x, y, "button-S-1.png", captionKey, window);
    return b;
  }
};

class T_VentanaButton_NextObj_Bronze : public T_VentanaButton_NextObj {
 public:
  static std::shared_ptr<T_VentanaButton_NextObj_Bronze> CreateNObj_Bronze(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
};

class T_VentanaButton_NextObj_plata : public T_VentanaButton_NextObj {
 public:
  static std::shared_ptr<T_VentanaButton_NextObj_plata> CreateNObj_plata(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
};

class T_VentanaButton_NextObj_Oro : public T_VentanaButton_NextObj {
 public:
  static std::shared_ptr<T_VentanaButton_NextObj_Oro> CreateNObj_Oro(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
};

// What the end-of-level screen does when the total wins the cup: the cup
// window at the screen centre and the three cup counters at y = 30 with the
// new counts.
void OpenCupWonWindow();

// The buttons of the open cup window, or none when it is closed.
std::vector<ObjetoPtr> CupWindowButtons();

// Before a level is built: its face list is made ready (created, or emptied
// when it exists).
void PrepareLevelFaces();
// At a level's end: its faces go into the player's face mosaic.
void PasteLevelFacesIntoMosaic();

// Hands the key message (ui/) the cup window's buttons through
// OpenChooseObjectiveButtons.
void InstallAchievements();

// Forgets the open cup window and the face list holder (the whole-game
// reset; the hooks are emptied with all the others).
void ResetAchievements();
