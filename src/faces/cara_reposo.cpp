// A face's life between expressions: blinking and glancing aside.
//
// Everything here writes the parts directly, step by step, from the time
// since the blink or glance began; nothing is queued on the parts, so an
// expression always finds their animation queues as it left them. While a
// part plays a queued move nothing starts, and a blink or glance under way
// when a move appears is ended at once, the parts back where they rest.
#include <algorithm>
#include <cmath>

#include "faces/cara.h"
#include "platform/clock.h"

namespace {

// The blink: eyelids down, a moment closed, up again.
constexpr int kCierraMs = 60;
constexpr int kCerradoMs = 30;
static_assert(kCierraMs * 2 + kCerradoMs == T_cara::kParpadeoMs);

// The glance: pupils over in kGiroMs, held, back in kGiroMs.
constexpr int kGiroMs = 120;
constexpr int kMiradaSostenidaMinMs = 800, kMiradaSostenidaMaxMs = 1300;
// How far the pupils go, in pixels, when the eye leaves room for it.
constexpr int kDesvioMin = 2, kDesvioMax = 4;

// After an expression a due blink or glance waits a little longer.
constexpr int kTrasExpresionMinMs = 400, kTrasExpresionMaxMs = 1500;

float Suave(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// How far the eyelids are closed, 0 to 1, `t` ms into a blink.
float Cierre(int t) {
  if (t < kCierraMs) return Suave(static_cast<float>(t) / kCierraMs);
  if (t < kCierraMs + kCerradoMs) return 1.0f;
  return Suave(static_cast<float>(T_cara::kParpadeoMs - t) / kCierraMs);
}

int Tinte(int desde, int hasta, float k) {
  return static_cast<int>(
      std::lround(static_cast<float>(desde) + static_cast<float>(hasta - desde) * k));
}

}  // namespace

bool T_cara::EnExpresion() const {
  for (T_CaraParte* p : Parts()) {
    if (p && !p->animaciones->AnimationList.empty()) return true;
  }
  return false;
}

int T_cara::Azar(int min, int max) {
  // A small linear congruential generator of the face's own.
  reposo_.estado = reposo_.estado * 1664525u + 1013904223u;
  const std::uint32_t span = static_cast<std::uint32_t>(max - min) + 1u;
  return min + static_cast<int>((reposo_.estado >> 8) % span);
}

void T_cara::PrepararReposo(int now) {
  // The assembly drew the colours, sizes and pictures from the game's random
  // numbers: together with the position they tell the faces apart.
  std::uint32_t h = 2166136261u;
  auto mezclar = [&h](int v) {
    h ^= static_cast<std::uint32_t>(v);
    h *= 16777619u;
  };
  for (int v :
       {static_cast<int>(X), static_cast<int>(y), C_red, C_Green, C_Blue,
        static_cast<int>(C_Pelo_R), static_cast<int>(C_Pelo_G), static_cast<int>(C_Pelo_B),
        Parte_Pupila->C_red, Parte_Pupila->C_Green, Parte_Pupila->C_Blue, Parte_cabeza->ImageW(),
        Parte_cabeza->ImageH(), Parte_Globo->ImageW(), Parte_Boca->ImageW()}) {
    mezclar(v);
  }
  reposo_.estado = h;
  reposo_.preparado = true;
  reposo_.proximoParpadeo = now + Azar(kParpadeoMinMs, kParpadeoMaxMs);
  reposo_.proximaMirada = now + Azar(kMiradaMinMs, kMiradaMaxMs);
}

void T_cara::Update_Me() {
  if (!Assembled()) return;
  const int now = platform::MilliSecs();
  if (!reposo_.preparado) {
    PrepararReposo(now);
    return;
  }
  if (EnExpresion()) {
    InterrumpirReposo();
    if (reposo_.proximoParpadeo <= now) {
      reposo_.proximoParpadeo = now + Azar(kTrasExpresionMinMs, kTrasExpresionMaxMs);
    }
    if (reposo_.proximaMirada <= now) {
      reposo_.proximaMirada = now + Azar(kTrasExpresionMinMs, kTrasExpresionMaxMs);
    }
    return;
  }

  if (Parpadeando()) {
    const int t = now - reposo_.inicioParpadeo;
    if (t >= kParpadeoMs) {
      AplicarParpadeo(0);
      reposo_.inicioParpadeo = -1;
      reposo_.proximoParpadeo = now + Azar(kParpadeoMinMs, kParpadeoMaxMs);
    } else {
      AplicarParpadeo(Cierre(t));
    }
  } else if (now >= reposo_.proximoParpadeo) {
    EmpezarParpadeo(now);
  }

  if (MirandoAlLado()) {
    const int t = now - reposo_.inicioMirada;
    const int total = 2 * kGiroMs + reposo_.duracionMirada;
    if (t >= total) {
      AplicarMirada(0);
      reposo_.inicioMirada = -1;
      reposo_.proximaMirada = now + Azar(kMiradaMinMs, kMiradaMaxMs);
    } else if (t < kGiroMs) {
      AplicarMirada(Suave(static_cast<float>(t) / kGiroMs));
    } else if (t > total - kGiroMs) {
      AplicarMirada(Suave(static_cast<float>(total - t) / kGiroMs));
    } else {
      AplicarMirada(1);
    }
  } else if (now >= reposo_.proximaMirada) {
    EmpezarMirada(now);
  }
}

void T_cara::EmpezarParpadeo(int now) {
  const std::array<T_CaraParte*, 2> sup = {Parte_ParpadoSup.get(), Parte_ParpadoSup_izk.get()};
  const std::array<T_CaraParte*, 2> inf = {Parte_ParpadoInf.get(), Parte_ParpadoInf_izk.get()};
  for (size_t i = 0; i < 2; ++i) {
    reposo_.parpadoAbierto[i] = sup[i]->y;
    // Closed: the upper eyelid's lower edge reaches down over the lower
    // eyelid's, so the two lash lines meet.
    const float cerrado = inf[i]->y - 0.45f * static_cast<float>(inf[i]->ImageH());
    reposo_.parpadoCerrado[i] = std::max(cerrado, sup[i]->y);
  }
  reposo_.inicioParpadeo = now;
  AplicarParpadeo(0);
}

void T_cara::AplicarParpadeo(float cierre) {
  const std::array<T_CaraParte*, 2> sup = {Parte_ParpadoSup.get(), Parte_ParpadoSup_izk.get()};
  for (size_t i = 0; i < 2; ++i) {
    sup[i]->y = reposo_.parpadoAbierto[i] +
                (reposo_.parpadoCerrado[i] - reposo_.parpadoAbierto[i]) * cierre;
  }
  // Under the closing eyelid the eye becomes lid: its white takes the skin's
  // colour and the pupil fades.
  for (T_CaraParte* globo : {Parte_Globo.get(), Parte_Globo_izk.get()}) {
    globo->SetupColors(Tinte(255, C_red, cierre), Tinte(255, C_Green, cierre),
                       Tinte(255, C_Blue, cierre));
  }
  for (T_CaraParte* pupila : {Parte_Pupila.get(), Parte_Pupila_izk.get()}) {
    pupila->AlphaTransp = 1.0f - cierre;
  }
}

void T_cara::EmpezarMirada(int now) {
  const std::array<T_CaraParte*, 2> pupilas = {Parte_Pupila.get(), Parte_Pupila_izk.get()};
  // The room each way that both pupils have inside their eyes.
  float izquierda = 1e9f, derecha = 1e9f;
  for (size_t i = 0; i < 2; ++i) {
    const T_CaraParte& p = *pupilas[i];
    const float lo = std::min(p.Anim_Min_x, p.Anim_Max_x);
    const float hi = std::max(p.Anim_Min_x, p.Anim_Max_x);
    izquierda = std::min(izquierda, p.X - lo);
    derecha = std::min(derecha, hi - p.X);
    reposo_.pupilaX[i] = p.X;
  }
  const bool aLaDerecha = Azar(0, 1) == 1;
  const float espacio = std::max(0.0f, aLaDerecha ? derecha : izquierda);
  const float desvio = std::min(static_cast<float>(Azar(kDesvioMin, kDesvioMax)), espacio);
  reposo_.duracionMirada = Azar(kMiradaSostenidaMinMs, kMiradaSostenidaMaxMs);
  if (desvio < 1.0f) {
    // No room that way: this glance is skipped.
    reposo_.proximaMirada = now + Azar(kMiradaMinMs, kMiradaMaxMs);
    return;
  }
  reposo_.desvio = aLaDerecha ? desvio : -desvio;
  reposo_.inicioMirada = now;
}

void T_cara::AplicarMirada(float parte) {
  Parte_Pupila->X = reposo_.pupilaX[0] + reposo_.desvio * parte;
  Parte_Pupila_izk->X = reposo_.pupilaX[1] + reposo_.desvio * parte;
}

void T_cara::InterrumpirReposo() {
  if (!Assembled()) return;
  if (Parpadeando()) {
    AplicarParpadeo(0);
    for (T_CaraParte* p : {Parte_ParpadoSup.get(), Parte_ParpadoSup_izk.get()}) {
      p->StoreOldProperties();
    }
    reposo_.inicioParpadeo = -1;
    reposo_.proximoParpadeo = platform::MilliSecs() + Azar(kParpadeoMinMs, kParpadeoMaxMs);
  }
  if (MirandoAlLado()) {
    AplicarMirada(0);
    for (T_CaraParte* p : {Parte_Pupila.get(), Parte_Pupila_izk.get()}) p->StoreOldProperties();
    reposo_.inicioMirada = -1;
    reposo_.proximaMirada = platform::MilliSecs() + Azar(kMiradaMinMs, kMiradaMaxMs);
  }
}
