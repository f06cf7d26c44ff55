#include "frontend/script_probes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/state_manager.h"
#include "frontend/menu.h"
#include "frontend/replay_viewer.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/persona.h"
#include "locale/locale.h"
#include "profile/profile.h"
#include "profile/settings.h"
#include "profile/welcome_line.h"
#include "render/object.h"
#include "ui/list_buttons.h"
#include "ui/list_knobs.h"
#include "ui/name_input.h"
#include "ui/scroll_list.h"
#include "ui/window.h"

namespace {

// The last object of class C in ObjectList that the player sees: the one
// drawn on top.
template <class C>
std::shared_ptr<C> TopMost() {
  std::shared_ptr<C> found;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (auto c = std::dynamic_pointer_cast<C>(o)) found = c;
  });
  return found;
}

int CountOf(const std::function<bool(const ObjetoPtr&)>& is) {
  int n = 0;
  ObjectList.ForEach([&](const ObjetoPtr& o) { n += is(o) ? 1 : 0; });
  return n;
}

// A range label as one line: "33-40/40", whichever form it is drawn in.
std::string RangeOf(const std::shared_ptr<T_ListaScrollbar_Rango>& bar) {
  if (!bar || !bar->MyContentText) return "none";
  std::string out;
  for (char c : bar->MyContentText->MyTexto) {
    if (c != '\n' && c != ' ') out += c;
  }
  return out;
}

std::string Number(int v) {
  return std::to_string(v);
}

// The active player's file as it is on disk now (not the record in memory).
std::shared_ptr<T_profile> SavedProfile() {
  if (!CurrentProfile || CurrentProfile->MyFile_name.empty()) return nullptr;
  auto p = std::make_shared<T_profile>();
  p->Set_Profile(CurrentProfile->MyFile_name, CurrentProfile->Player_Name);
  return p->LoadMe() ? p : nullptr;
}

// The fields of a profile a script can ask about.
using Field = std::function<std::string(const T_profile&)>;
const std::vector<std::pair<std::string, Field>>& ProfileFields() {
  static const std::vector<std::pair<std::string, Field>> fields = {
      {"name", [](const T_profile& p) { return p.Player_Name; }},
      {"file", [](const T_profile& p) { return p.MyFile_name; }},
      {"score", [](const T_profile& p) { return Number(p.Player_Score); }},
      {"money", [](const T_profile& p) { return Number(p.Player_Money); }},
      {"music", [](const T_profile& p) { return Number(p.byte_Volume_Music); }},
      {"sound", [](const T_profile& p) { return Number(p.byte_Volume_sound); }},
      {"tutorial", [](const T_profile& p) { return Number(p.byte_Tutorial); }},
      {"speedup", [](const T_profile& p) { return Number(p.byte_SpeedupAble); }},
      {"fullscreen", [](const T_profile& p) { return Number(p.Byte_Fullscreen); }},
      {"keys", [](const T_profile& p) { return Number(p.PLayer_Keys); }},
      // Bronze, silver and gold.
      {"cups",
       [](const T_profile& p) {
         return Number(p.Arr_Cups_Won[0]) + " " + Number(p.Arr_Cups_Won[1]) + " " +
                Number(p.Arr_Cups_Won[2]);
       }},
      // The nine kinds of piece in the stock.
      {"stock",
       [](const T_profile& p) {
         std::string out;
         for (int n : p.Arr_Inventario) out += (out.empty() ? "" : " ") + Number(n);
         return out;
       }},
  };
  return fields;
}

// The settings file as it is on disk now ("none" for both without one).
T_INI SavedSettings() {
  T_INI ini;
  if (!ini.Read_ini()) ini.ActivePlayerName = ini.Language = "none";
  return ini;
}

}  // namespace

void RegisterGameScriptProbes() {
  ScriptTranslator = [](const std::string& key) {
    const std::string text = getText(key);
    return text == "@" + key ? key : text;
  };
  // The window on top and how many are open.
  RegisterScriptProbe("title", [] {
    auto w = TopMost<T_ventanaSimple>();
    return w && w->MyText_Title ? w->MyText_Title->MyTexto : std::string("none");
  });
  // The window's text as one line, however it was broken to fit.
  RegisterScriptProbe("message", [] {
    auto w = TopMost<T_ventanaSimple>();
    if (!w || !w->MyText) return std::string("none");
    std::string out;
    for (char c : w->MyText->MyTexto) {
      if (c == '\n') c = ' ';
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out += c;
    }
    return out;
  });
  RegisterScriptProbe("windows", [] {
    return Number(CountOf([](const ObjetoPtr& o) {
      return dynamic_cast<const T_ventanaSimple*>(o.get()) != nullptr;
    }));
  });
  // The range of rows (columns) on view of the list on top: "33-40/40".
  RegisterScriptProbe("range", [] { return RangeOf(TopMost<T_ListaScrollbar_Rango_Vertical>()); });
  RegisterScriptProbe("columns",
                      [] { return RangeOf(TopMost<T_ListaScrollbar_Rango_Horizontal>()); });
  // The first column on view (counted from 1), whatever the widths of the
  // columns in the language.
  RegisterScriptProbe("first-column", [] {
    const std::string range = RangeOf(TopMost<T_ListaScrollbar_Rango_Horizontal>());
    return range.substr(0, range.find('-'));
  });
  // The vertical knob of the list on top: where it stands on its bar ("top",
  // "bottom" or "between") and its position among its positions ("5/32").
  RegisterScriptProbe("knob", [] {
    auto knob = TopMost<T_Slider_Scroller_Vert>();
    if (!knob) return std::string("none");
    if (knob->y <= knob->Y_Start) return std::string("top");
    return std::string(knob->y >= knob->Y_End ? "bottom" : "between");
  });
  RegisterScriptProbe("knob-position", [] {
    auto knob = TopMost<T_Slider_Scroller_Vert>();
    return knob ? Number(knob->ActualTriger + 1) + "/" + Number(knob->totalDisplays)
                : std::string("none");
  });
  // The chosen entries of the player and language lists.
  RegisterScriptProbe("chosen-language", [] {
    for (const auto& b : SelectedLanguageButtons) {
      if (auto button = b.lock()) return button->MyLanguage;
    }
    return std::string("none");
  });
  RegisterScriptProbe("chosen-player", [] {
    for (const auto& b : SelectedPlayerButtons) {
      if (auto button = b.lock(); button && button->MyContentText) {
        return button->MyContentText->MyTexto;
      }
    }
    return std::string("none");
  });
  RegisterScriptProbe("name-input", [] {
    auto field = CurrentNameInput.lock();
    return field ? field->NewName : std::string("none");
  });
  RegisterScriptProbe("welcome", [] {
    auto box = WelcomeTextBox.lock();
    return box ? box->MyTexto : std::string("none");
  });
  RegisterScriptProbe("language", [] { return GetCurrentLocale(); });
  // Which screen the game is on.
  RegisterScriptProbe("screen", [] {
    const GameStatePtr state = StateManager ? StateManager->GetActiveState() : nullptr;
    if (std::dynamic_pointer_cast<T_GameState_Menu>(state)) return std::string("menu");
    if (std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(state)) {
      return std::string("level selection");
    }
    if (std::dynamic_pointer_cast<T_GameState_GamePlay>(state)) {
      return std::string(T_PantallaEndLevel::Me() ? "end of level" : "level");
    }
    return std::string(state ? "scene" : "none");
  });
  // The level in play: turns used, pieces in the invention, and each
  // person's happiness as "now/most", in the order of the persons.
  RegisterScriptProbe("level.turns", [] {
    return NivelActual ? Number(NivelActual->TurnosUsados) : std::string("none");
  });
  RegisterScriptProbe("invention", [] {
    return InventoActual ? Number(InventoActual->Size_Actual) : std::string("none");
  });
  RegisterScriptProbe("happiness", [] {
    std::string out;
    for (const PersonaPtr& p : ListaPersonas) {
      out += (out.empty() ? "" : " ") + Number(p->Felicidad) + "/" + Number(p->FelicidadMax);
    }
    return out.empty() ? std::string("none") : out;
  });
  // The end-of-level screen's total, once its report is made.
  RegisterScriptProbe("level.total", [] {
    auto screen = T_PantallaEndLevel::Me();
    return screen && screen->HasReport() ? Number(screen->Report().total) : std::string("none");
  });
  // The replay watched from the end-of-level screen: playing or paused, its
  // speed, and the time its bar shows.
  RegisterScriptProbe("replay", [] {
    const T_ReplayViewer* viewer = ReplayWatched();
    if (!viewer) return std::string("none");
    return std::string(viewer->Paused() ? "paused " : "playing ") + Number(viewer->Speed()) + "x";
  });
  RegisterScriptProbe("replay.time", [] {
    const T_ReplayViewer* viewer = ReplayWatched();
    return viewer ? viewer->TimeShown() : std::string("none");
  });
  // The level selection's three numbers.
  RegisterScriptProbe("level.persons", [] {
    auto s = T_Persona_scroller::Me();
    return s ? Number(s->MyNumber) : std::string("none");
  });
  RegisterScriptProbe("level.pieces", [] {
    auto s = T_Pieza_scroller::Me();
    return s ? Number(s->MyNumber) : std::string("none");
  });
  RegisterScriptProbe("level.envy", [] {
    auto s = T_Relaciones_scroller::Me();
    return s ? Number(s->MyNumber) : std::string("none");
  });
  // The active profile in memory (profile.FIELD) and in its file (saved.FIELD).
  for (const auto& entry : ProfileFields()) {
    const auto& name = entry.first;
    const auto field = entry.second;
    RegisterScriptProbe("profile." + name, [field] {
      return CurrentProfile ? field(*CurrentProfile) : std::string("none");
    });
    RegisterScriptProbe("saved." + name, [field] {
      auto p = SavedProfile();
      return p ? field(*p) : std::string("none");
    });
  }
  // The settings file on disk.
  RegisterScriptProbe("settings.player", [] { return SavedSettings().ActivePlayerName; });
  RegisterScriptProbe("settings.language", [] { return SavedSettings().Language; });
}
