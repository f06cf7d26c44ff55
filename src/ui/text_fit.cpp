#include "ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/projection.h"
#include "faces/cara.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "render/animation.h"
#include "render/mouse_pointer.h"
#include "render/object.h"
#include "text/textbox.h"
#include "ui/button.h"
#include "ui/help_arrow.h"
#include "ui/window.h"

namespace {

// Pixels with less cover than this are the soft edge of a picture, not its body.
constexpr std::uint8_t kOpaque = 128;
// Rounding and the glyphs' ink outline may reach this far out without a
// player noticing.
constexpr float kSlack = 1.5f;
// A label that touches the edge of its button (or banner, or card) looks
// squeezed in: it keeps this much of the picture beside it.
constexpr float kSideRoom = 3.0f;

std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<' || c == '>') continue;
    out += c == '\n' ? ' ' : c;
  }
  if (out.size() > 60) out = out.substr(0, 57) + "...";
  return "'" + out + "'";
}

// A text as a report names it: a text of several lines by its widest line,
// the one that runs out first.
std::string Named(const T_TextBox& box) {
  const std::string& text = box.MyTexto;
  if (text.find('\n') == std::string::npos || !box.MyEstilo) return Shown(text);
  platform::gfx::SetScale(box.Escala, box.Escala);
  std::string widest;
  float most = -1;
  size_t start = 0;
  for (int n = 0;; ++n) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const float w = box.MyEstilo->TextWidth(text, n);
    if (w > most) {
      most = w;
      widest = text.substr(start, end - start);
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  return "the line " + Shown(widest) + " of " + Shown(text);
}

std::string PictureName(const T_Objeto& o) {
  if (!o.ImagePath.empty()) return o.ImagePath;
  return "a picture drawn by the game";
}

// What a help arrow's caption must not lie over, named for a report; empty
// for what it may lie over (a plain picture of the screen, a text in flight:
// points flying into a face pass beneath for a moment).
std::string CaptionObstacle(const T_Objeto& o, const T_TextBox* text) {
  if (text) {
    if (text->animaciones && text->animaciones->IsEmpty == 0) return "";
    return Shown(text->MyTexto);
  }
  if (dynamic_cast<const T_Help_Arrow*>(&o)) return "";
  // A window is a button too (it can be dragged): it is named first.
  if (dynamic_cast<const T_ventanaSimple*>(&o)) return "a window";
  if (dynamic_cast<const T_Boton*>(&o)) return "a button (" + PictureName(o) + ")";
  if (dynamic_cast<const T_CaraParte*>(&o)) return "a face";
  return "";
}

// How far `inner` reaches out of `outer`, in pixels (0 when inside).
float Overflow(const ScreenRect& outer, const ScreenRect& inner) {
  return std::max({outer.left - inner.left, inner.right - outer.right, outer.top - inner.top,
                   inner.bottom - outer.bottom, 0.0f});
}

std::string Pixels(float v) {
  return std::to_string(static_cast<int>(std::ceil(v))) + " px";
}

}  // namespace

ScreenRect InsideBorder(const T_ventanaSimple& window, const ScreenRect& outer) {
  ScreenRect inner = outer;
  auto edge = [](const std::vector<BorderPtr>& pieces, auto&& take) {
    for (const BorderPtr& piece : pieces) {
      if (auto r = piece ? DrawnPictureRect(*piece) : std::nullopt) take(*r);
    }
  };
  edge(window.LeftColumn, [&](const ScreenRect& r) { inner.left = std::max(inner.left, r.right); });
  edge(window.RightColumn,
       [&](const ScreenRect& r) { inner.right = std::min(inner.right, r.left); });
  edge(window.TopRow, [&](const ScreenRect& r) { inner.top = std::max(inner.top, r.bottom); });
  edge(window.BottomRow,
       [&](const ScreenRect& r) { inner.bottom = std::min(inner.bottom, r.top); });
  return inner;
}

bool ScreenRect::Holds(const ScreenRect& inner, float slack) const {
  return inner.left >= left - slack && inner.right <= right + slack && inner.top >= top - slack &&
         inner.bottom <= bottom + slack;
}

bool ScreenRect::Overlaps(const ScreenRect& other, float slack) const {
  const float across = std::min(right, other.right) - std::max(left, other.left);
  const float down = std::min(bottom, other.bottom) - std::max(top, other.top);
  return across > slack && down > slack;
}

std::optional<ScreenRect> DrawnTextRect(const T_TextBox& box) {
  if (box.HasAppearance == 0 || !box.MyEstilo || box.AlphaTransp <= 0.01f || box.Angulo != 0 ||
      box.Escala <= 0 || box.MyTexto.empty()) {
    return std::nullopt;
  }
  TBMFont& font = *box.MyEstilo;
  if (font.GlyphCount() == 0) return std::nullopt;
  // Measured the way the box draws: at its scale, with its spacing.
  platform::gfx::SetScale(box.Escala, box.Escala);
  font.HSpacing = box.MyHSpacing;
  const float scale = box.Escala;
  const float x0 = box.X - box.XcoordOffset;
  const float y0 = box.y - box.YcoordOffset;
  const float step = static_cast<float>(font.FontSize + font.SpacingVert) + font.VSpacing;

  ScreenRect r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  bool any = false;
  int line = 0;
  bool line_has_ink = false;
  auto close_line = [&] {
    if (line_has_ink) {
      const float w = font.TextWidth(box.MyTexto, line);
      const float left = box.MyAlignment < 0 ? x0 : box.MyAlignment > 0 ? x0 - w : x0 - w / 2;
      r.left = std::min(r.left, left);
      r.right = std::max(r.right, left + w);
    }
    line_has_ink = false;
  };
  for (char32_t c : TBMFont::Decode(box.MyTexto)) {
    if (c == U'\n') {
      close_line();
      ++line;
      continue;
    }
    if (font.SkipChars.find(c) != std::u32string::npos) continue;
    const int g = font.FindChar(static_cast<int>(c));
    if (g < 0 || font.Height[g] == 0) continue;  // spaces have no picture
    const float top = y0 + scale * (line * step + TBMFont::SignedShort(font.YOffset[g]));
    r.top = std::min(r.top, top);
    r.bottom = std::max(r.bottom, top + scale * font.Height[g]);
    line_has_ink = true;
    any = true;
  }
  close_line();
  if (!any) return std::nullopt;
  return r;
}

std::optional<ScreenRect> DrawnPictureRect(const T_Objeto& o) {
  if (o.Active == 0 || o.HasAppearance == 0 || !o.My_Imagen || o.Angulo != 0 ||
      o.AlphaTransp <= 0.01f || dynamic_cast<const T_TextBox*>(&o)) {
    return std::nullopt;
  }
  const platform::Image& image = *o.My_Imagen;
  const int frame = std::clamp(o.My_Frame, 0, std::max(image.Frames() - 1, 0));
  const platform::Pixmap pixels = image.FramePixels(frame);
  int x0 = pixels.Width(), y0 = pixels.Height(), x1 = -1, y1 = -1;
  for (int py = 0; py < pixels.Height(); ++py) {
    const std::uint8_t* row = pixels.Row(py);
    for (int px = 0; px < pixels.Width(); ++px) {
      if (row[px * 4 + 3] < kOpaque) continue;
      x0 = std::min(x0, px);
      x1 = std::max(x1, px);
      y0 = std::min(y0, py);
      y1 = std::max(y1, py);
    }
  }
  if (x1 < 0) return std::nullopt;
  const float s = o.Escala;
  const float left = o.X - image.HandleX() * s;
  const float top = o.y - image.HandleY() * s;
  return ScreenRect{left + x0 * s, top + y0 * s, left + (x1 + 1) * s, top + (y1 + 1) * s};
}

std::vector<std::string> FindMisplacedTexts() {
  struct Drawn {
    const T_Objeto* object;
    ScreenRect rect;
    const T_TextBox* text;  // null for pictures
  };
  std::vector<Drawn> drawn;
  // Texts that float over the screen rather than sit on a picture: a help
  // arrow's caption, laid beside the thing the arrow points at (where it
  // lands is the arrow's place, the same in every language), and texts in
  // flight, such as the points that fly into a face. They only have to stay
  // on the screen.
  std::set<const T_TextBox*> floating;
  // Of those, the arrows' captions with their arrows.
  std::map<const T_TextBox*, const T_Objeto*> captions;
  // A button's label belongs on its button, whatever passes beneath it (a
  // scroll bar's knob under the bar's range label).
  std::map<const T_TextBox*, const T_Objeto*> owner;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (const auto* button = dynamic_cast<const T_Boton*>(o.get())) {
      if (button->MyContentText) owner[button->MyContentText.get()] = button;
    }
    if (const auto* arrow = dynamic_cast<const T_Help_Arrow*>(o.get())) {
      if (arrow->HelpText) {
        floating.insert(arrow->HelpText.get());
        captions[arrow->HelpText.get()] = arrow;
      }
    } else if (const auto* box = dynamic_cast<const T_TextBox*>(o.get())) {
      if (box->animaciones && box->animaciones->IsEmpty == 0) floating.insert(box);
    }
  });
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (const auto* box = dynamic_cast<const T_TextBox*>(o.get())) {
      if (auto r = DrawnTextRect(*box)) drawn.push_back({o.get(), *r, box});
    } else if (auto r = DrawnPictureRect(*o)) {
      drawn.push_back({o.get(), *r, nullptr});
    }
  });

  const ScreenRect screen{0, 0, static_cast<float>(kLogicalWidth),
                          static_cast<float>(kLogicalHeight)};
  std::vector<std::string> problems;
  // Each text with the picture it is written on (null: the screen).
  std::vector<std::pair<const Drawn*, const Drawn*>> placed;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& t = drawn[i];
    if (!t.text) continue;
    if (floating.count(t.text) != 0) {
      if (!screen.Holds(t.rect, kSlack)) {
        problems.push_back(Named(*t.text) + " runs " + Pixels(Overflow(screen, t.rect)) +
                           " off the screen");
      }
      continue;
    }
    const float cx = (t.rect.left + t.rect.right) / 2, cy = (t.rect.top + t.rect.bottom) / 2;
    const Drawn* plate = nullptr;
    const auto own = owner.find(t.text);
    for (size_t j = i; j-- > 0;) {
      if (drawn[j].text) continue;
      if (own != owner.end() ? drawn[j].object == own->second : drawn[j].rect.Contains(cx, cy)) {
        plate = &drawn[j];
        break;
      }
    }
    placed.emplace_back(&t, plate);
    // Numbers in the numbers' font are laid over faces and pieces on purpose.
    const bool number =
        dynamic_cast<const T_EstiloText_personaFelicidad*>(t.text->MyEstilo.get()) != nullptr;
    if (!screen.Holds(t.rect, kSlack)) {
      problems.push_back(Named(*t.text) + " runs " + Pixels(Overflow(screen, t.rect)) +
                         " off the screen");
    } else if (plate && !number) {
      const auto* window = dynamic_cast<const T_ventanaSimple*>(plate->object);
      ScreenRect room = plate->rect;
      if (window) {
        room = InsideBorder(*window, plate->rect);
      } else {
        room.left += kSideRoom;
        room.right -= kSideRoom;
      }
      if (!room.Holds(t.rect, kSlack)) {
        problems.push_back(Named(*t.text) + " runs " + Pixels(Overflow(room, t.rect)) +
                           (window ? " out of its window or under its border"
                                   : " out of its picture (" + PictureName(*plate->object) + ")"));
      }
    }
  }
  // A caption names what its arrow points at: it lies beside it, never over
  // another text, a button, a face or a window, which it would hide or
  // seem to name.
  for (const auto& entry : captions) {
    // Named copies: a lambda may not capture a structured binding in C++20
    // as clang 14 reads it.
    const auto caption = entry.first;
    const auto arrow = entry.second;
    const auto at =
        std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == caption; });
    if (at == drawn.end()) continue;
    for (const Drawn& d : drawn) {
      if (&d == &*at || d.object == arrow) continue;
      if (!at->rect.Overlaps(d.rect, kSlack)) continue;
      const std::string what = CaptionObstacle(*d.object, d.text);
      if (!what.empty()) {
        problems.push_back("the caption " + Shown(caption->MyTexto) + " lies over " + what);
      }
    }
  }
  // Texts written on the same picture keep clear of each other. Lines
  // stacked as tightly as the lines of one text may let a descender reach
  // into the next line's capitals; texts that share a third of their height
  // stand side by side and must not touch.
  for (size_t a = 0; a < placed.size(); ++a) {
    for (size_t b = a + 1; b < placed.size(); ++b) {
      if (placed[a].second != placed[b].second) continue;
      const ScreenRect& ra = placed[a].first->rect;
      const ScreenRect& rb = placed[b].first->rect;
      const float shared = std::min(ra.bottom, rb.bottom) - std::max(ra.top, rb.top);
      if (shared > std::min(ra.Height(), rb.Height()) / 3 && ra.Overlaps(rb, kSlack)) {
        problems.push_back(Shown(placed[a].first->text->MyTexto) + " and " +
                           Shown(placed[b].first->text->MyTexto) + " overlap");
      }
    }
  }
  return problems;
}

std::vector<ScreenRect> CaptionObstacles(const T_TextBox& caption) {
  std::vector<ScreenRect> out;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (o.get() == &caption) return;
    const auto* box = dynamic_cast<const T_TextBox*>(o.get());
    const auto rect = box ? DrawnTextRect(*box) : DrawnPictureRect(*o);
    if (rect && !CaptionObstacle(*o, box).empty()) out.push_back(*rect);
  });
  return out;
}

std::vector<std::pair<float, float>> FindButtonLabels(const std::string& text) {
  auto unmarked = [](const std::string& t) {
    std::string out;
    for (char c : t) {
      if (c != '<' && c != '>') out += c;
    }
    return out;
  };
  const std::string wanted = unmarked(text);
  std::vector<std::pair<float, float>> found;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    const auto* button = dynamic_cast<const T_Boton*>(o.get());
    if (!button || button->Active == 0 || !button->MyContentText) return;
    if (unmarked(button->MyContentText->MyTexto) != wanted) return;
    if (auto r = DrawnTextRect(*button->MyContentText)) {
      found.emplace_back((r->left + r->right) / 2, (r->top + r->bottom) / 2);
    }
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  return found;
}
