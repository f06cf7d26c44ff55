/*
 * Builds the options window and its row buttons, lays them out and tears them down.
 * createMenuOpciones sizes and titles the window, then calls SetUp. SetUp reloads the profile,
 * adds the Close button, fits the height to seven 50-pixel rows, places each label and control,
 * links the buttons back to the window and limits the pointer to them. Buttons are placed by their
 * left edge or their centre, using half their picture's width. deleteMe_Extra saves the profile,
 * frees the pointer, removes labels, controls and tracks, clears OpenOptionsWindow if it still
 * points here, and reports a failed save.
 */
#include "frontend/options_window.h"

#include "app/debug_log.h"
#include "app/startup.h"
#include "core/projection.h"
#include "frontend/credits_window.h"
#include "frontend/language_window.h"
#include "frontend/menu.h"
#include "guide/good_person_test.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "profile/profile.h"
#include "profile/save_failed_window.h"
#include "render/mouse_pointer.h"

namespace gfx = platform::gfx;

std::weak_ptr<T_Ventana_Menu> OpenOptionsWindow;

namespace {

constexpr float kTrack = 255;  // slider track length: one pixel per value

// The width is measured at the box's own scale, so the graphics scale is set first. A box with no
// style gives back its x, so whatever follows starts at the label's x.
float TextEnd(const T_TextBox& box) {
  if (!box.MyEstilo) return box.X;
  gfx::SetScale(box.Escala, box.Escala);
  return box.X + box.MyEstilo->TextWidth(box.MyTexto, -1);
}

// Integer division: a 75-pixel picture gives 37. With no picture it gives 0, and the button is
// then placed by its centre.
float HalfWidth(const T_Objeto& o) {
  return o.My_Imagen ? static_cast<float>(o.My_Imagen->Width() / 2) : 0;
}

// Places a button so that its left edge is at x, keeping its label on it.
void PlaceFromLeft(T_Boton& b, float x, float y) {
  // NewCoords takes the centre, so x moves right by half the width. The stored properties are then
  // updated, and the button's label is moved onto the new centre.
  b.NewCoords(x + HalfWidth(b), y);
  b.StoreOldProperties();
  if (b.MyContentText) {
    b.MyContentText->NewCoords(b.X, b.y);
    b.MyContentText->StoreOldProperties();
  }
}

void PlaceCentred(T_Boton& b, float x, float y) {
  // Moving left by half the width before PlaceFromLeft adds it back leaves the centre at x. For
  // example, with width 100 the centre goes to x − 50 + 50.
  PlaceFromLeft(b, x - HalfWidth(b), y);
}

// A slider's track picture, centred at (x, y).
ObjetoPtr Track(float x, float y) {
  auto track = std::make_shared<T_Objeto>();
  track->SpriteLoad("sliderBack-1.png");
  track->SetOnCreationProps(x, y, track);
  return track;
}

}  // namespace

// ---- buttons -----------------------------------------------------------------

void T_VentanaButton_Opcion::SetParentMenuOpciones(const std::shared_ptr<T_Ventana_Menu>& w) {
  // Both fields point to the same window. The typed one is what the language button passes on.
  ParentMenuOpciones = w;
  ParentVentana = w;
}

template <class B>
std::shared_ptr<B> T_VentanaButton_Opcion::Make(float x, float y, const char* key) {
  auto b = std::make_shared<B>();
  b->Build(x, y, "button-S-1.png", key, nullptr);
  return b;
}

std::shared_ptr<T_VentanaButton_ActivateGoodPrsTest>
T_VentanaButton_ActivateGoodPrsTest::CreateGDTactivate(float x, float y) {
  return Make<T_VentanaButton_ActivateGoodPrsTest>(x, y, "activate");
}

unsigned char T_VentanaButton_ActivateGoodPrsTest::WhenReleased() {
  T_DebugLog::NewPrint("Options: good person test");
  StartGoodPersonTest();
  return 0;
}

std::shared_ptr<T_VentanaButton_ChangeIdioma> T_VentanaButton_ChangeIdioma::CreateChngIdioma(
    float x, float y) {
  return Make<T_VentanaButton_ChangeIdioma>(x, y, "Change");
}

unsigned char T_VentanaButton_ChangeIdioma::WhenReleased() {
  T_DebugLog::NewPrint("Options: language");
  // The language window opens at the centre of the logical screen. lock() gives null once the
  // options window is gone.
  T_Ventana_ChangeLanguage::createLangChngList(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f,
                                               ParentMenuOpciones.lock());
  return 0;
}

std::shared_ptr<T_VentanaButton_ChangeResolucion> T_VentanaButton_ChangeResolucion::CreateChngRes(
    float x, float y) {
  return Make<T_VentanaButton_ChangeResolucion>(x, y, "Change");
}

unsigned char T_VentanaButton_ChangeResolucion::WhenReleased() {
  // The target mode is read from the screen, not from the profile, so a profile that disagrees
  // with the screen still flips what is shown.
  const bool to_full = !gfx::IsFullscreen();
  SetScreenMode(to_full ? 1 : 0);
  // The profile keeps the mode the screen is really in, should the switch fail.
  CurrentProfile->Byte_Fullscreen = gfx::IsFullscreen() ? 1 : 0;
  T_DebugLog::NewPrint(CurrentProfile->Byte_Fullscreen ? "Options: full screen"
                                                       : "Options: window");
  return 0;
}

std::shared_ptr<T_VentanaButton_Creditos> T_VentanaButton_Creditos::CreateCreditosBoton(float x,
                                                                                        float y) {
  return Make<T_VentanaButton_Creditos>(x, y, "Credits");
}

unsigned char T_VentanaButton_Creditos::WhenReleased() {
  T_DebugLog::NewPrint("Options: credits");
  T_Ventana_Creditos::createVentanaCreditos();
  return 0;
}

// ---- the window ----------------------------------------------------------------

std::shared_ptr<T_Ventana_Menu> T_Ventana_Menu::createMenuOpciones(float x, float y) {
  auto win = std::make_shared<T_Ventana_Menu>();
  win->HasAppearance = 0;
  win->SetOnCreationProps(x, y, win);
  win->SetDimensions(win->AnchoVentana, win->AltoVentana);
  win->initDefaults();
  win->Setup_TextTile("OptionsMenu");
  win->SetUp();
  // Set only after SetUp, so during SetUp any earlier window is still the one recorded.
  OpenOptionsWindow = win;
  return win;
}

void T_Ventana_Menu::InitButtons() {
  // shared_from_this needs the window to be held by a shared_ptr already; createMenuOpciones does
  // that before SetUp runs.
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

float T_Ventana_Menu::RowY(int r) const {
  // Rows are 50 apart, starting 70 below the top. Row 1 is at TopEdge() + 120 and row 7 at
  // TopEdge() + 420.
  return TopEdge() + 70 + 50 * static_cast<float>(r);
}

TextBoxPtr T_Ventana_Menu::Label(int row, const char* key, float x) {
  auto box = T_TextB_VentanaContenido::createme(x, RowY(row));
  box->MyTexto = getText(key);
  box->MyAlignment = -1;
  box->CenterTextHandle_Y(0);
  box->StoreOldProperties();
  return box;
}

void T_Ventana_Menu::SetUp() {
  // What is stored counts: changes not saved since are dropped.
  CurrentProfile->LoadMe();
  // Because the profile is loaded first, the sliders and boxes below start from the file's values.
  InitButtons();
  // The seven rows stand between the title and the Close button: the button
  // row starts half a row below the last row.
  const float title_h = Get_MyText_TitleHeight();
  // 70 + 350 + 25 = 445. The height passed on subtracts three margins, the title height and the
  // title gap, and adds the gap above the button row.
  const float rows_bottom = 70 + 50 * 7 + 25;
  Height_To_Contents(
      rows_bottom - (3 * MarginContent + title_h + Y_TextsAndTitle) + Y_ButtonAndText,
      Y_TextsAndTitle, Y_TextAndGrafics, X_Grafics, X_Buttons);

  const float left = LeftEdge() + 70;
  const auto self = std::static_pointer_cast<T_Ventana_Menu>(shared_from_this());

  // 1, 2: the volumes, on tracks from the window's centre.
  TextBox_Volumen_Musica = Label(1, "MusicVolume", left);
  // The track picture is centred at X + 127, the middle of the 255-pixel run from X to X + 255
  // where the knob moves.
  Slider_1 = Track(X + 127, RowY(1));
  SliderMusica = T_Slider_Musica::CreateMeSliderMusica(X, RowY(1));
  // The knob's range becomes X to X + 255, one pixel per volume value from 0 to 255.
  SliderMusica->SetLongitude(X, X + kTrack);
  TextBox_Volumen_Sonido = Label(2, "SoundsVolume", left);
  Slider_2 = Track(X + 127, RowY(2));
  SliderSonidos = T_Slider_Sonido::CreateMeSliderSonido(X, RowY(2));
  SliderSonidos->SetLongitude(X, X + kTrack);

  // 3: the tutorial and the speed-up, side by side.
  TextBox_AskForTutorial = Label(3, "activateTutorial", left);
  TutCheckBox =
      T_CheckBox_TutorialAsk::CreateCheckB_Tut(TextEnd(*TextBox_AskForTutorial) + 30, RowY(3));
  // The speed-up label starts 30 pixels past the tutorial box's right edge, found as its centre X
  // plus half its picture.
  TextBox_SpeedUp = Label(3, "Speedup", TutCheckBox->X + HalfWidth(*TutCheckBox) + 30);
  SpeedUpCheckBox =
      T_CheckBox_SpeedupAsk::CreateCheckB_Speedup(TextEnd(*TextBox_SpeedUp) + 30, RowY(3));

  // 4: the good person test.
  TextBox_AskForGoodPersonTest = Label(4, "activateGoodPersonTest", left);
  // Created at X, then moved so that its left edge sits 20 pixels past the end of the label's
  // text.
  ActivateGPT = T_VentanaButton_ActivateGoodPrsTest::CreateGDTactivate(X, RowY(4));
  PlaceFromLeft(*ActivateGPT, TextEnd(*TextBox_AskForGoodPersonTest) + 20, RowY(4));

  // 5: the language.
  TextBox_Idioma = Label(5, "language", left);
  ChangeIdioma = T_VentanaButton_ChangeIdioma::CreateChngIdioma(X, RowY(5));
  PlaceCentred(*ChangeIdioma, X, RowY(5));

  // 6: full screen.
  TextBox_Resolucion = Label(6, "FullScreen", left);
  ChangeResolucion = T_VentanaButton_ChangeResolucion::CreateChngRes(X, RowY(6));
  PlaceFromLeft(*ChangeResolucion, TextEnd(*TextBox_Resolucion) + 20, RowY(6));

  // 7: the credits.
  ActivateCredits = T_VentanaButton_Creditos::CreateCreditosBoton(X, RowY(7));
  PlaceCentred(*ActivateCredits, X, RowY(7));

  // Linked once all four exist. Of these buttons, ChangeIdioma is the one whose release uses the
  // window.
  ActivateGPT->SetParentMenuOpciones(self);
  ChangeIdioma->SetParentMenuOpciones(self);
  ChangeResolucion->SetParentMenuOpciones(self);
  ActivateCredits->SetParentMenuOpciones(self);

  InitMyAppearance();
  SetPermitedButtons();
}

std::vector<ObjetoPtr> T_Ventana_Menu::Controls() const {
  std::vector<ObjetoPtr> out;
  // Null members are skipped, so this also works on a window whose rows were not all built.
  for (const ObjetoPtr& o :
       {ObjetoPtr(SliderMusica), ObjetoPtr(SliderSonidos), ObjetoPtr(TutCheckBox),
        ObjetoPtr(SpeedUpCheckBox), ObjetoPtr(ActivateGPT), ObjetoPtr(ChangeIdioma),
        ObjetoPtr(ChangeResolucion), ObjetoPtr(ActivateCredits)}) {
    if (o) out.push_back(o);
  }
  return out;
}

void T_Ventana_Menu::SetPermitedButtons() {
  auto pointer = T_mousePointer::Me();
  if (!pointer) return;
  std::vector<ObjetoPtr> permitted = Controls();
  // The first of MyButtons is the Close button that InitButtons added, so Close stays clickable.
  if (!MyButtons.empty()) permitted.insert(permitted.begin(), MyButtons.front());
  pointer->Restrict(permitted);
}

void T_Ventana_Menu::deleteMe_Extra() {
  // The save happens first. Its failure does not stop the teardown and is shown only at the end.
  const bool saved = CurrentProfile->SaveMe();
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
  for (const auto& label :
       {TextBox_Volumen_Musica, TextBox_Volumen_Sonido, TextBox_AskForTutorial,
        TextBox_AskForGoodPersonTest, TextBox_SpeedUp, TextBox_Idioma, TextBox_Resolucion}) {
    if (label) label->Clearme();
  }
  // Controls() holds no nulls, so every entry can be deleted directly.
  for (const ObjetoPtr& o : Controls()) o->DeleteMe();
  if (Slider_1) Slider_1->DeleteMe();
  if (Slider_2) Slider_2->DeleteMe();
  // Cleared only while it still points here, so a newer options window stays recorded.
  if (OpenOptionsWindow.lock().get() == this) OpenOptionsWindow.reset();
  // The options stay in use in memory; the file keeps the last ones saved.
  if (!saved) OpenSaveFailedWindow("OptionsNotSaved");
}
