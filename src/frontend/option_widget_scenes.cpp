// Developer scenes "widgets" (English) and "widgets-es" (Spanish): the small
// input widgets over the paper, laid out like the rows of the options window.
// The music and sound sliders run along their tracks with the volume they
// set written beside them (the menu music plays, and follows the music
// knob); the tutorial and speed-up boxes show and write the profile's flags;
// a plain check box starts ticked; and the new-player name field takes what
// is typed.
#include <memory>
#include <string>

#include "app/scenes.h"
#include "audio/sound.h"
#include "frontend/option_widgets.h"
#include "locale/locale.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "text/textbox.h"
#include "ui/checkbox.h"
#include "ui/name_input.h"

void RegisterOptionWidgetScenes();

namespace {

constexpr float kLabelX = 110;  // labels start here, left-aligned
constexpr float kTrackX = 400;  // tracks run from here, 255 pixels long
constexpr float kReadoutX = 700;

TextBoxPtr Label(float x, float y, const std::string& text, int alignment = -1) {
  auto box = T_TextB_VentanaContenido::createme(x, y);
  box->MyAlignment = alignment;
  box->MyTexto = text;
  box->SetupColors(60, 40, 20);
  return box;
}

// The x where a left-aligned label's text ends.
float LabelEnd(T_TextBox& box) {
  if (!box.MyEstilo) return box.X;
  platform::gfx::SetScale(box.Escala, box.Escala);
  return box.X + box.MyEstilo->TextWidth(box.MyTexto, -1);
}

// A volume row: label, track picture, knob at the stored volume, read-out.
template <class Knob>
std::shared_ptr<Knob> VolumeRow(float y, const std::string& key,
                                std::shared_ptr<Knob> (*make)(float, float)) {
  Label(kLabelX, y, getText(key));
  T_Objeto::CreateMe(kTrackX + 127, y, LoadGameImage("sliderBack-1.png"));
  auto knob = make(kTrackX, y);
  knob->SetLongitude(kTrackX, kTrackX + 255);
  return knob;
}

GameStatePtr CreateWidgetsScene(const std::string& language) {
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  TLocale::SetCurrentLocale(language);
  BeginScene();
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);
  // The music plays so that the music knob is heard.
  if (platform::audio::State() == platform::audio::DeviceState::kClosed) SoundStartUp();
  if (!SoundPlayer) T_Sound_Player::Createme();
  if (!MusicPlayer) T_MusicaStream::Createme();

  T_Objeto::CreateMe(400, 300, LoadGameImage("fondopapel-4.png"));
  Label(400, 60, getText("OptionsMenu"), 0)->Escala = 1.1f;

  VolumeRow<T_Slider_Musica>(140, "MusicVolume", &T_Slider_Musica::CreateMeSliderMusica);
  VolumeRow<T_Slider_Sonido>(200, "SoundsVolume", &T_Slider_Sonido::CreateMeSliderSonido);
  auto music_value = Label(kReadoutX, 140, "", 0);
  auto sound_value = Label(kReadoutX, 200, "", 0);

  // The tutorial box right of its label, the speed-up label and box beside it.
  auto tutorial = Label(kLabelX, 260, getText("activateTutorial"));
  const float tutorial_box = LabelEnd(*tutorial) + 30;
  T_CheckBox_TutorialAsk::CreateCheckB_Tut(tutorial_box, 260);
  auto speedup = Label(tutorial_box + 44, 260, getText("Speedup"));
  T_CheckBox_SpeedupAsk::CreateCheckB_Speedup(LabelEnd(*speedup) + 30, 260);

  auto plain = Label(kLabelX, 320, language == "es" ? "Casilla simple" : "Plain check box");
  T_Button_CheckBox::CreateCheckB(LabelEnd(*plain) + 30, 320);

  Label(400, 400, getText("EnterYourName"), 0);
  T_Name_Input::Createme(400, 450);

  pointer->Pointer_Above_all();
  return std::make_shared<T_GameState_Scene>([music_value, sound_value] {
    music_value->MyTexto = std::to_string(CurrentProfile->byte_Volume_Music);
    sound_value->MyTexto = std::to_string(CurrentProfile->byte_Volume_sound);
  });
}

}  // namespace

void RegisterOptionWidgetScenes() {
  RegisterScene("widgets",
                "the volume sliders, the tutorial, speed-up and plain check boxes and the name "
                "field over the paper, in English",
                [] { return CreateWidgetsScene("en"); });
  RegisterScene("widgets-es", "the same widgets in Spanish",
                [] { return CreateWidgetsScene("es"); });
}
