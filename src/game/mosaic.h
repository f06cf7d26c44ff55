// The face mosaic: every face the player meets is pasted, small, into a
// picture that belongs to the profile and grows level after level; the level
// selection shows it as its background.
//
// The faces are painted into the picture in memory, the way the screen draws
// them (each part tinted, scaled about the face centre, eyebrows turned), so
// the mosaic is the same whatever the window size, in full screen, and with
// no window at all. The picture keeps the size of the empty mosaic
// "achiBackDef0.png" and is written safely: a crash during the save leaves
// the previous picture intact.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "faces/cara.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

// The faces of the current level and the pasting of them into the mosaic.
// One global instance.
class T_AchievementBackground {
 public:
  // Scale of a face in the mosaic.
  static constexpr float kEscalaCara = 0.6f;

  // A new instance, made the global one. Its face list is the level's list
  // (see ListaCaras), which a level start empties.
  static std::shared_ptr<T_AchievementBackground> Createme();
  // The global instance (nullptr before the first Createme).
  static std::shared_ptr<T_AchievementBackground> Me();

  // The level's faces in creation order. This is the level's own list
  // (ListaCarasNivel), which every person appends its face to when created,
  // so there is one list of the level's faces, not two to keep in step.
  std::vector<CaraPtr>& ListaCaras();

  // Pastes every face of ListaCaras into the profile's mosaic picture at the
  // profile's cursor (flt_LastFace_X, flt_lastFace_y), moves the cursor on and
  // saves the picture. A picture that cannot be read, or a save that fails,
  // leaves the picture file and the cursor as they were (a trace line says
  // why); the answer is then false.
  bool Update_AchievementBackground();
};

// Forgets the global instance (the whole-game reset, tests).
void ForgetAchievementBackground();

// Reads a mosaic picture. Empty when the file is missing, is not a PNG, is
// truncated or damaged, or declares a size no mosaic has (a hostile file
// must not make the game allocate gigabytes).
std::optional<platform::Pixmap> LoadMosaicPicture(const std::string& path);
// The same for the bytes of a file.
std::optional<platform::Pixmap> DecodeMosaicPicture(std::span<const std::uint8_t> bytes);

// Paints one frame of `image` into `dst` as the screen would draw it with
// these settings: the image's handle lands on (x, y); scale (sx, sy), a
// negative value mirroring about the handle; clockwise rotation in degrees
// about the handle; colour multiplied by (r, g, b); alpha 0 to 1; the game's
// blend codes (alpha, additive light, solid). Pixels outside `dst` are cut.
void PaintImage(platform::Pixmap& dst, const platform::Image& image, int frame, float x, float y,
                float sx, float sy, float degrees, int r, int g, int b, float alpha, int blend);
