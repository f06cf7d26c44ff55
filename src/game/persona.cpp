/*
 * Builds and runs the persons of a level. Each person owns a face, a row of needs made of pieces,
 * happiness texts, envy icons, its own event lists and its sound timers. Createme registers the
 * person in ListaPersonas and its face in ListaCarasNivel, the list the face mosaic pastes from,
 * then deals needs and a random starting happiness. Update_Me runs each frame: the head of the
 * stacked events, the free events, the hover highlight, the animations and the oldest sound timer.
 * CalcularPenalizacionesEnvidia gathers happiness and opinions by position in ListaPersonas, and
 * AplicarPenalizacionesEnvidia takes the resulting points off the envious persons.
 */
#include "game/persona.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/timer.h"
#include "game/eventos.h"
#include "game/pieza.h"
#include "platform/input.h"

// Width of the envy icon picture, set by CheckMywidth each time an icon is made. Init_HRIcons uses
// it to space a person's icons side by side.
float HaterankIconWidth = 0;
// Every person's face, in creation order, appended by Createme.
std::vector<CaraPtr> ListaCarasNivel;

T_ColorPersona ColorPersona(int id) {
  static constexpr T_ColorPersona kColores[] = {{100, 230, 100}, {230, 100, 100}, {108, 115, 255},
                                                {200, 200, 100}, {100, 200, 200}, {200, 100, 200}};
  // Ids 0 to 5 get a colour from the table; any other id, negative included, gets white.
  if (id < 0 || id >= static_cast<int>(std::size(kColores))) return {255, 255, 255};
  return kColores[id];
}

T_Persona::T_Persona()
    : animaciones(T_AnimationManager::createMe(this)),
      rankingshowing_Timer(T_Timer::CreateMe(kResaltadoMs, 0)) {}

T_Persona::~T_Persona() {
  // Timers are held in TimerList as well, so they are removed from it here.
  if (rankingshowing_Timer) TimerList.Remove(rankingshowing_Timer);
  for (const auto& t : soundTimers) TimerList.Remove(t);
}

// ---- Creation --------------------------------------------------------------------

PersonaPtr T_Persona::Createme(float x, float y, int needs, int id) {
  auto p = std::make_shared<T_Persona>();
  // The person joins ListaPersonas before its needs exist. The market's demand count and the envy
  // lookups read persons from this list.
  ListaPersonas.push_back(p);
  p->SetOnCreationProps(x, y, p);
  p->MyCara = T_cara::createCara(p->X, p->y);
  p->soundTimers.push_back(T_Timer::CreateMe(50000, 0));
  p->NewAlpha(1);
  p->id = id;
  p->NuevaNecesidad(needs, x, y);
  const int piezas = NivelActual ? NivelActual->catPiezaspPersona : kMinPiezas;
  // With 4 pieces per person, FelicidadMax is 10 and Felicidad starts at 5 minus a random amount
  // of up to 5.
  p->FelicidadMax = 2 * piezas + 2;
  p->Felicidad = p->FelicidadMax / 2 - Rand(0, p->FelicidadMax / 2);

  // The number ends where the smaller "/maximum" begins, both clear of the
  // face (hair included) whatever the number of digits.
  p->Textbox_PuntosFelicidad =
      T_TextBox_PuntosFelicidadTotales::createme(p->X - p->EspaciodePuntosFelicidad - 10, p->y);
  p->Textbox_PuntosFelicidad->MyAlignment = 1;
  p->RefreshFelicidadText();
  // The "/maximum" text starts 2 px right of where the happiness number ends, and is left-aligned
  // there.
  p->Textbox_MaxFelicidad =
      T_TextBox_PuntosFelicidadTotales::createme(p->Textbox_PuntosFelicidad->X + 2, p->y);
  p->Textbox_MaxFelicidad->MyTexto = "/" + std::to_string(p->FelicidadMax);
  p->Textbox_MaxFelicidad->NewEscala(0.7f);
  p->Textbox_MaxFelicidad->MyAlignment = -1;
  p->Textbox_MaxFelicidad->CenterTextHandle_Y(0);  // centred on the line at its own scale
  p->Init_MyPersonalColor();

  T_cara& cara = *p->MyCara;
  cara.SetupColors(p->Prns_Color_R, p->Prns_Color_G, p->Prns_Color_B);
  cara.CreateRandom();
  // The mouth's mood, the eyebrow angles and the lower eyelid heights all follow the starting
  // happiness percentage.
  cara.Parte_Boca->Mood_TristeFeliz(p->Felicidad, p->FelicidadMax);
  const int pct = p->PorcentajeByte();
  cara.Parte_Ceja->NewAngulo(cara.GetRotation_Ceja_Der(pct));
  cara.Parte_Ceja_izk->NewAngulo(cara.GetRotation_Ceja_Izk(pct));
  cara.Parte_ParpadoInf_izk->y = cara.GetPosition_ParpadoInf_Izk(pct);
  cara.Parte_ParpadoInf->y = cara.GetPosition_ParpadoInf_Der(pct);
  // Recording each part's current state lets later code return the parts to it.
  for (T_CaraParte* part : cara.Parts()) part->StoreOldProperties();

  // The level counts the points this person still lacks for full happiness: 10 − 3 adds 7.
  if (NivelActual) NivelActual->PuntosParaFelMax += p->FelicidadMax - p->Felicidad;
  ListaCarasNivel.push_back(p->MyCara);
  p->StoreOldProperties();
  return p;
}

void T_Persona::RefreshFelicidadText() {
  if (Textbox_PuntosFelicidad) Textbox_PuntosFelicidad->MyTexto = std::to_string(Felicidad);
}

void T_Persona::Init_MyPersonalColor() {
  const T_ColorPersona c = ColorPersona(id);
  Prns_Color_R = c.r;
  Prns_Color_G = c.g;
  Prns_Color_B = c.b;
  set_mytext_colors();
}

void T_Persona::set_mytext_colors() {
  for (const TextBoxPtr& t : {Textbox_PuntosFelicidad, Textbox_MaxFelicidad}) {
    if (t) t->SetupColors(Prns_Color_R, Prns_Color_G, Prns_Color_B);
  }
}

void T_Persona::DeleteMe() {
  // Iterates over a copy, so the loop does not rest on Array_Necesidad staying unchanged while
  // each need deletes itself.
  for (const PiezaPtr& n : std::vector<PiezaPtr>(Array_Necesidad)) n->DeleteMe();
  Array_Necesidad.clear();
  for (const auto& icon : Lista_HR_Iconos) icon->DeleteMe();
  Lista_HR_Iconos.clear();
  for (const TextBoxPtr& t : {Textbox_PuntosFelicidad, Textbox_MaxFelicidad, Textbox_PuntosMatch}) {
    if (t) t->Clearme();
  }
  if (MyCara) MyCara->DeleteMe();
  MyEvents.clear();
  MyStackEvents.clear();
  // The person is removed from ListaPersonas by pointer identity before the base object deletes
  // itself.
  ListaPersonas.erase(std::remove_if(ListaPersonas.begin(), ListaPersonas.end(),
                                     [this](const PersonaPtr& q) { return q.get() == this; }),
                      ListaPersonas.end());
  T_Objeto::DeleteMe();
}

// ---- Happiness -------------------------------------------------------------------

float T_Persona::Get_Felcidad_Porcentaje(int) const {
  if (FelicidadMax <= 0) return 0;
  // Integer division comes before the float cast, and negative happiness counts as 0. For example,
  // 7 of 10 gives 70 and 2 of 3 gives 66.
  return static_cast<float>(std::max(Felicidad, 0) * 100 / FelicidadMax);
}

int T_Persona::PorcentajeByte() const {
  // The percentage is narrowed to one byte; the usual 0 to 100 passes through unchanged.
  return static_cast<std::uint8_t>(static_cast<int>(Get_Felcidad_Porcentaje()));
}

// ---- Needs -----------------------------------------------------------------------

void T_Persona::NuevaNecesidad(int count, float x, float y) {
  // A set never holds more needs than the row has slots for.
  count = std::clamp(count, 0, kMaxPiezas);
  const int piezas = NivelActual ? NivelActual->catPiezaspPersona : kMinPiezas;
  // At least one kind is always dealt, and never more than kTiposDePieza.
  const int limit = std::clamp(piezas, 1, kTiposDePieza);
  auto base = std::make_shared<std::vector<int>>();
  for (int k = 0; k < kTiposDePieza; ++k) base->push_back(k);
  auto deck = T_rand_shuffle::createme(base);
  deck->Create_random_array(limit);

  // Up to 4 needs are all kept. A larger count loses a random number from 0 to (count − 1) / 2: a
  // count of 7 yields 4 to 7 needs.
  const int reduction = count <= 4 ? 0 : Rand(0, (count - 1) / 2);
  const int n = count - reduction;
  std::vector<PiezaPtr> nuevas;
  for (int i = 1; i <= n; ++i) {
    const int kind = deck->GetNumber();
    // Roughly one need in seven is hidden. It shows the hidden piece, but its CaracteristicaId is
    // set to a real kind for the market's demand count.
    const bool hidden = Rand(0, 6) == 6;
    // Need i starts at x + 40·i + 20, so the first sits at x + 60, the same start
    // CerrarFilaAlBorde uses.
    PiezaPtr need = T_Pieza::CreateMePieza(x + 40.0f * i + 20.0f, y, hidden ? kPiezaOculta : kind,
                                           kUbicacionNecesidad);
    if (hidden) need->CaracteristicaId = Rand(0, limit - 1);
    need->SlotNumber = i - 1;
    // The slot and x are recorded only after moving past slots already taken by this person's
    // earlier needs.
    NuevaPiezaSkipSlot(*need);
    if (need->SlotNumber >= 0 && need->SlotNumber < kSlotsNecesidad) {
      Array_SlotsXCoords[static_cast<size_t>(need->SlotNumber)] = static_cast<int>(need->X);
    }
    Array_Necesidad.push_back(need);
    nuevas.push_back(need);
  }
  // The row is squeezed before the new needs store their properties, so the stored positions are
  // the squeezed ones. The stored scale is the full one, taken before the shrink to 0.1.
  CerrarFilaAlBorde(x);
  for (const PiezaPtr& need : nuevas) {
    need->StoreOldProperties();
    need->NewEscala(0.1f);
    need->Events(6);
  }
  // The level total grows by the requested count, not by the number of needs actually dealt.
  if (Felicidad < FelicidadMax && NivelActual) NivelActual->NecesidadesenTotal += count;
}

void T_Persona::CerrarFilaAlBorde(float x) {
  int last = 0;
  float halfWidth = 0;
  for (const PiezaPtr& n : Array_Necesidad) {
    last = std::max(last, n->SlotNumber);
    if (n->My_Imagen) halfWidth = std::max(halfWidth, n->My_Imagen->Width() / 2.0f);
  }
  const float first = x + 60.0f;
  const float limit = static_cast<float>(kPantallaAncho - kMargenFila) - halfWidth;
  // When the last slot would pass the limit, the spacing shrinks so that the last slot lands on
  // the limit. With first = 160, last slot 9 and a limit of 440, the row spans 520 at 40 px, so
  // the spacing becomes 280 / 9 ≈ 31.1.
  if (last <= 0 || first + 40.0f * static_cast<float>(last) <= limit) return;
  const float spacing = (limit - first) / static_cast<float>(last);
  for (const PiezaPtr& n : Array_Necesidad) {
    n->X = first + spacing * static_cast<float>(n->SlotNumber);
    n->StoreOldProperties();
    if (n->SlotNumber >= 0 && n->SlotNumber < kSlotsNecesidad) {
      Array_SlotsXCoords[static_cast<size_t>(n->SlotNumber)] = static_cast<int>(n->X);
    }
  }
}

void T_Persona::NuevaPiezaSkipSlot(T_Pieza& piece) {
  for (const PiezaPtr& n : Array_Necesidad) {
    // Each earlier need with the same slot pushes the piece one slot, or 40 px, further right.
    if (n->SlotNumber == piece.SlotNumber) {
      ++piece.SlotNumber;
      piece.X += 40;
    }
  }
}

void T_Persona::Evento_NuevaNecesidad(int delay, int) {
  if (Felicidad >= FelicidadMax) return;
  const int piezas = NivelActual ? NivelActual->catPiezaspPersona : kMinPiezas;
  // A new set has 3 to 10 needs, capped at the level's pieces per person; a person at full
  // happiness gets none.
  const int count = std::min(Rand(0, 7) + 3, piezas);
  auto self = std::static_pointer_cast<T_Persona>(shared_from_this());
  MyEvents.push_back(T_Persona_Evento_NuevasNecesidades::CreateMe(delay, self, count));
}

// ---- Events and sounds ---------------------------------------------------------

void T_Persona::CheckEvents() {
  for (auto it = MyEvents.begin(); it != MyEvents.end();) {
    // The copy keeps the event alive while its Update_Me runs, even if that run changes MyEvents.
    auto e = *it;  // alive while it runs
    if (e->Update_Me()) {
      it = MyEvents.erase(it);
    } else {
      ++it;
    }
  }
}

void T_Persona::CheckStackEvents() {
  if (MyStackEvents.empty()) return;
  auto head = MyStackEvents.front();
  // Only the head runs. It is popped only if it is still the head after running, so an Update_Me
  // that reshapes the queue is not popped twice.
  if (head->Update_Me() && !MyStackEvents.empty() && MyStackEvents.front() == head) {
    MyStackEvents.pop_front();
  }
}

void T_Persona::MatchSound_Timeset(int delay) {
  // A spent front timer is dropped before a new timer is queued; the new delay is shortened by the
  // speed-up.
  if (!soundTimers.empty() && soundTimers.front()->Active == 0) {
    TimerList.Remove(soundTimers.front());
    soundTimers.pop_front();
  }
  soundTimers.push_back(T_Timer::CreateMe(DividirPorSpeedup(delay), 1));
}

void T_Persona::SounddePersona() {
  // Satisfaction counts 1 to 7 play "Coinc-Niv1" to "Coinc-Niv7"; any other count plays nothing.
  if (cantsatisfaccion >= 1 && cantsatisfaccion <= 7) {
    LevelSfx("Coinc-Niv" + std::to_string(cantsatisfaccion));
  }
}

void T_Persona::RetireOldestSoundTimer() {
  // The last timer is kept but deactivated, so soundTimers is never emptied here.
  if (soundTimers.size() == 1) {
    soundTimers.front()->DeActivate();
  } else {
    TimerList.Remove(soundTimers.front());
    soundTimers.pop_front();
  }
}

void T_Persona::Update_Me() {
  CheckStackEvents();
  CheckEvents();
  TitilearRankPeople();
  animaciones->Update();
  if (!soundTimers.empty() && soundTimers.front()->HasTicked()) {
    SounddePersona();
    RetireOldestSoundTimer();
  }
}

// ---- Envy --------------------------------------------------------------------------

std::vector<PersonaPtr> T_Persona::Envidiados() const {
  std::vector<PersonaPtr> out;
  // Only the first Envidias opinions count; entries whose person no longer exists are skipped.
  for (int i = 0; i < Envidias && i < kOpiniones; ++i) {
    if (auto e = Array_OpinionPersona[static_cast<size_t>(i)].lock()) out.push_back(e);
  }
  return out;
}

void T_Persona::Init_HRIcons() {
  for (int i = 0; i < Envidias && i < kOpiniones; ++i) {
    auto entry = Array_OpinionPersona[static_cast<size_t>(i)].lock();
    if (!entry) continue;
    PersonaPtr e;
    // The person is looked up again by id in ListaPersonas, and an entry that is not listed gets
    // no icon.
    for (const PersonaPtr& q : ListaPersonas) {
      if (q->id == entry->id) {
        e = q;
        break;
      }
    }
    if (!e) continue;
    // Icon i sits i icon widths right of the person. Icon 0 does not depend on the width, and
    // creating it sets HaterankIconWidth before icon 1 is placed.
    auto icon = T_Icon_Haterank::CreateMe(X + HaterankIconWidth * static_cast<float>(i), y,
                                          e->Prns_Color_R, e->Prns_Color_G, e->Prns_Color_B);
    icon->id_pers = e->id;
    Lista_HR_Iconos.push_back(icon);
  }
}

// The mouse-over highlight: while the pointer rests on the person's face, the
// discs of its envy icons flash white twice every 1850 ms, showing whom it
// envies. Only new drawables blink over the discs: no person, face or icon
// moves, and no event queue is touched.
void T_Persona::TitilearRankPeople() {
  if (rankingshowing != 0) {
    if (rankingshowing_Timer->HasTicked()) {
      rankingshowing_Timer->DeActivate();
      rankingshowing = 0;
    }
    return;
  }
  if (Lista_HR_Iconos.empty()) return;
  const int d = Distance(platform::input::MouseXf(), platform::input::MouseYf(), X, y);
  // Only a pointer within kDistanciaResaltado of the person's position starts the highlight. It
  // cannot restart until rankingshowing_Timer ticks and clears rankingshowing.
  if (d >= kDistanciaResaltado) return;
  rankingshowing = 1;
  for (const auto& icon : Lista_HR_Iconos) icon->SetMeHighlighted(kResaltadoMs);
  rankingshowing_Timer->SetFreq(kResaltadoMs);
  rankingshowing_Timer->Activate();
}

std::vector<T_PenalizacionEnvidia> CalcularPenalizacionesEnvidia() {
  // With no level, or with relation checks turned off, no one is penalised.
  if (!NivelActual || NivelActual->PermitirCalculodeRelaciones == 0) return {};
  std::vector<int> happiness, happinessMax, gained;
  std::vector<std::vector<int>> envies;
  for (const PersonaPtr& s : ListaPersonas) {
    happiness.push_back(s->Felicidad);
    happinessMax.push_back(s->FelicidadMax);
    gained.push_back(s->cantsatisfaccion);
    // A person envies the persons of its first two opinions.
    std::vector<int> suyas;
    for (size_t i = 0; i < ListaPersonas.size(); ++i) {
      const PersonaPtr& e = ListaPersonas[i];
      // Envied persons are recorded by their index in ListaPersonas, the same indexing as the
      // happiness vectors.
      if (s->Array_OpinionPersona[0].lock() == e || s->Array_OpinionPersona[1].lock() == e) {
        suyas.push_back(static_cast<int>(i));
      }
    }
    envies.push_back(std::move(suyas));
  }
  return AplicarPenalizacionesEnvidia(ResolveEnvy(happiness, happinessMax, gained, envies));
}

std::vector<T_PenalizacionEnvidia> AplicarPenalizacionesEnvidia(
    const std::vector<T_EnvyPenalty>& penalties) {
  std::vector<T_PenalizacionEnvidia> out;
  for (const T_EnvyPenalty& pen : penalties) {
    const auto s = static_cast<size_t>(pen.envious);
    const auto e = static_cast<size_t>(pen.envied);
    // Penalties whose indices fall outside ListaPersonas are skipped.
    if (s >= ListaPersonas.size() || e >= ListaPersonas.size()) continue;
    const PersonaPtr& envioso = ListaPersonas[s];
    envioso->cantFelResto += pen.points;
    // The points come off happiness and add to cantFelResto and to the level's penalty total.
    envioso->Felicidad -= pen.points;
    if (NivelActual) NivelActual->PuntosPenalizadosenTotal += pen.points;
    out.push_back({envioso, ListaPersonas[e], pen.points, pen.happinessAfter});
  }
  return out;
}

// ---------------------------------------------------------------------------
// T_Icon_Haterank

std::shared_ptr<T_Icon_Haterank> T_Icon_Haterank::CreateMe(float x, float y, int r, int g, int b) {
  auto icon = std::make_shared<T_Icon_Haterank>();
  icon->X = x;
  // The icon sits 45 px below the given y.
  icon->y = y + 45;
  icon->SetupColors(r, g, b);
  icon->ImagePath = "haterankicon1.png";
  icon->My_Imagen = SharedGamePicture("haterankicon1.png");
  icon->HasAppearance = 1;
  icon->init();
  icon->SetOnCreationProps(icon->X, icon->y, icon);
  return icon;
}

void T_Icon_Haterank::init() {
  Mylightcolor = T_Image_Whitecirclesmall1::createme(*this);
  SetupColors(255, 255, 255);
  CheckMywidth();
}

void T_Icon_Haterank::CheckMywidth() {
  // The width is kept in the global that spaces icons.
  if (My_Imagen) HaterankIconWidth = static_cast<float>(My_Imagen->Width());
}

void T_Icon_Haterank::SetMeBlinking(int duration) {
  if (Mylightcolor) {
    // The light's previous copy is deleted before each new flash; every call also plays "Enojo".
    if (Mylightcolor->MydummyImage) Mylightcolor->MydummyImage->DeleteMe();
    Mylightcolor->Flash(duration);
  }
  LevelSfx("Enojo");
}

void T_Icon_Haterank::SetMeHighlighted(int duration) {
  if (!Mylightcolor) return;
  // A new highlight replaces any earlier hover copy, so only one blinks at a time.
  if (HoverBlink) HoverBlink->DeleteMe();
  HoverBlink = T_DummyImageCopy_forFX::createme(Mylightcolor);
  HoverBlink->SetupColors(255, 255, 255);
  HoverBlink->SetAlphaBlinkSequence(4, duration, 1);
}

void T_Icon_Haterank::DeleteMe() {
  if (HoverBlink) HoverBlink->DeleteMe();
  if (Mylightcolor) Mylightcolor->DeleteMe();
  T_Objeto::DeleteMe();
}
