/*
 * Builds the welcome text from the locale and the current profile's shown name. Only a weak
 * reference to the box is kept, so UpdateWelcomeLine does nothing once the box is gone.
 */
#include "profile/welcome_line.h"

#include "locale/locale.h"
#include "profile/profile.h"
#include "profile/profiles_list.h"

std::weak_ptr<T_TextBox> WelcomeTextBox;

std::string WelcomeText() {
  const std::string name = CurrentProfile ? CurrentProfile->Player_Name : std::string();
  return getText("MenuWelcome") + ", " + ShownPlayerName(name);
}

TextBoxPtr CreateWelcomeLine(float x, float y) {
  auto box = T_textbox_Welcomeplayer::createme(x, y);
  box->MyTexto = WelcomeText();
  WelcomeTextBox = box;
  return box;
}

void UpdateWelcomeLine() {
  if (auto box = WelcomeTextBox.lock()) box->MyTexto = WelcomeText();
}
