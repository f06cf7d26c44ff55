// Developer scene "windows": the mouse pointer, buttons and windows as the
// player meets them. A Yes/No question and a Close message with a picture
// stand over the paper, both framed by the tiled border; a plain button below
// them counts its clicks (the general windows do not block the rest of the
// screen) and a help arrow points at it.
#include <string>

#include "app/scenes.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "render/mouse_pointer.h"
#include "ui/button.h"
#include "ui/help_arrow.h"
#include "ui/window.h"

namespace {

// A plain button whose label counts the clicks it received.
class CounterButton : public T_Boton {
 public:
  int count = 0;
  unsigned char CheckMouseHover() override {
    // Brightens under the pointer, as the game's buttons do.
    const unsigned char over = T_Boton::CheckMouseHover();
    const int shade = over == 1 ? 255 : 225;
    SetupColors(shade, shade, shade);
    return over;
  }
  unsigned char whenclicked() override {
    ClickSound();
    return 0;
  }
  unsigned char WhenReleased() override {
    ++count;
    if (MyContentText) MyContentText->MyTexto = getText("Accept") + " " + std::to_string(count);
    return 0;
  }
};

GameStatePtr CreateWindowsScene() {
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  BeginScene();
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);

  T_Objeto::CreateMe(400, 300, LoadGameImage("fondopapel-4.png"));

  auto counter = std::make_shared<CounterButton>();
  counter->init(190, 540, 0, "", "scene", "button-S-1.png");
  counter->SetOnCreationProps(190, 540, counter);
  counter->MyContentText = T_TextB_VentanaButon::createme(190, 540);
  counter->MyContentText->MyTexto = getText("Accept") + " 0";

  // The arrow's tip is the middle of its left edge: turned by 270 degrees its
  // body stands above the tip, which points down at the button's top edge;
  // it swings up and back, with its caption above it.
  auto arrow = T_Help_Arrow::createme(190, 519, 270, 20, "Start");
  arrow->Place_myText(0, 108);

  auto question = T_Ventana_YesNo_Check::createYN_Ch(230, 180);
  question->Setup_All_Texts("Title_Tut_Ask", "Cont_Tut_Ask");

  auto message = T_Ventana_Close::createMeClose(580, 430);
  message->Add_ContentGraphic_root("key0.png");
  message->Setup_TextTile("KeyEarned");
  message->Setup_TextFromString(getText("KeyConditions_1") + " 3 " + getText("KeyConditions_2"));
  message->SetUp();

  pointer->Pointer_Above_all();
  return std::make_shared<T_GameState_Scene>();
}

}  // namespace

void RegisterUiScenes() {
  RegisterScene("windows",
                "a Yes/No window and a Close window with a picture over buttons, with the "
                "mouse pointer and a help arrow",
                CreateWindowsScene);
}
