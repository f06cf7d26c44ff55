// The help arrow that the tutorial and the good person test point with: an
// arrow moving out and back along its direction, with an optional caption.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/animation.h"
#include "render/object.h"

class T_Timer;
class T_TextBox;

// The animated arrow, with an optional caption, that points at things.
class T_Help_Arrow : public T_Objeto {
 public:
  T_Help_Arrow();

  std::unique_ptr<T_AnimationManager> animaciones;
  std::vector<ObjetoPtr> Events;        // not used
  float DistanceMovement = 0;           // how far the arrow moves along its direction
  float Orig_x = 0, Orig_y = 0;         // resting position
  int DurationAnimation = 450;          // milliseconds for each half of the movement
  std::shared_ptr<T_Timer> Anim_Timer;  // restarts the movement every 900 ms
  std::shared_ptr<T_TextBox> HelpText;  // optional caption

  // An arrow at (x, y) pointing along `angle` (degrees), moving `distance` out
  // and back; with a non-empty key, a caption with that key's localized text.
  static std::shared_ptr<T_Help_Arrow> createme(float x, float y, float angle, float distance,
                                                const std::string& key);
  // Caption handle offsets: the caption moves by (-dx, -dy) from the arrow.
  void Place_myText(float dx, float dy);
  // Queues the out-and-back movement.
  void SetAnimation();
  // Stops the timer, removes the caption and the arrow.
  void DeleteMe() override;
  void Update_Me() override;
};
