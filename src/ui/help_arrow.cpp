/*
 * Moves a help arrow out and back along its own angle. SetAnimation queues a move from the origin
 * to the point DistanceMovement away and a return move, and each time Anim_Timer ticks Update_Me
 * queues the pair again. An optional localized label is a separate text box at the origin, and
 * DeleteMe removes timer, label and animations together with the arrow.
 */
#include "ui/help_arrow.h"

#include "core/random.h"
#include "core/timer.h"
#include "locale/locale.h"
#include "text/textbox.h"

T_Help_Arrow::T_Help_Arrow()
    : animaciones(T_AnimationManager::createMe(this)), Anim_Timer(T_Timer::CreateMe(900, 1)) {}

std::shared_ptr<T_Help_Arrow> T_Help_Arrow::createme(float x, float y, float angle, float distance,
                                                     const std::string& key) {
  auto a = std::make_shared<T_Help_Arrow>();
  a->SetOnCreationProps(x, y, a);
  a->SpriteLoad("helparrow0.png");
  // Turned about the middle of its left edge.
  a->My_Imagen->SetHandle(0, static_cast<float>(a->My_Imagen->Height() / 2));
  a->NewAngulo(angle);
  a->DistanceMovement = distance;
  a->Orig_x = x;
  a->Orig_y = y;
  if (!key.empty()) {
    a->HelpText = T_TextB_VentanaContenido::createme(x, y);
    a->HelpText->MyTexto = TLocale::getText(key);
  }
  a->SetAnimation();
  return a;
}

void T_Help_Arrow::Place_myText(float dx, float dy) {
  if (!HelpText) return;
  // Sets the label's handle offsets rather than its position, so the label stays anchored at the
  // arrow's origin.
  HelpText->XcoordOffset = dx;
  HelpText->YcoordOffset = dy;
}

void T_Help_Arrow::SetAnimation() {
  float px = 0, py = 0;
  PointAtAngle(Orig_x, Orig_y, DistanceMovement, Angulo, px, py);
  // Endpoints are cast to int, so an origin of 10.7 starts the animation at 10.
  const int ox = static_cast<int>(Orig_x);
  const int oy = static_cast<int>(Orig_y);
  animaciones->NewAnimation("AtoB", ox, oy, static_cast<int>(px), static_cast<int>(py),
                            DurationAnimation, "biasout");
  animaciones->NewAnimation("AtoB", static_cast<int>(px), static_cast<int>(py), ox, oy,
                            DurationAnimation, "biasin");
}

void T_Help_Arrow::DeleteMe() {
  if (Anim_Timer) {
    Anim_Timer->DeActivate();
    TimerList.Remove(Anim_Timer);
  }
  if (HelpText) HelpText->Clearme();
  animaciones->ClearAnims();
  ObjectList.Remove(this);
}

void T_Help_Arrow::Update_Me() {
  // Queued again on each tick of the timer, keeping the arrow moving for as long as it lives.
  if (Anim_Timer && Anim_Timer->HasTicked() == 1) SetAnimation();
  animaciones->Update();
}
