// Developer scene "text": both bitmap fonts at the scales the game uses, with
// English and Spanish texts from the locale catalogue, accents, inverted marks
// and highlighted words, over the backgrounds they appear on (paper, a window's
// amber, the dark gameplay read-outs).
#include <string>

#include "app/scenes.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "render/object.h"
#include "text/textbox.h"

namespace {

using platform::Image;
using platform::Pixmap;

// A plain rectangle with its top-left corner at (x, y).
ObjetoPtr Panel(float x, float y, int w, int h, platform::Rgba c) {
  return T_Objeto::CreateMe(x + w / 2.0f, y + h / 2.0f, Image::FromPixmap(Pixmap(w, h, c)));
}

// A main-style box at (x, y), left-aligned, at the given scale; it becomes the
// highlight parent so that text after a highlighted word returns to white.
TextBoxPtr Line(float x, float y, float scale, const std::string& text, int align = -1) {
  auto box = T_TextB_VentanaContenido::createme(x, y);
  box->Escala = box->OldEscala = scale;
  box->MyAlignment = align;
  box->MyTexto = text;
  box->CenterTextHandle_Y(0);
  return box;
}

// The scale a row is drawn at, in small print at the right edge.
void ScaleNote(float y, const std::string& note, platform::Rgba c = {255, 235, 190, 255}) {
  auto box = T_TextB_VentanaButon::createme(780, y);  // not a highlight parent
  box->Escala = box->OldEscala = 0.6f;
  box->CenterTextHandle_Y(0);
  box->MyAlignment = 1;
  box->MyTexto = note;
  box->SetupColors(c.r, c.g, c.b);
}

GameStatePtr CreateTextScene() {
  // The scene can start before the game's own start-up has read the texts.
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  BeginScene();
  const auto en = [](const std::string& key) { return getText(key, "en"); };
  const auto es = [](const std::string& key) { return getText(key, "es"); };

  Panel(0, 0, 800, 600, {236, 222, 186, 255});
  // A window as the game shows it: its colour (212, 171, 72) multiplied by itself.
  Panel(12, 12, 776, 334, {176, 115, 20, 255});
  Panel(12, 408, 388, 180, {52, 38, 26, 255});
  Panel(400, 408, 388, 180, {226, 205, 156, 255});

  Line(400, 42, 1.5f, "¡Hola, <Ana>! ¿Jugamos?", 0);
  Line(30, 92, 1.2f, en("Objetive_Reached") + "  " + es("Objetive_Reached"));
  ScaleNote(92, "1.2");
  Line(30, 134, 1.0f, en("NextObjetive_Ask") + " <" + en("Gold") + ">");
  ScaleNote(134, "1.0");
  Line(30, 166, 1.0f, es("NextObjetive_Ask") + " <" + es("Gold") + ">");
  Line(30, 212, 0.85f,
       en("KeyConditions_1") + " <2> " + "cups of each colour.\n" + es("KeyConditions_1") +
           " <2> copas de cada color. Año, niño, pingüino.");
  ScaleNote(212, "0.85");
  Line(30, 266, 0.75f,
       es("PartsBought") + " · " + es("MoneySpent") + " · " + es("PenaltyPoints") + " · " +
           es("Diplomat") + " · " + es("YourScore"));
  ScaleNote(266, "0.75");
  Line(30, 296, 0.7f, en("Cont_Tut_Ask").substr(0, 73));
  ScaleNote(296, "0.7");
  Line(30, 324, 0.6f,
       es("Last3hs") + " · " + es("OnLineHighScores") + " · " + es("MaxBonus") + " · <" +
           es("Credits") + "> · áéíóú ÁÉÍÓÚ ñÑ üÜ ¿? ¡! ç €");
  ScaleNote(324, "0.6");
  // The menu's welcome line stands on the paper itself.
  Line(30, 372, 0.9f, en("MenuWelcome") + ", <Ana>   ·   " + es("MenuWelcome") + ", <Begoña>");
  ScaleNote(372, "0.9", {120, 80, 40, 255});

  // The number font, as beside the faces and in the read-outs.
  auto turns = T_TextBox_TurnosNivel::createme(200, 440);
  turns->MyTexto = es("Turns") + ": 12";
  auto score = T_TextBox_PuntajeNivel::createme(200, 480);
  score->MyTexto = en("Score") + ": 1250";
  auto happy = T_TextBox_PuntosFelicidadTotales::createme(560, 440);
  happy->MyTexto = "1234567890";
  auto match = T_TextBox_PuntosMatch::createme(560, 480);
  match->MyTexto = "+ 1   - 3   ¿?¡!";
  auto small = T_TextBox_PuntosporMatch::createme(560, 515);
  small->MyTexto = "+ 2   48   " + es("TimeBonus") + ": 350";

  // The number font with the highlight convention of the main style.
  auto tex_style = std::make_shared<T_EstiloText>();
  tex_style->initMe("tex.fnt");
  tex_style->CallBackChars = U"<>";
  tex_style->SkipChars = U"<>";
  auto highlighted = T_TextBox::createme(400, 555);
  highlighted->MyEstilo = tex_style;
  highlighted->MyTexto = es("TimeBonus") + ": <350>  ·  " + en("TimeBonus") + ": <350>  ñ á";
  highlighted->SetupColors(255, 250, 230);
  highlighted->HasAppearance = 1;
  tex_style->SetParent(highlighted);

  return std::make_shared<T_GameState_Scene>();
}

}  // namespace

void RegisterTextScenes() {
  RegisterScene("text", "both bitmap fonts at the game's scales, English and Spanish",
                CreateTextScene);
}
