#include "game/invention.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/events.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "game/turn.h"

namespace {

bool Contiene(const std::array<int, kSlotsMapa>& a, int v) {
  return std::find(a.begin(), a.end(), v) != a.end();
}

bool EnMapa(int s) {
  return s >= 0 && s < kSlotsMapa;
}

// Where a piece stands in front of need slot s of the person: the person's
// slot coordinate, computed and stored the first time it is needed.
float XFila(T_Persona& p, int s) {
  if (!EnMapa(s)) s = 0;
  int& x = p.Array_SlotsXCoords[static_cast<size_t>(s)];
  if (x == 0) x = static_cast<int>(p.X + 40.0f * static_cast<float>(s + 1) + 20.0f);
  return static_cast<float>(x);
}

void QuitarUltimaAnimacion(T_Pieza& pieza) {
  if (auto a = pieza.animaciones->LastAnimation()) pieza.animaciones->DelAnim(a);
}

}  // namespace

T_Reordenamiento Reordenar(std::array<int, kSlotsMapa> m, const std::vector<int>& ocupados) {
  T_Reordenamiento r;
  const size_t n = std::min(ocupados.size(), static_cast<size_t>(kSlotsMapa));
  for (size_t i = 0; i < n; ++i) r.destino[i] = ocupados[i];
  auto indice = [&](int slot) -> int {
    for (size_t i = 0; i < n; ++i) {
      if (ocupados[i] == slot) return static_cast<int>(i);
    }
    return -1;
  };
  std::array<int, kSlotsMapa> copia = m;

  // Pass 1: matched pieces slide in front of the needs they matched; a
  // position no matched piece goes to becomes vacant.
  for (int j = 0; j < kSlotsMapa; ++j) {
    const int dest = m[static_cast<size_t>(j)];
    if (dest == kSlotSinMatch || dest == j) continue;
    if (const int i = indice(j); i >= 0) {
      r.destino[static_cast<size_t>(i)] = dest;
      r.desliza[static_cast<size_t>(i)] = true;
      r.algunaMovida = true;
    }
    if (!Contiene(copia, j)) m[static_cast<size_t>(j)] = kSlotVacante;
  }

  // Pass 2: unmatched pieces fill the vacant positions, first vacancy first;
  // a piece that leaves a position nobody takes makes it vacant in turn.
  // Every fill turns one unmatched entry into a taken one, so the restarts end.
  for (int v = 0; v < kSlotsMapa; ++v) {
    if (m[static_cast<size_t>(v)] != kSlotVacante) continue;
    int i = -1;
    for (size_t c = 0; c < n; ++c) {
      const int s = ocupados[c];
      if (EnMapa(s) && m[static_cast<size_t>(s)] == kSlotSinMatch && !r.desliza[c]) {
        i = static_cast<int>(c);
        break;
      }
    }
    if (i < 0) continue;
    const int s = ocupados[static_cast<size_t>(i)];
    r.destino[static_cast<size_t>(i)] = v;
    r.desliza[static_cast<size_t>(i)] = true;
    m[static_cast<size_t>(v)] = v;
    const bool ocupada = Contiene(m, s) || Contiene(copia, s);
    copia[static_cast<size_t>(s)] = v;
    if (!ocupada) {
      m[static_cast<size_t>(s)] = kSlotVacante;
      v = -1;
    } else {
      m[static_cast<size_t>(s)] = v;
    }
  }
  return r;
}

static T_TurnInput TurnoDelNivel(const std::vector<PiezaPtr>& contenido) {
  T_TurnInput in;
  in.envy = NivelActual && NivelActual->PermitirCalculodeRelaciones != 0;
  for (const PiezaPtr& b : contenido) in.invention.push_back(b->CaracteristicaId);
  for (const PersonaPtr& p : ListaPersonas) {
    T_TurnPerson t;
    t.happiness = p->Felicidad;
    t.happinessMax = p->FelicidadMax;
    for (const PiezaPtr& e : p->Array_Necesidad)
      t.needs.push_back({e->CaracteristicaId, e->Hidden != 0});
    // A person envies the persons of its first two opinions.
    for (size_t i = 0; i < ListaPersonas.size(); ++i) {
      const PersonaPtr& o = ListaPersonas[i];
      if (p->Array_OpinionPersona[0].lock() == o || p->Array_OpinionPersona[1].lock() == o) {
        t.envies.push_back(static_cast<int>(i));
      }
    }
    in.persons.push_back(std::move(t));
  }
  return in;
}

void ConstruirInvento(T_InventoConjunto& inv) {
  constexpr int c = kTiempoPorPersona;
  if (inv.BuildAble == 0) return;
  int k = 1;
  inv.Quieto = 1;
  inv.BuildAble = 0;
  LevelSfx("Simbolos");
  if (NivelActual) NivelActual->PiezasUsadasenTotal += inv.Size_Actual;
  // The invention's pieces in their order (the lists of persons change below).
  const std::vector<PiezaPtr> contenido(ContenidoInvento.begin(), ContenidoInvento.end());
  // What the build does, decided at once; below it is applied to the level
  // and laid out on the turn's timeline.
  const T_TurnOutcome turno = ResolveTurn(TurnoDelNivel(contenido));

  for (size_t ip = 0; ip < ListaPersonas.size(); ++ip) {
    const PersonaPtr& p = ListaPersonas[ip];
    const T_PersonTurn& suyo = turno.persons[ip];
    p->cantsatisfaccion = suyo.gained;
    p->cantFelResto = 0;
    if (suyo.matches.empty()) continue;

    // The matches: each need flies into the face once the pieces stand in
    // front of the person; lights and the face's surprise come just before.
    const int t = c * k;
    std::vector<PiezaPtr> emparejadas;
    std::vector<PiezaPtr> cumplidas;
    std::array<int, kSlotsMapa> mapa;
    mapa.fill(kSlotSinMatch);
    for (const T_TurnMatch& m : suyo.matches) {
      const PiezaPtr& b = contenido[static_cast<size_t>(m.piece)];
      const PiezaPtr& e = p->Array_Necesidad[static_cast<size_t>(m.need)];
      if (EnMapa(b->SlotNumber)) mapa[static_cast<size_t>(b->SlotNumber)] = e->SlotNumber;
      emparejadas.push_back(b);
      cumplidas.push_back(e);
      e->Events(5, p->X, p->y, t);
      e->EventMatchlight_TimeSet(t - 650, e->y - 40);
      if (e->Hidden == 0) CaraExpresion_Match(*p, t - 650);
    }
    p->Felicidad += suyo.gained;
    std::erase_if(p->Array_Necesidad, [&](const PiezaPtr& e) {
      return std::find(cumplidas.begin(), cumplidas.end(), e) != cumplidas.end();
    });

    inv.MyEventsScoreUp.push_back(
        T_InventoConjunto_Evento_Delay::CreateMe(TiempoSalto + TiempoDeslizar));
    for (size_t i = 0; i < emparejadas.size(); ++i) {
      inv.MyEventsScoreUp.push_back(
          T_InventoConjunto_Evento_ScoreUpMatch::CreateMe(static_cast<int>(i), 1, emparejadas[i]));
    }
    inv.MyEventsScoreUp.push_back(T_InventoConjunto_Evento_Delay::CreateMe(TiempoDeslizar));
    p->MatchSound_Timeset(c * k - 650);
    ++k;

    // All pieces jump in front of the person, each above the need slot
    // of its own number, and hold there.
    const float filaY = p->y - 40;
    std::vector<int> ocupados;
    for (const PiezaPtr& l : contenido) {
      const float x = XFila(*p, l->SlotNumber);
      l->Events(1, x, filaY);
      l->Events(4, x, filaY);
      ocupados.push_back(l->SlotNumber);
    }
    // Matched pieces slide to their needs, the others fill the gaps.
    const T_Reordenamiento r = Reordenar(mapa, ocupados);
    for (size_t i = 0; i < contenido.size() && i < ocupados.size(); ++i) {
      if (!r.desliza[i]) continue;
      QuitarUltimaAnimacion(*contenido[i]);
      contenido[i]->Events(2, XFila(*p, r.destino[i]), filaY);
    }
    if (r.algunaMovida) {
      for (size_t i = 0; i < contenido.size() && i < ocupados.size(); ++i) {
        contenido[i]->SlotNumber = r.destino[i];
      }
    }
    for (const PiezaPtr& l : contenido) l->Events(4, XFila(*p, l->SlotNumber), filaY);
    Evento_UpdateTextFelicidad(*p, c * k - c + 600);
  }
  if (NivelActual) {
    NivelActual->MatchesEntotal += turno.matches;
    NivelActual->MatchesqueSuperaronelMaximo += turno.extraMatches;
  }

  const int d = c * turno.personsWithMatches + 600;
  for (size_t ip = 0; ip < ListaPersonas.size(); ++ip) {
    if (turno.persons[ip].newNeeds) ListaPersonas[ip]->Evento_NuevaNecesidad(d);
  }
  for (const PiezaPtr& l : contenido) {
    l->Events(3);
    // Used up: a click on it while it falls must not give it back.
    l->Ubicacion = kUbicacionNecesidad;
  }
  ContenidoInvento.clear();
  if (inv.Size_Actual != 0) {
    inv.Size_Actual = 0;
    for (auto& s : inv.Array_SlotPiezas) s.reset();
    inv.Array_SlotsXCoords.fill(0);
    if (NivelActual) NivelActual->NextTurn();
  }
  inv.MyEvents.push_back(T_InventoConjunto_Evento_Delay::CreateMe(d));
  CalculateRelationPoints(inv, AplicarPenalizacionesEnvidia(turno.penalties));
  if (MercadoActual) MercadoActual->DelayToUpdateDemanda(d + 500);
  AddEventsforEndOfTurn(inv);
}

void CalculateRelationPoints(T_InventoConjunto& inv,
                             const std::vector<T_PenalizacionEnvidia>& penalizaciones) {
  for (const T_PenalizacionEnvidia& pen : penalizaciones) {
    inv.MyEvents.push_back(T_Persona_Evento_SetTextMatchPoints_Blink1::CreateMe(
        pen.envidiado, 1500, pen.envidiado->id, pen.envidioso));
    Evento_MovePuntosMatchText(pen.envidiado, pen.envidioso);
    Evento_PuntosMath_show_Penalizacion(pen.envidioso, pen.puntos, pen.felicidadDespues);
  }
}

void AddEventsforEndOfTurn(T_InventoConjunto& inv) {
  size_t llenas = 0;
  for (const PersonaPtr& p : ListaPersonas) {
    if (p->Termino == 0) {
      p->MyStackEvents.push_back(T_Evento_UpdatePersona_TristezaFelicidad::CreateMe(p, 100));
    }
    if (p->Felicidad >= p->FelicidadMax) ++llenas;
    if (p->cantsatisfaccion != 0) {
      const TextBoxPtr& fel = p->Textbox_PuntosFelicidad;
      const float hx = fel ? fel->X : p->X - 70;
      const float hy = fel ? fel->y : p->y;
      p->MyStackEvents.push_back(
          T_Persona_Evento_Textbox_Movement_puntosmatch_ForStacklist::CreateMe(p, hx, hy, 600));
      p->MyStackEvents.push_back(
          T_Persona_Evento_Delete_Textbox_PuntosMatch_Forstacklist::CreateMe(200, p));
      p->MyStackEvents.push_back(T_Persona_Evento_TextBox_TextChange::CreateMe(
          fel, std::to_string(p->Felicidad + p->cantFelResto), 100));
    }
  }
  inv.MyEvents.push_back(T_InventoConjutno_Evento_SetBuildableON::CreateMe(0));
  if (!ListaPersonas.empty() && llenas == ListaPersonas.size()) {
    inv.MyEvents.push_back(T_InventoConjunto_Evento_EndOfLevel::CreateMe());
  }
}
