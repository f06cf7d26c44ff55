// The good person test's offer: a Yes/No window that the level selection
// opens while the profile still asks for it. Either answer clears the
// profile's flag and saves the profile, so the offer comes only once; Yes
// starts the test. The window does not restrict the pointer.
#pragma once

#include <memory>

#include "ui/window.h"

class T_VentanaButton_Yes_GTP : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_Yes_GTP> createme(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  // Flag cleared and saved; the test starts; the offer closes.
  unsigned char WhenReleased() override;
};

class T_VentanaButton_No_GTP : public T_VentanaButton_Default {
 public:
  static std::shared_ptr<T_VentanaButton_No_GTP> createme(
      float x, float y, const std::shared_ptr<T_ventanaSimple>& window);
  // Flag cleared and saved; the offer closes.
  unsigned char WhenReleased() override;
};

class T_Ventana_GTP_YesNo_Check : public T_Ventana_Default {
 public:
  std::shared_ptr<T_VentanaButton_Yes_GTP> Boton_Yes;
  std::shared_ptr<T_VentanaButton_No_GTP> Boton_No;

  // A general 400-wide window at (x, y); the caller sets its texts.
  static std::shared_ptr<T_Ventana_GTP_YesNo_Check> createYN_GTP(float x, float y);
  // The offer that is open, or nullptr.
  static std::shared_ptr<T_Ventana_GTP_YesNo_Check> Open();
  // Opens the offer at the screen centre with its title and question.
  static std::shared_ptr<T_Ventana_GTP_YesNo_Check> OpenOffer();

  void InitButtons();  // Yes, then No
  void SetUp() override;
};

// Clears the profile's flag and saves the profile (either answer).
void AnswerGoodPersonTestOffer();
