// Where texts land on the screen, measured with the fonts' real glyphs: a
// check that every text drawn stays on the picture it is written on (a
// button, a window, a banner, a card, or the screen itself) and clear of the
// other texts written on the same picture. A label longer than its button, a
// window text past the window's edge or two read-outs running into each other
// are found this way in every language without anybody looking. The tests use
// it on the game's screens, and scripted runs with --check-texts use it on
// every screenshot they take.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class T_Objeto;
class T_TextBox;
class T_ventanaSimple;

struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool Contains(float x, float y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  // Whether `inner` lies inside this rectangle, `slack` pixels allowed.
  bool Holds(const ScreenRect& inner, float slack) const;
  // Whether the two overlap by more than `slack` pixels both ways.
  bool Overlaps(const ScreenRect& other, float slack) const;
};

// The rectangle covered by the box's glyphs as it draws them (advances
// across, glyph pictures down); nothing when the box draws nothing (hidden,
// transparent, empty, or turned, which no text on the game's screens is).
std::optional<ScreenRect> DrawnTextRect(const T_TextBox& box);

// The rectangle of the visible (not transparent) part of an object's picture
// as it is drawn; nothing for objects that draw no plain picture.
std::optional<ScreenRect> DrawnPictureRect(const T_Objeto& object);

// The part of a window that its border pieces leave uncovered (`outer` is
// the window's own picture).
ScreenRect InsideBorder(const T_ventanaSimple& window, const ScreenRect& outer);

// Every text of ObjectList that is drawn out of its place, one line each
// ("'Schließen' runs 6 px out of its picture (button-S-1.png)"). A text's
// picture is the topmost picture drawn before it under the middle of the
// text; on a window the text stays clear of the border, on any other
// picture it keeps a few pixels of it on either side. Texts in the numbers'
// font (points over a face, counters) may lie across several pictures, help
// arrows' captions and texts in flight only have to stay on the screen. Two
// texts on one picture overlap when they run into each other side by side;
// lines stacked like the lines of a paragraph may touch. A help arrow's
// caption lies clear of every other text, button, face and window. Empty
// when all is well.
std::vector<std::string> FindMisplacedTexts();

// The rectangles a help arrow's caption must keep clear of, as drawn now:
// every other text (but texts in flight), button, face part and window of
// ObjectList.
std::vector<ScreenRect> CaptionObstacles(const T_TextBox& caption);

// The middles of the labels reading `text` (highlight marks aside) on the
// buttons of ObjectList that are drawn, top to bottom and left to right:
// where a script clicks a button by what it says (click-label).
std::vector<std::pair<float, float>> FindButtonLabels(const std::string& text);
