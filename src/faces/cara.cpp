/*
 * Builds random cartoon faces from part pictures and animates their expressions. Each T_CaraParte
 * is an object with its own animation manager. T_cara owns fourteen of them, and CreateRandom
 * makes them in a fixed order (head, hair, eyeballs, pupils, eyelids, brows, nose, mouth), because
 * each part is sized and placed from parts made before it. During assembly each moving part
 * records an Anim_Max and Anim_Min. The expression methods turn a percentage into a point of that
 * range with CaraRango and queue AtoB animations toward it. Pictures come through a shared cache,
 * and each part resizes its own copy.
 */
#include "faces/cara.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/random.h"
#include "platform/graphics.h"

namespace {

namespace gfx = platform::gfx;

// Decoded part pictures by file name and frame layout; each user gets a
// copy with a handle of its own.
std::map<std::tuple<std::string, int, int>, platform::ImagePtr>& Cache() {
  // Built on first use; ClearFacePictureCache empties it, after which pictures are decoded again.
  static std::map<std::tuple<std::string, int, int>, platform::ImagePtr> cache;
  return cache;
}

}  // namespace

platform::ImagePtr SharedGamePicture(const std::string& name, int frame_w, int frame_h, int count) {
  auto key = std::make_tuple(name, frame_w, count);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it == cache.end()) {
    // frame_w 0 loads a single picture; otherwise count frames of frame_w × frame_h are loaded
    // from frame 0.
    platform::ImagePtr img =
        frame_w > 0 ? LoadGameFrames(name, frame_w, frame_h, 0, count) : LoadGameImage(name);
    it = cache.emplace(key, img).first;
  }
  // The handle is centred on the copy handed out, not on the cached picture.
  auto copy = it->second->Share();
  copy->MidHandle();
  return copy;
}

namespace {
platform::ImagePtr PartPicture(const std::string& name, int frame_w = 0, int frame_h = 0,
                               int count = 1) {
  return SharedGamePicture(name, frame_w, frame_h, count);
}
// A part shows a picture of the game folder (its file name kept in ImagePath).
void Show(T_CaraParte& part, const std::string& file) {
  part.ImagePath = file;
  part.My_Imagen = PartPicture(file);
  part.HasAppearance = 1;
}

int Whole(float v) {
  return static_cast<int>(v);
}  // truncation toward zero

std::string Numbered(const char* stem, int k) {
  // Numbered("cara-pelo", 7) gives "cara-pelo7.png".
  return stem + std::to_string(k) + ".png";
}

}  // namespace

void ClearFacePictureCache() {
  Cache().clear();
}

float CaraRango(float max, float min, int p) {
  // p = 0 gives max and 100 gives min, and values outside that range extrapolate; with max 10 and
  // min 30, p = 25 gives 10 − (−20) × 0.25 = 15.
  return max - (max - min) * static_cast<float>(p) / 100.0f;
}

// ---------------------------------------------------------------------------
// T_CaraParte

T_CaraParte::T_CaraParte() : animaciones(T_AnimationManager::createMe(this)) {}

void T_CaraParte::Register(const CaraPartePtr& p, float x, float y) {
  // Places the part and registers it with itself as owner; every part factory goes through here.
  p->SetOnCreationProps(x, y, p);
}

CaraPartePtr T_CaraParte::createCaraParte(float x, float y) {
  auto p = std::make_shared<T_CaraParte>();
  Register(p, x, y);
  return p;
}

void T_CaraParte::Update_Me() {
  // Old properties are saved before the animations move the part, so they hold the previous step's
  // values.
  StoreOldProperties();
  animaciones->Update();
}

void T_CaraParte::DrawMe() {
  T_Objeto::DrawMe();
  // The handle cross is drawn after the picture so it stays on top.
  ShowHandle();
}

void T_CaraParte::RestoreHandles() {
  // Shifts the part back by the offset last stored by SetHandleInHead; the image handle is not
  // touched.
  X -= oldHandle_X;
  y -= oldHandle_Y;
}

namespace {
float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
}  // namespace

void T_CaraParte::RestoreHandleswithCenter() {
  // Like RestoreHandles but stops half the image short: offset 30 on a 20-wide image moves X by
  // 20, and a zero offset moves nothing.
  X -= oldHandle_X - Sign(oldHandle_X) * (static_cast<float>(ImageW()) / 2.0f);
  y -= oldHandle_Y - Sign(oldHandle_Y) * (static_cast<float>(ImageH()) / 2.0f);
}

void T_CaraParte::ChangeProportions(float w, float h, bool mirror, bool allFrames, int flags) {
  if (!My_Imagen) return;
  // Sizes are truncated and kept at least 1: 0.4 × 12.7 becomes 1 × 12.
  const int iw = std::max(1, Whole(w));
  const int ih = std::max(1, Whole(h));
  if (!allFrames) {
    // Only frame 0 survives; the result is a single-frame image with a centred handle and the
    // given flags.
    platform::Pixmap px = My_Imagen->FramePixels(0).Resized(iw, ih);
    if (mirror) px = px.Mirrored();
    My_Imagen = platform::Image::FromPixmap(std::move(px), 0, 0, 1, flags);
    My_Imagen->MidHandle();
    HasAppearance = 1;
    return;
  }
  // The animated path resizes every frame into one horizontal strip and keeps the image's previous
  // handle and flags.
  const int frames = std::max(1, My_Imagen->Frames());
  platform::Pixmap strip(iw * frames, ih);
  for (int f = 0; f < frames; ++f) {
    platform::Pixmap one = My_Imagen->FramePixels(f).Resized(iw, ih);
    if (mirror) one = one.Mirrored();
    strip.Blit(one, iw * f, 0);
  }
  // Read before My_Imagen is replaced by the strip.
  const float hx = My_Imagen->HandleX(), hy = My_Imagen->HandleY();
  My_Imagen = platform::Image::FromPixmap(std::move(strip), iw, ih, frames, My_Imagen->Flags());
  My_Imagen->SetHandle(hx, hy);
}

void T_CaraParte::SetOriginsInParent() {
  // Keeps the place given at assembly.
  X_inParent = X;
  Y_inParent = y;
}

void T_CaraParte::SetHandleInHead(float hx, float hy) {
  // (a, b) is the head point relative to the part: with the part at (120, 80) and the head at
  // (100, 100), the handle moves by (−20, 20). The offset is kept for RestoreHandles and
  // DrawAllParts.
  const float a = hx - X, b = hy - y;
  if (My_Imagen) My_Imagen->SetHandle(My_Imagen->HandleX() + a, My_Imagen->HandleY() + b);
  oldHandle_X = a;
  oldHandle_Y = b;
}

void T_CaraParte::MidHandleImage() {
  if (My_Imagen) My_Imagen->MidHandle();
}

void T_CaraParte::ShowHandle() {
  // Draws a white cross 9 units across at the part's position, resetting alpha, scale and rotation
  // first so the part's own settings do not bend it.
  if (!ShowHandles) return;
  gfx::SetColor(255, 255, 255);
  gfx::SetAlpha(1);
  gfx::SetScale(1, 1);
  gfx::SetRotation(0);
  gfx::DrawLine(X - 4, y, X + 4, y);
  gfx::DrawLine(X, y - 4, X, y + 4);
}

// ---------------------------------------------------------------------------
// T_CaraParte_Boca

std::shared_ptr<T_CaraParte_Boca> T_CaraParte_Boca::createBoca(float x, float y) {
  auto b = std::make_shared<T_CaraParte_Boca>();
  Register(b, x, y);
  return b;
}

void T_CaraParte_Boca::SetBocaMoodImagen(int index, const std::string& file, bool animated) {
  // Only slots 0 … 3 exist; other indices are ignored.
  if (index < 0 || index > 3) return;
  Array_FilesPngs[index] = file;
  // Animated moods load kBocaFrames frames of kBocaFrameW × kBocaFrameH; the others load one
  // picture.
  Array_Timagenes[index] =
      animated ? PartPicture(file, kBocaFrameW, kBocaFrameH, kBocaFrames) : PartPicture(file);
}

void T_CaraParte_Boca::ChangeMyMood(int index) {
  // A slot with no picture yet is ignored, and the current mood stays.
  if (index < 0 || index > 3 || !Array_Timagenes[index]) return;
  My_Imagen = Array_Timagenes[index];
  ImagePath = Array_FilesPngs[index];
  HasAppearance = 1;
  IndexActual = index;
  // The new mood starts from its first frame.
  My_Frame = 0;
}

void T_CaraParte_Boca::UpdateImage(int index, const platform::ImagePtr& image) {
  if (index < 0 || index > 3) return;
  // Stores a picture without showing it; initBoca uses this to put back a resized mood.
  Array_Timagenes[index] = image;
}

void T_CaraParte_Boca::Mood_TristeFeliz(int felicidad, int maximo) {
  // A level always has a positive maximum; a face without one reads as
  // perfectly content rather than dividing by zero.
  int pct = maximo > 0 ? felicidad * 100 / maximo : 100;
  // Anything over the maximum counts as 100%.
  if (felicidad > maximo) pct = 100;
  struct Row {
    int min, mood, frame;
  };
  // The first row whose min is at most pct wins. 7 of 10 gives 70, so happy frame 1; 20% gives sad
  // frame 2; below 13%, including any negative value, gives sad frame 3.
  static constexpr Row kRows[] = {{87, kBocaFeliz, 3}, {75, kBocaFeliz, 2},  {63, kBocaFeliz, 1},
                                  {50, kBocaFeliz, 0}, {38, kBocaTriste, 0}, {25, kBocaTriste, 1},
                                  {13, kBocaTriste, 2}};
  int mood = kBocaTriste, frame = 3;
  for (const Row& r : kRows) {
    if (pct >= r.min) {
      mood = r.mood;
      frame = r.frame;
      break;
    }
  }
  ChangeMyMood(mood);
  // Set after ChangeMyMood, which resets the frame to 0.
  My_Frame = frame;
}

// ---------------------------------------------------------------------------
// T_cara

CaraPtr T_cara::createCara(float x, float y) {
  auto c = std::make_shared<T_cara>();
  c->SetOnCreationProps(x, y, c);
  return c;
}

std::array<T_CaraParte*, 14> T_cara::Parts() const {
  // This order is also the drawing order: head first, nose last, brows over the hair.
  return {Parte_cabeza.get(),         Parte_Boca.get(),           Parte_Globo.get(),
          Parte_Globo_izk.get(),      Parte_Pupila.get(),         Parte_Pupila_izk.get(),
          Parte_ParpadoInf.get(),     Parte_ParpadoInf_izk.get(), Parte_ParpadoSup.get(),
          Parte_ParpadoSup_izk.get(), Parte_Pelo.get(),           Parte_Ceja.get(),
          Parte_Ceja_izk.get(),       Parte_NarizInf.get()};
}

void T_cara::DeleteMe() {
  // Parts are deleted before the face, and the null slots of an unassembled face are skipped.
  for (T_CaraParte* p : Parts()) {
    if (p) p->DeleteMe();
  }
  T_Objeto::DeleteMe();
}

void T_cara::CenterCejasOnHead() {
  // Points both brows' handles at the face position.
  if (Parte_Ceja) Parte_Ceja->SetHandleInHead(X, y);
  if (Parte_Ceja_izk) Parte_Ceja_izk->SetHandleInHead(X, y);
}

void T_cara::RestoreCejasHandles() {
  if (Parte_Ceja) Parte_Ceja->RestoreHandles();
  if (Parte_Ceja_izk) Parte_Ceja_izk->RestoreHandles();
}

void T_cara::RestoreCejasHandleswithCenter() {
  if (Parte_Ceja) Parte_Ceja->RestoreHandleswithCenter();
  if (Parte_Ceja_izk) Parte_Ceja_izk->RestoreHandleswithCenter();
}

void T_cara::MiddHandleCejas() {
  if (Parte_Ceja) Parte_Ceja->MidHandleImage();
  if (Parte_Ceja_izk) Parte_Ceja_izk->MidHandleImage();
}

void T_cara::RestoreParpadosHandles() {
  // Re-centres the lower lids' image handles; their positions stay.
  if (Parte_ParpadoInf) Parte_ParpadoInf->MidHandleImage();
  if (Parte_ParpadoInf_izk) Parte_ParpadoInf_izk->MidHandleImage();
}

void T_cara::RestoreCejasOldAngle() {
  // Brings back the angle CenterAllPartsHandles saved.
  if (Parte_Ceja) Parte_Ceja->Angulo = Parte_Ceja->OldAngulo;
  if (Parte_Ceja_izk) Parte_Ceja_izk->Angulo = Parte_Ceja_izk->OldAngulo;
}

void T_cara::DefaultCejasAngles() {
  if (Parte_Ceja) Parte_Ceja->Angulo = 0;
  if (Parte_Ceja_izk) Parte_Ceja_izk->Angulo = 0;
}

void T_cara::CenterAllPartsHandles() {
  // Does nothing until the face is assembled; the parts below are used without null checks.
  if (!Assembled()) return;
  Parte_Boca->SetHandleInHead(X, y);
  for (T_CaraParte* c : {Parte_Ceja.get(), Parte_Ceja_izk.get()}) {
    // Each brow is levelled before its handle moves, and its old angle is kept in OldAngulo for
    // RestoreCejasOldAngle.
    c->OldAngulo = c->Angulo;
    c->Angulo = 0;
    c->SetHandleInHead(X, y);
  }
  // Every part but the head takes the face position as its handle point.
  for (T_CaraParte* p :
       {Parte_Globo.get(), Parte_Globo_izk.get(), Parte_NarizInf.get(), Parte_ParpadoInf.get(),
        Parte_ParpadoInf_izk.get(), Parte_ParpadoSup.get(), Parte_ParpadoSup_izk.get(),
        Parte_Pelo.get(), Parte_Pupila.get(), Parte_Pupila_izk.get()}) {
    p->SetHandleInHead(X, y);
  }
}

void T_cara::PlaceAllParts() {
  for (T_CaraParte* p : Parts()) {
    if (!p) continue;
    // Moves every part onto the face point, dropping the offsets set at assembly.
    p->X = X;
    p->y = y;
  }
}

void T_cara::DrawAllParts(float s) {
  // The one-argument form draws each part normally; the other lets a caller draw them another way
  // at the same scale.
  DrawAllParts(s, [](T_CaraParte& p) { p.DrawMe(); });
}

void T_cara::DrawAllParts(float s, const std::function<void(T_CaraParte&)>& draw) {
  if (!Assembled()) return;
  for (T_CaraParte* p : {Parte_cabeza.get(), static_cast<T_CaraParte*>(Parte_Boca.get()),
                         Parte_Globo.get(), Parte_Globo_izk.get(), Parte_Pupila.get(),
                         Parte_Pupila_izk.get(), Parte_ParpadoInf.get(), Parte_ParpadoInf_izk.get(),
                         Parte_ParpadoSup.get(), Parte_ParpadoSup_izk.get(), Parte_Pelo.get()}) {
    p->Escala = s;
  }
  for (T_CaraParte* c : {Parte_Ceja.get(), Parte_Ceja_izk.get()}) {
    // Brows are shifted by their stored offset times s²: offset 20 at s = 0.5 moves them 5 units.
    c->X += c->oldHandle_X * s * s;
    c->y += c->oldHandle_Y * s * s;
    c->Escala = s;
  }
  Parte_NarizInf->Escala = s;
  for (T_CaraParte* p : Parts()) {
    if (p) draw(*p);
  }
  // Scale goes back to 1 for every part after drawing, so updates never see the drawing scale.
  for (T_CaraParte* p : Parts()) {
    if (p) p->Escala = 1;
  }
}

void T_cara::ClearAllPartsAnims() {
  // InterrumpirReposo runs first, then each part's queued animations are dropped.
  InterrumpirReposo();
  for (T_CaraParte* p : Parts()) {
    if (p) p->animaciones->ClearAnims();
  }
}

// ---- Expression ranges -----------------------------------------------------

namespace {
float RangoY(const CaraPartePtr& p, int pct) {
  // A part not yet made gives 0 instead of a range.
  return p ? CaraRango(p->Anim_Max_y, p->Anim_Min_y, pct) : 0.0f;
}
float RangoX(const CaraPartePtr& p, int pct) {
  return p ? CaraRango(p->Anim_Max_x, p->Anim_Min_x, pct) : 0.0f;
}
float RangoRot(const CaraPartePtr& p, int pct) {
  return p ? CaraRango(p->Anim_Rot_Max, p->Anim_Rot_Min, pct) : 0.0f;
}
}  // namespace

float T_cara::GetDistance_Cejas(int p) const {
  return RangoY(Parte_Ceja, p);
}
float T_cara::GetDistance_Ceja_Izk(int p) const {
  return RangoY(Parte_Ceja_izk, p);
}
float T_cara::GetPosition_ParpadoSup_Der(int p) const {
  return RangoY(Parte_ParpadoSup, p);
}
float T_cara::GetPosition_ParpadoSup_Izk(int p) const {
  return RangoY(Parte_ParpadoSup_izk, p);
}
float T_cara::GetPosition_ParpadoInf_Der(int p) const {
  return RangoY(Parte_ParpadoInf, p);
}
float T_cara::GetPosition_ParpadoInf_Izk(int p) const {
  return RangoY(Parte_ParpadoInf_izk, p);
}
float T_cara::GetPosition_Pupila_Der_Y(int p) const {
  return RangoY(Parte_Pupila, p);
}
float T_cara::GetPosition_Pupila_Izk_Y(int p) const {
  return RangoY(Parte_Pupila_izk, p);
}
float T_cara::GetPosition_Pupila_Der_x(int p) const {
  return RangoX(Parte_Pupila, p);
}
float T_cara::GetPosition_Pupila_Izk_x(int p) const {
  return RangoX(Parte_Pupila_izk, p);
}
float T_cara::GetRotation_Ceja_Der(int p) const {
  return RangoRot(Parte_Ceja, p);
}
float T_cara::GetRotation_Ceja_Izk(int p) const {
  return RangoRot(Parte_Ceja_izk, p);
}

// ---- Assembly ----------------------------------------------------------------

void T_cara::CreateRandom() {
  // An assembled face is never rebuilt.
  if (Assembled()) return;
  InitCabeza();
  // Hair channels are 100 … 255, so hair is never dark; the brows get the same colour below.
  C_Pelo_R = static_cast<std::uint8_t>(Rand(100, 255));
  C_Pelo_G = static_cast<std::uint8_t>(Rand(100, 255));
  C_Pelo_B = static_cast<std::uint8_t>(Rand(100, 255));
  initPelo();
  initGlobos();
  // Pupil red and green are 150 … 255, blue 10 … 255.
  const auto b = static_cast<std::uint8_t>(Rand(10, 255));
  const auto g = static_cast<std::uint8_t>(Rand(150, 255));
  const auto r = static_cast<std::uint8_t>(Rand(150, 255));
  InitPupilas(r, g, b);
  InitParpados();
  initCejas(C_Pelo_R, C_Pelo_G, C_Pelo_B);
  initNariz();
  initBoca();
}

void T_cara::InitCabeza() {
  Parte_cabeza = T_CaraParte::createCaraParte(X, y);
  Parte_cabeza->SetupColors(C_red, C_Green, C_Blue);
  Show(*Parte_cabeza, Numbered("cara-cabez", Rand(0, 8)));
  // Width gains a quarter and height a random 1/6 … 1/4: an 80 × 100 picture becomes 100 × 116 …
  // 125.
  const int w = Parte_cabeza->ImageW(), h = Parte_cabeza->ImageH();
  // Unfiltered and colour-keyed, like the original head pictures.
  Parte_cabeza->ChangeProportions(static_cast<float>(w + w / 4),
                                  static_cast<float>(h + Rand(h / 6, h / 4)), false, false,
                                  platform::kImageMasked);
}

void T_cara::initPelo() {
  // Uses the stretched head size: hair is up to a fifth wider than the head, 1/1.7 of its height,
  // and raised by a third of the head height.
  const int hw = Parte_cabeza->ImageW(), hh = Parte_cabeza->ImageH();
  Parte_Pelo = T_CaraParte::createCaraParte(Parte_cabeza->X, Parte_cabeza->y);
  Parte_Pelo->SetupColors(C_Pelo_R, C_Pelo_G, C_Pelo_B);
  Show(*Parte_Pelo, Numbered("cara-pelo", Rand(0, 14)));
  Parte_Pelo->ChangeProportions(static_cast<float>(hw + Rand(0, hw / 5)),
                                static_cast<float>(hh) / 1.7f, false, false,
                                platform::kImageMasked);
  Parte_Pelo->y -= static_cast<float>(hh / 3);
}

void T_cara::initGlobos() {
  const int hw = Parte_cabeza->ImageW(), hh = Parte_cabeza->ImageH();
  // Both eyeballs share one file and one size.
  const std::string file = Numbered("cara-globo", Rand(0, 2));
  const int w = hw / 3 - Rand(0, hw / 12);
  // For a 100 × 120 head: width 33 minus 0 … 8, height 40 minus 0 … 8.
  const int h = hh / 3 - Rand(0, hw / 12);
  Parte_Globo = T_CaraParte::createCaraParte(Parte_cabeza->X, Parte_cabeza->y);
  Show(*Parte_Globo, file);
  Parte_Globo->ChangeProportions(static_cast<float>(w), static_cast<float>(h), false, false);
  Parte_Globo_izk = T_CaraParte::createCaraParte(Parte_cabeza->X, Parte_cabeza->y);
  Show(*Parte_Globo_izk, file);
  Parte_Globo_izk->ChangeProportions(static_cast<float>(w), static_cast<float>(h), false, false);
  // For the same head: 13 units up and 22 to each side, the right eyeball toward +X.
  const float up = static_cast<float>((hh / 3) / 3);
  const float side = static_cast<float>(hw / 3) / 1.5f;
  Parte_Globo->y -= up;
  Parte_Globo_izk->y -= up;
  Parte_Globo->X += side;
  Parte_Globo_izk->X -= side;
  Parte_Globo->SetOriginsInParent();
  Parte_Globo_izk->SetOriginsInParent();
}

void T_cara::InitPupilas(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int gw = Parte_Globo->ImageW(), gh = Parte_Globo->ImageH();
  // The pupil side lies between gw/2.7 and gw/2.1, truncated: a 30-wide eyeball gives 11 … 14.
  const int s = Rand(Whole(static_cast<float>(gw) / 2.7f), Whole(static_cast<float>(gw) / 2.1f));
  const float fs = static_cast<float>(s);
  Parte_Pupila = T_CaraParte::createCaraParte(Parte_Globo->X, Parte_Globo->y);
  Show(*Parte_Pupila, "cara-pupila0.png");
  Parte_Pupila->ChangeProportions(fs, fs, false, false);
  Parte_Pupila_izk = T_CaraParte::createCaraParte(Parte_Globo_izk->X, Parte_Globo_izk->y);
  Show(*Parte_Pupila_izk, "cara-pupila0.png");
  Parte_Pupila_izk->ChangeProportions(fs, fs, false, false);
  Parte_Pupila->SetupColors(r, g, b);
  Parte_Pupila_izk->SetupColors(r, g, b);

  const float glx = Parte_Globo->X, gly = Parte_Globo->y;
  const float hgw = static_cast<float>(gw / 2), hgh = static_cast<float>(gh / 2);
  const float hs = static_cast<float>(s / 2);
  // Travel limits are absolute coordinates taken at assembly; the vertical ones are inset by the
  // whole pupil size, the horizontal ones by half of it.
  Parte_Pupila->Anim_Min_y = gly - hgh + fs;
  Parte_Pupila->Anim_Max_y = gly + hgh - fs;
  Parte_Pupila->Anim_Min_x = glx - hgw + hs;
  Parte_Pupila->Anim_Max_x = glx + hgw - hs;
  const float lx = Parte_Globo_izk->X;
  // The left pupil shares the right one's heights and gets its own horizontal range.
  Parte_Pupila_izk->Anim_Min_y = Parte_Pupila->Anim_Min_y;
  Parte_Pupila_izk->Anim_Max_y = Parte_Pupila->Anim_Max_y;
  Parte_Pupila_izk->Anim_Min_x = lx - hgw + hs;
  Parte_Pupila_izk->Anim_Max_x = lx + hgw - hs;
}

void T_cara::InitParpados() {
  const int gw = Parte_Globo->ImageW(), gh = Parte_Globo->ImageH();
  const float glx = Parte_Globo->X, gly = Parte_Globo->y;
  const float half = static_cast<float>(gh / 2);
  // p = 0 puts the lids nearest the eye's centre: with an eyeball 30 high, upper lids range gly −
  // 5 … gly − 15 and lower lids gly + 7 … gly + 15.
  const float supMax = gly - static_cast<float>((gh / 2) / 3), supMin = gly - half;
  const float infMax = gly + static_cast<float>((gh / 2) / 2), infMin = gly + half;
  const std::string supFile = Numbered("cara-parpaSup", Rand(0, 5));
  const std::string infFile = Numbered("cara-parpaInf", Rand(0, 4));

  auto make = [&](float x, const std::string& file, float max, float min, bool mirror,
                  float shift) {
    CaraPartePtr p = T_CaraParte::createCaraParte(x, gly);
    p->Anim_Max_y = max;
    p->Anim_Min_y = min;
    Show(*p, file);
    // Each lid is as wide as the eyeball and half as high, then moved half that height off the
    // eye's centre; the left lids are mirrored.
    p->ChangeProportions(static_cast<float>(gw), half, mirror, false);
    p->y += shift;
    p->SetupColors(C_red, C_Green, C_Blue);
    return p;
  };
  Parte_ParpadoSup = make(glx, supFile, supMax, supMin, false, -half);
  Parte_ParpadoInf = make(glx, infFile, infMax, infMin, false, half);
  const float lx = Parte_Globo_izk->X;
  Parte_ParpadoSup_izk = make(lx, supFile, supMax, supMin, true, -half);
  Parte_ParpadoInf_izk = make(lx, infFile, infMax, infMin, true, half);
}

void T_cara::initCejas(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  C_Pelo_R = r;
  C_Pelo_G = g;
  C_Pelo_B = b;
  const int hh = Parte_cabeza->ImageH();
  const int gh = Parte_Globo->ImageH();
  const float hy = Parte_cabeza->y;
  const float gly = Parte_Globo->y;
  // The brows' 100% height sits above the eyeball by half plus a sixth of its height.
  const float minY = gly - static_cast<float>(gh / 2) - static_cast<float>(gh / 6);
  const std::string file = Numbered("cara-ceja", Rand(0, 7));

  Parte_Ceja = T_CaraParte::createCaraParte(Parte_ParpadoSup->X, Parte_ParpadoSup->y);
  // Each brow draws its own 0% height: the head's top edge plus gh/4 … gh.
  Parte_Ceja->Anim_Max_y = hy - static_cast<float>(hh / 2 - Rand(gh / 4, gh));
  Parte_Ceja->Anim_Min_y = minY;
  Show(*Parte_Ceja, file);
  const int lw = Parte_ParpadoSup->ImageW();
  const int ch = Parte_Ceja->ImageH();
  // Width is the lid width, less up to a fifth, plus up to a quarter; both brows get the same
  // size, the left one mirrored.
  const float w = static_cast<float>(lw - Rand(0, lw / 5) + Rand(0, lw / 4));
  const float h = static_cast<float>(ch) / 1.5f + static_cast<float>(Rand(0, ch / 2));
  Parte_Ceja->ChangeProportions(w, h, false, false);

  Parte_Ceja_izk = T_CaraParte::createCaraParte(Parte_ParpadoSup_izk->X, Parte_ParpadoSup_izk->y);
  Parte_Ceja_izk->Anim_Max_y = hy - static_cast<float>(hh / 2 - Rand(gh / 4, gh));
  Parte_Ceja_izk->Anim_Min_y = minY;
  Show(*Parte_Ceja_izk, file);
  Parte_Ceja_izk->ChangeProportions(w, h, true, false);

  // The rotation ranges are opposite, so the brows tilt as mirror images: at 40% the right is 30 −
  // 60 × 0.4 = 6 and the left −6; at 50% both are level.
  Parte_Ceja->Anim_Rot_Max = 30;
  Parte_Ceja->Anim_Rot_Min = -30;
  Parte_Ceja_izk->Anim_Rot_Max = -30;
  Parte_Ceja_izk->Anim_Rot_Min = 30;
  const float up = static_cast<float>(Parte_ParpadoSup->ImageH() / 2);
  // Both brows are raised half an upper-lid height from the lid position.
  for (T_CaraParte* c : {Parte_Ceja.get(), Parte_Ceja_izk.get()}) {
    c->y -= up;
    c->SetupColors(C_Pelo_R, C_Pelo_G, C_Pelo_B);
  }
}

void T_cara::initNariz() {
  const int hh = Parte_cabeza->ImageH();
  const int gw = Parte_Globo->ImageW(), gh = Parte_Globo->ImageH();
  Parte_NarizInf = T_CaraParte::createCaraParte(Parte_cabeza->X, Parte_cabeza->y);
  Parte_NarizInf->SetupColors(C_red, C_Green, C_Blue);
  Show(*Parte_NarizInf, Numbered("cara-narizi", Rand(0, 5)));
  // Rand takes its bounds in either order, so a gh/3 above hh/4 still gives a height.
  Parte_NarizInf->ChangeProportions(static_cast<float>(gw),
                                    static_cast<float>(Rand(gh / 3, hh / 4)), false, false);
  Parte_NarizInf->y += static_cast<float>(Rand(0, 5));
}

void T_cara::initBoca() {
  const int hw = Parte_cabeza->ImageW(), hh = Parte_cabeza->ImageH();
  Parte_Boca = T_CaraParte_Boca::createBoca(Parte_cabeza->X, Parte_cabeza->y);
  // The set number n picks four files: sad and happy are animated, angry and surprised are single
  // pictures.
  const int n = Rand(0, 2);
  const std::string set = "cara-boca" + std::to_string(n);
  Parte_Boca->SetBocaMoodImagen(kBocaTriste, set + "-tri-a.png", true);
  Parte_Boca->SetBocaMoodImagen(kBocaFeliz, set + "-fel-a.png", true);
  Parte_Boca->SetBocaMoodImagen(kBocaEnojo, set + "-eno.png", false);
  Parte_Boca->SetBocaMoodImagen(kBocaSorpresa, set + "-sor.png", false);
  Parte_Boca->ChangeMyMood(kBocaTriste);
  // Uses the brow height, so initCejas must already have run.
  const int bh = Parte_Ceja->ImageH();
  const float mw = static_cast<float>(hw / 3 + Rand(0, hw / 5));
  const float mh = static_cast<float>(hh) / 5.5f + static_cast<float>(Rand(0, bh / 4));
  // ChangeProportions works on the current picture, so each mood is shown, resized and stored back
  // in turn; the animated moods resize every frame.
  Parte_Boca->ChangeProportions(mw, mh, false, true);
  Parte_Boca->UpdateImage(kBocaTriste, Parte_Boca->My_Imagen);
  Parte_Boca->ChangeMyMood(kBocaFeliz);
  Parte_Boca->ChangeProportions(mw, mh, false, true);
  Parte_Boca->UpdateImage(kBocaFeliz, Parte_Boca->My_Imagen);
  Parte_Boca->ChangeMyMood(kBocaEnojo);
  Parte_Boca->ChangeProportions(mw, mh, false, false);
  Parte_Boca->UpdateImage(kBocaEnojo, Parte_Boca->My_Imagen);
  Parte_Boca->ChangeMyMood(kBocaSorpresa);
  // Surprise is a third of the width and half the height.
  Parte_Boca->ChangeProportions(mw / 3.0f, mh / 2.0f, false, false);
  Parte_Boca->UpdateImage(kBocaSorpresa, Parte_Boca->My_Imagen);
  // Ends on the sad mood before lowering the mouth.
  Parte_Boca->ChangeMyMood(kBocaTriste);
  // Lowered by a sixth of the head height plus 5 … hh/6: a head 120 high gives 25 … 40.
  Parte_Boca->y += static_cast<float>((hh / 2) / 3 + Rand(5, (hh / 3) / 2));
}

// ---- Expressions -------------------------------------------------------------

SpriteAnimationPtr T_cara::MoverParteY(T_CaraParte& part, float yy, int ms, const std::string& bias,
                                       bool continuar, int delay) {
  // Moves from the truncated current position to (X, yy) over ms milliseconds, after `delay`,
  // passing continuar on as 1 or 0.
  auto a =
      part.animaciones->NewAnimation("AtoB", Whole(part.X), Whole(part.y), Whole(part.X), Whole(yy),
                                     ms, bias, 0, 0, 0, 0, 0, delay, continuar ? 1 : 0);
  // A continued vertical move keeps the x where the previous move ends.
  if (continuar) a->xDestino = a->xOrigen;
  return a;
}

SpriteAnimationPtr T_cara::MoverParteX(T_CaraParte& part, float xx, int ms, const std::string& bias,
                                       bool continuar, int delay) {
  auto a =
      part.animaciones->NewAnimation("AtoB", Whole(part.X), Whole(part.y), Whole(xx), Whole(part.y),
                                     ms, bias, 0, 0, 0, 0, 0, delay, continuar ? 1 : 0);
  // A continued horizontal move keeps the height where the previous move ends.
  if (continuar) a->yDestino = a->yOrigen;
  return a;
}

void T_cara::Expresion_Felicidad(int felicidad, int maximo, int p) {
  if (!Assembled()) return;
  InterrumpirReposo();
  // The mouth follows felicidad out of maximo; brows and lids follow p.
  Parte_Boca->Mood_TristeFeliz(felicidad, maximo);
  // Brows move in 400 ms and tilt to their 40% angle in 100 ms; lids take 500 ms.
  MoverParteY(*Parte_Ceja_izk, GetDistance_Ceja_Izk(p), 400, "biasboth")
      ->SetRotationTrails(GetRotation_Ceja_Izk(40), 100, "biasboth");
  MoverParteY(*Parte_Ceja, GetDistance_Cejas(p), 400, "biasboth")
      ->SetRotationTrails(GetRotation_Ceja_Der(40), 100, "biasboth");
  MoverParteY(*Parte_ParpadoInf_izk, GetPosition_ParpadoInf_Izk(p), 500, "biasboth");
  MoverParteY(*Parte_ParpadoInf, GetPosition_ParpadoInf_Der(p), 500, "biasboth");
  MoverParteY(*Parte_ParpadoSup_izk, GetPosition_ParpadoSup_Izk(p), 500, "biasboth");
  MoverParteY(*Parte_ParpadoSup, GetPosition_ParpadoSup_Der(p), 500, "biasboth");
}

void T_cara::Expresion_Match(int cantsatisfaccion, int speedup) {
  if (!Assembled()) return;
  InterrumpirReposo();
  // A speedup below 1 counts as 1; 2 halves every time, giving 200, 100, 300 and 500 ms.
  const int sp = speedup < 1 ? 1 : speedup;
  // Satisfaction 3 gives 70%; the sum is narrowed to a byte.
  const int v = static_cast<std::uint8_t>(cantsatisfaccion * 10 + 40);
  MoverParteY(*Parte_Ceja_izk, GetDistance_Ceja_Izk(v), 400 / sp, "biasout", true)
      ->SetRotationTrails(GetRotation_Ceja_Izk(50), 100, "biasout");
  MoverParteY(*Parte_Ceja, GetDistance_Cejas(v), 400 / sp, "biasout", true)
      ->SetRotationTrails(GetRotation_Ceja_Der(50), 100, "biasout");
  // The pupils dart to their 0% side, then after the delay return to the middle.
  MoverParteX(*Parte_Pupila, GetPosition_Pupila_Der_x(0), 200 / sp, "biasboth", true);
  MoverParteX(*Parte_Pupila_izk, GetPosition_Pupila_Izk_x(0), 200 / sp, "biasboth", true);
  MoverParteX(*Parte_Pupila, GetPosition_Pupila_Der_x(50), 600 / sp, "biasboth", true, 1000 / sp);
  MoverParteX(*Parte_Pupila_izk, GetPosition_Pupila_Izk_x(50), 600 / sp, "biasboth", true,
              1000 / sp);
  Parte_Boca->ChangeMyMood(kBocaSorpresa);
}

void T_cara::Expresion_Envidia(T_cara& a, float ay, T_cara& b, float by) {
  // Needs both faces assembled; otherwise neither changes.
  if (!a.Assembled() || !b.Assembled()) return;
  a.InterrumpirReposo();
  b.InterrumpirReposo();
  // Face a's brows go to 100% height, the right one at its 0% angle of 30 and the left at −30.
  MoverParteY(*a.Parte_Ceja_izk, a.GetDistance_Ceja_Izk(100), 400, "biasboth")
      ->SetRotationTrails(a.GetRotation_Ceja_Izk(0), 100, "biasboth");
  MoverParteY(*a.Parte_Ceja, a.GetDistance_Cejas(100), 400, "biasboth")
      ->SetRotationTrails(a.GetRotation_Ceja_Der(0), 100, "biasboth");
  const bool aLower = ay > by;
  // The lower face looks up at the other, the higher one down.
  const int aLook = aLower ? 100 : 0;
  const int bLook = aLower ? 0 : 100;
  MoverParteY(*a.Parte_Pupila, a.GetPosition_Pupila_Der_Y(aLook), 200, "biasboth");
  MoverParteY(*a.Parte_Pupila_izk, a.GetPosition_Pupila_Izk_Y(aLook), 200, "biasboth");
  // The lower face's upper lids and the higher face's lower lids move to 100%; the pattern swaps
  // when a is the higher face.
  if (aLower) {
    MoverParteY(*a.Parte_ParpadoSup_izk, a.GetPosition_ParpadoSup_Izk(100), 200, "biasboth");
    MoverParteY(*a.Parte_ParpadoSup, a.GetPosition_ParpadoSup_Der(100), 200, "biasboth");
  } else {
    MoverParteY(*a.Parte_ParpadoInf_izk, a.GetPosition_ParpadoInf_Izk(100), 200, "biasboth");
    MoverParteY(*a.Parte_ParpadoInf, a.GetPosition_ParpadoInf_Der(100), 200, "biasboth");
  }
  MoverParteY(*b.Parte_Pupila, b.GetPosition_Pupila_Der_Y(bLook), 200, "biasboth");
  MoverParteY(*b.Parte_Pupila_izk, b.GetPosition_Pupila_Izk_Y(bLook), 200, "biasboth");
  if (aLower) {
    MoverParteY(*b.Parte_ParpadoInf_izk, b.GetPosition_ParpadoInf_Izk(100), 200, "biasboth");
    MoverParteY(*b.Parte_ParpadoInf, b.GetPosition_ParpadoInf_Der(100), 200, "biasboth");
  } else {
    MoverParteY(*b.Parte_ParpadoSup_izk, b.GetPosition_ParpadoSup_Izk(100), 200, "biasboth");
    MoverParteY(*b.Parte_ParpadoSup, b.GetPosition_ParpadoSup_Der(100), 200, "biasboth");
  }
  // After a delay of 3000 the pupils of both faces drift back to the middle over 600 ms.
  MoverParteY(*b.Parte_Pupila, b.GetPosition_Pupila_Der_Y(50), 600, "biasboth", true, 3000);
  MoverParteY(*b.Parte_Pupila_izk, b.GetPosition_Pupila_Izk_Y(50), 600, "biasboth", true, 3000);
  MoverParteY(*a.Parte_Pupila, a.GetPosition_Pupila_Der_Y(50), 600, "biasboth", true, 3000);
  MoverParteY(*a.Parte_Pupila_izk, a.GetPosition_Pupila_Izk_Y(50), 600, "biasboth", true, 3000);
  a.Parte_Boca->ChangeMyMood(kBocaSorpresa);
  // Face b's brows go to 100% height and 100% angle (right −30, left 30), with an angry mouth
  // against a's surprise.
  MoverParteY(*b.Parte_Ceja_izk, b.GetDistance_Ceja_Izk(100), 400, "biasboth")
      ->SetRotationTrails(b.GetRotation_Ceja_Izk(100), 100, "biasboth");
  MoverParteY(*b.Parte_Ceja, b.GetDistance_Cejas(100), 400, "biasboth")
      ->SetRotationTrails(b.GetRotation_Ceja_Der(100), 100, "biasboth");
  b.Parte_Boca->ChangeMyMood(kBocaEnojo);
}
