// Faces: a cartoon face assembled at random from part pictures (head, hair,
// eye whites, pupils, eyelids, eyebrows, nose, mouth), tinted and resized in
// proportion to the head, whose eyebrows, eyelids and pupils move inside
// ranges fixed at assembly to show a mood. Every part is a drawable of its
// own in ObjectList; the face object itself draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "render/animation.h"
#include "render/object.h"

class T_CaraParte;
class T_CaraParte_Boca;
class T_cara;
using CaraPartePtr = std::shared_ptr<T_CaraParte>;
using CaraPtr = std::shared_ptr<T_cara>;

// Mouth moods: index into the mouth's picture arrays.
inline constexpr int kBocaTriste = 0;
inline constexpr int kBocaFeliz = 1;
inline constexpr int kBocaEnojo = 2;
inline constexpr int kBocaSorpresa = 3;
// Frames of the sad and happy mouth strips, each frame 43 x 15 pixels.
inline constexpr int kBocaFrames = 4;
inline constexpr int kBocaFrameW = 43;
inline constexpr int kBocaFrameH = 15;

// value = max − (max − min) × p / 100: p = 0 gives max, 100 gives min, and
// larger values extrapolate past min.
float CaraRango(float max, float min, int p);

class T_CaraParte : public T_Objeto {
 public:
  T_CaraParte();

  std::weak_ptr<T_CaraParte> ExtraObjeto;  // spare link, unused by the face
  float X_inParent = 0, Y_inParent = 0;
  float Anim_Max_y = 0, Anim_Min_y = 0;
  float Anim_Max_x = 0, Anim_Min_x = 0;
  float Anim_Rot_Max = 0, Anim_Rot_Min = 0;
  std::unique_ptr<T_AnimationManager> animaciones;
  float oldHandle_X = 0, oldHandle_Y = 0;
  unsigned char ShowHandles = 0;  // debug: a white cross on the part

  // A new part at (x, y), registered in ObjectList.
  static CaraPartePtr createCaraParte(float x, float y);

  void Update_Me() override;
  void DrawMe() override;

  void RestoreHandles();
  void RestoreHandleswithCenter();
  // Resizes the picture to w × h pixels (truncated, at least 1). A single
  // picture (allFrames false) is resampled from its frame 0, mirrored left to
  // right when asked, and becomes a new picture with its handle in the
  // middle; `flags` are its image flags. With allFrames, every frame of a
  // strip is resampled to w × h and the handle stays where it was.
  void ChangeProportions(float w, float h, bool mirror, bool allFrames,
                         int flags = platform::kImageDefault);
  void SetOriginsInParent();
  // Moves the picture's handle to the screen point (hx, hy), remembering by
  // how much in oldHandle_X / oldHandle_Y.
  void SetHandleInHead(float hx, float hy);
  // The picture's handle back in its middle.
  void MidHandleImage();
  void ShowHandle();

  int ImageW() const { return My_Imagen ? My_Imagen->Width() : 0; }
  int ImageH() const { return My_Imagen ? My_Imagen->Height() : 0; }

 protected:
  // Shared creation of parts and mouths.
  static void Register(const CaraPartePtr& p, float x, float y);
};

class T_CaraParte_Boca : public T_CaraParte {
 public:
  std::array<std::string, 4> Array_FilesPngs;
  std::array<platform::ImagePtr, 4> Array_Timagenes;
  int IndexActual = 0;

  static std::shared_ptr<T_CaraParte_Boca> createBoca(float x, float y);

  // Loads `file` into mood `index`: a strip of four 43 × 15 frames when
  // animated, else a single picture. Indexes outside 0 … 3 are ignored.
  void SetBocaMoodImagen(int index, const std::string& file, bool animated);
  // Shows mood `index` from its first frame (ignored outside 0 … 3 or when
  // that mood has no picture).
  void ChangeMyMood(int index);
  void UpdateImage(int index, const platform::ImagePtr& image);
  // Sad or happy mouth, and how much, from happiness against its maximum.
  void Mood_TristeFeliz(int felicidad, int maximo);
};

class T_cara : public T_Objeto {
 public:
  CaraPartePtr Parte_cabeza;
  CaraPartePtr Parte_Globo;
  CaraPartePtr Parte_Pupila;
  CaraPartePtr Parte_ParpadoSup;
  CaraPartePtr Parte_ParpadoInf;
  CaraPartePtr Parte_Ceja;
  CaraPartePtr Parte_NarizInf;
  std::shared_ptr<T_CaraParte_Boca> Parte_Boca;
  CaraPartePtr Parte_Pelo;
  CaraPartePtr Parte_Globo_izk;
  CaraPartePtr Parte_Pupila_izk;
  CaraPartePtr Parte_ParpadoSup_izk;
  CaraPartePtr Parte_ParpadoInf_izk;
  CaraPartePtr Parte_Ceja_izk;
  std::uint8_t C_Pelo_R = 0, C_Pelo_G = 0, C_Pelo_B = 0;

  // A face with its centre at (x, y), registered in ObjectList, no parts yet.
  static CaraPtr createCara(float x, float y);

  void DrawMe() override {}
  // Between expressions the face is alive (cara_reposo.cpp): now and then it
  // blinks and glances aside. One fixed step of that.
  void Update_Me() override;
  // Removes every part from ObjectList, then the face.
  void DeleteMe() override;

  void CenterCejasOnHead();
  void RestoreCejasHandles();
  void RestoreCejasHandleswithCenter();
  void MiddHandleCejas();
  void RestoreParpadosHandles();
  void RestoreCejasOldAngle();
  void DefaultCejasAngles();
  void CenterAllPartsHandles();
  void PlaceAllParts();
  void DrawAllParts(float scale);
  // The same whole-face drawing with every part handed to `draw` instead of
  // the screen (the face mosaic paints the parts into a picture).
  void DrawAllParts(float scale, const std::function<void(T_CaraParte&)>& draw);
  void ClearAllPartsAnims();

  float GetDistance_Cejas(int p) const;
  float GetDistance_Ceja_Izk(int p) const;
  float GetPosition_ParpadoSup_Der(int p) const;
  float GetPosition_ParpadoSup_Izk(int p) const;
  float GetPosition_ParpadoInf_Der(int p) const;
  float GetPosition_ParpadoInf_Izk(int p) const;
  float GetPosition_Pupila_Der_Y(int p) const;
  float GetPosition_Pupila_Izk_Y(int p) const;
  float GetPosition_Pupila_Der_x(int p) const;
  float GetPosition_Pupila_Izk_x(int p) const;
  float GetRotation_Ceja_Der(int p) const;
  float GetRotation_Ceja_Izk(int p) const;

  // Assembles a random face around (X, y) with the skin colour already set.
  void CreateRandom();
  void InitCabeza();
  void initGlobos();
  void InitPupilas(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void InitParpados();
  void initCejas(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void initBoca();
  void initNariz();
  void initPelo();

  // The fourteen parts in drawing order of DrawAllParts (empty ones skipped).
  std::array<T_CaraParte*, 14> Parts() const;
  bool Assembled() const { return Parte_Boca != nullptr; }

  // Expressions: moves queued on the parts.
  // Happiness p percent: mouth from (felicidad, maximo), eyebrows and eyelids
  // to their p positions.
  void Expresion_Felicidad(int felicidad, int maximo, int p);
  // A match: eyebrows raised by the number of matches of the turn, a glance
  // to the viewer's right and back, surprised mouth; durations ÷ speedup.
  void Expresion_Match(int cantsatisfaccion, int speedup);
  // Envy: `envidiado` gained more than `envidioso` this turn; the two faces
  // look at each other, the envied one surprised, the envious one angry.
  // The y values are the persons' screen heights.
  static void Expresion_Envidia(T_cara& envidiado, float envidiadoY, T_cara& envidioso,
                                float envidiosoY);

  // Straight vertical (or horizontal) move of a part queued on its chain;
  // `continuar` starts it where the previous queued move ends. Returns the
  // animation (for rotation keyframes).
  static SpriteAnimationPtr MoverParteY(T_CaraParte& part, float y, int ms, const std::string& bias,
                                        bool continuar = false, int delay = 0);
  static SpriteAnimationPtr MoverParteX(T_CaraParte& part, float x, int ms, const std::string& bias,
                                        bool continuar = false, int delay = 0);

  // ---- Life between expressions (cara_reposo.cpp) ----
  // A blink: the upper eyelids go down over the eyes and up again in
  // kParpadeoMs, the eyes under them closed, every 2 to 6 s. A glance: the
  // pupils a few pixels to one side for about a second, every 4 to 10 s.
  // Both are timed by the game's clock with a generator of the face's own,
  // seeded from its random assembly and position: runs stay deterministic
  // and the random numbers of the game are not touched, and no two faces of
  // a level keep in step. Neither starts while a part plays a queued move
  // (an expression), and both end at once when one begins.
  static constexpr int kParpadeoMs = 150;
  static constexpr int kParpadeoMinMs = 2000, kParpadeoMaxMs = 6000;
  static constexpr int kMiradaMinMs = 4000, kMiradaMaxMs = 10000;

  bool Parpadeando() const { return reposo_.inicioParpadeo >= 0; }
  bool MirandoAlLado() const { return reposo_.inicioMirada >= 0; }
  // Whether some part plays a queued move.
  bool EnExpresion() const;
  // Ends a blink or a glance at once, every part back where it rests. The
  // expressions and the mosaic call it before they move parts.
  void InterrumpirReposo();

 private:
  struct Reposo {
    bool preparado = false;
    std::uint32_t estado = 0;  // the face's own random numbers
    int proximoParpadeo = 0;
    int proximaMirada = 0;
    int inicioParpadeo = -1;
    std::array<float, 2> parpadoAbierto{};  // upper eyelids' y: right, left
    std::array<float, 2> parpadoCerrado{};
    int inicioMirada = -1;
    int duracionMirada = 0;
    std::array<float, 2> pupilaX{};  // pupils' x at rest: right, left
    float desvio = 0;
  };
  int Azar(int min, int max);
  void PrepararReposo(int now);
  void EmpezarParpadeo(int now);
  void AplicarParpadeo(float cierre);
  void EmpezarMirada(int now);
  void AplicarMirada(float parte);
  Reposo reposo_;
};

// A picture of the game folder, read once and then shared: every call gives a
// copy with its own handle (in the middle). With frame_w > 0 it is a strip of
// `count` frames of frame_w × frame_h. A missing picture stops the game with
// a message, like every picture the game needs.
platform::ImagePtr SharedGamePicture(const std::string& name, int frame_w = 0, int frame_h = 0,
                                     int count = 1);
// Forgets the shared pictures (tests).
void ClearFacePictureCache();
