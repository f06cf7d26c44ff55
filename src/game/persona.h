// Persons: the characters of a level. Each has happiness and its maximum, a
// row of needs to the right of its face, a personal colour, and the persons
// it envies, shown as a row of icons on discs of their colours below the
// face. A build gives a person one point per need matched; a person who
// envies someone who gained more in the same turn loses the difference.
#pragma once

#include <array>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "faces/cara.h"
#include "game/level.h"
#include "game/turn.h"
#include "render/animation.h"
#include "render/effects.h"
#include "text/textbox.h"

class T_Persona_Evento;
class T_Icon_Haterank;

// Slots of a person's row of needs: a new set of up to 12 needs may have to
// step past one hidden need left in the row, so slot numbers reach 12.
inline constexpr int kSlotsNecesidad = 13;
inline constexpr int kOpiniones = 10;
// A row of needs ends this far inside the right edge of the 800-pixel screen.
inline constexpr int kPantallaAncho = 800;
inline constexpr int kMargenFila = 4;
// Distance under which the mouse pointer counts as resting on a person.
inline constexpr int kDistanciaResaltado = 30;
inline constexpr int kResaltadoMs = 1850;

// Personal colours by id.
struct T_ColorPersona {
  int r, g, b;
};
T_ColorPersona ColorPersona(int id);

class T_Persona : public T_Objeto {
 public:
  T_Persona();
  ~T_Persona() override;

  int Felicidad = 0;
  int FelicidadMax = 0;
  std::array<std::weak_ptr<T_Persona>, kOpiniones> Array_OpinionPersona;
  std::vector<PiezaPtr> Array_Necesidad;
  int id = 0;
  int cantsatisfaccion = 0;
  int cantFelResto = 0;
  std::array<int, kSlotsNecesidad> Array_SlotsXCoords{};
  float SpaceTweenPiezas = 40;
  std::unique_ptr<T_AnimationManager> animaciones;
  unsigned char Termino = 0;
  std::list<std::shared_ptr<T_Persona_Evento>> MyEvents;       // all at once
  std::list<std::shared_ptr<T_Persona_Evento>> MyStackEvents;  // one after the other
  float EspaciodePuntosFelicidad = 70;
  float EspacioentrePuntosMatch = 45;
  TextBoxPtr Textbox_PuntosFelicidad;
  TextBoxPtr Textbox_PuntosMatch;
  TextBoxPtr Textbox_MaxFelicidad;
  int Prns_Color_R = 255, Prns_Color_G = 255, Prns_Color_B = 255;
  std::vector<std::shared_ptr<T_Icon_Haterank>> Lista_HR_Iconos;
  unsigned char rankingshowing = 0;
  std::shared_ptr<T_Timer> rankingshowing_Timer;
  int Envidias = 0;
  CaraPtr MyCara;
  std::deque<std::shared_ptr<T_Timer>> soundTimers;  // oldest first

  void Update_Me() override;
  void DrawMe() override {}
  // Removes the face, texts, needs and icons with the person.
  void DeleteMe() override;

  // max(Felicidad, 0) × 100 div FelicidadMax (0 without a maximum).
  float Get_Felcidad_Porcentaje(int flag = 0) const;
  int PorcentajeByte() const;
  // A new set of needs in a row to the right of (x, y).
  void NuevaNecesidad(int count, float x, float y);
  // Moves a new need past the slots already taken in the row.
  void NuevaPiezaSkipSlot(T_Pieza& piece);
  // A row of needs whose last slot (slots 40 pixels apart from x + 60) would
  // stand past the screen's right edge is closed up, evenly, just enough to
  // fit; a row that fits keeps its spacing.
  void CerrarFilaAlBorde(float x);
  // New needs after `delay` (below the maximum only).
  void Evento_NuevaNecesidad(int delay, int ignored = 0);
  void MatchSound_Timeset(int delay);
  void CheckEvents();
  void CheckStackEvents();
  // A person at (x, y) with `needs` needs (asked), appended to ListaPersonas.
  static PersonaPtr Createme(float x, float y, int needs, int id);
  // "Coinc-Niv1" … "Coinc-Niv7" for 1 … 7 matches this turn.
  void SounddePersona();
  void Init_HRIcons();
  void Init_MyPersonalColor();
  void set_mytext_colors();
  // Envy icons blink while the mouse pointer rests on the person.
  void TitilearRankPeople();

  // The persons this person envies, in opinion order.
  std::vector<PersonaPtr> Envidiados() const;
  // Text of the happiness number shown now.
  void RefreshFelicidadText();

 private:
  void RetireOldestSoundTimer();
};

// An envy icon: a white picture on a disc of the envied person's colour.
class T_Icon_Haterank : public T_Objeto {
 public:
  std::shared_ptr<T_Image_Whitecirclesmall1> Mylightcolor;
  int id_pers = 0;
  // The white flash of the mouse-over highlight, if any.
  std::shared_ptr<T_DummyImageCopy_forFX> HoverBlink;

  static std::shared_ptr<T_Icon_Haterank> CreateMe(float x, float y, int r, int g, int b);
  void init();
  // The disc flashes white 12 times in `duration` ms, with the sound "Enojo".
  void SetMeBlinking(int duration);
  // A quiet flash, twice in `duration` ms (the mouse-over highlight).
  void SetMeHighlighted(int duration);
  void CheckMywidth();
  void DeleteMe() override;
};

// Width of the envy icon picture, the spacing of the icon row.
extern float HaterankIconWidth;

// Faces of the level's persons, in creation order (the face mosaic reads them).
extern std::vector<CaraPtr> ListaCarasNivel;

// One envy penalty of a build: `envidioso` lost `puntos` because
// `envidiado` gained that many more, and was left with `felicidadDespues`.
struct T_PenalizacionEnvidia {
  PersonaPtr envidioso;
  PersonaPtr envidiado;
  int puntos = 0;
  int felicidadDespues = 0;
};
// The envy penalties after a build (each person's cantsatisfaccion holds its
// matches of the turn): applies them to the persons and the level's counter
// and returns them in the order they happened. Nothing when the level has
// envy switched off.
std::vector<T_PenalizacionEnvidia> CalcularPenalizacionesEnvidia();
// Applies penalties already decided (indices into ListaPersonas) to the
// persons and the level's counter, and names their persons.
std::vector<T_PenalizacionEnvidia> AplicarPenalizacionesEnvidia(
    const std::vector<T_EnvyPenalty>& penalties);
