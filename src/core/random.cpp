/*
 * Provides two kinds of generator. A global splitmix64 stream sits behind Rand and Rnd; its 64-bit
 * state can be saved with RandomState and restored with SeedRnd to replay a sequence. Each
 * T_Random object runs its own multiplicative sequence modulo 2147483647, starting from the clock.
 * T_rand_shuffle deals from a shared int array and reshuffles it with Rand after Max_lenght draws.
 * Distance and PointAtAngle are plain geometry.
 */
#include "core/random.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/clock.h"

namespace {

// splitmix64: small, fast, and the same sequence on every machine.
std::uint64_t state = 0x853c49e6748fea9bULL;

std::uint64_t Next() {
  // Each call advances the state by a fixed odd step and then mixes it, so equal states always
  // give equal outputs.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void SeedRnd(std::uint64_t value) { state = value; }

std::uint64_t RandomState() { return state; }

int Rand(int min, int max) {
  if (min > max) std::swap(min, max);
  // The span is worked in 64 bits: Rand(INT_MIN, INT_MAX) gives 2^32 without overflow, and Rand(3,
  // 6) gives span 4, offsets 0 … 3.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

// The top 24 bits over 2^24: at most 16777215 / 16777216, never 1.
float Rnd() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

std::shared_ptr<T_Random> T_Random::Create(double) {
  auto r = std::make_shared<T_Random>();
  r->seedValue = platform::MilliSecs();
  r->last = r->seedValue;
  return r;
}

double T_Random::getnumber() {
  // A state of zero would repeat zero for ever; start from one instead.
  if (std::fmod(last, 2147483647.0) == 0.0) last = 1.0;
  // last stays in 1 … 2147483646, so the result lies in (0, 1] and reaches 1 only at the top
  // value.
  last = std::fmod(16807.0 * last, 2147483647.0);
  return last / 2147483646.0;
}

double T_Random::RndDouble(double a, double b) { return a + getnumber() * (b - a); }

// With a = 0, b = 10 and getnumber 0.25 the value is 2.5, rounded to 3.
int T_Random::Rnd(double a, double b) { return RoundByFirstDecimal(a + (b - a) * getnumber()); }

int T_Random::RoundByFirstDecimal(double x) {
  // The value as 17 significant digits; its first digit after the point
  // decides whether it goes up or down.
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", x);
  bool up = false;
  // Exponent notation such as 1e+20 is never rounded up; it floors.
  if (std::strchr(text, 'e') == nullptr) {
    // Negatives read their digit the same way: −2.5 takes ceil, −2, while −2.4 prints as −2.3999…
    // and takes floor, −3.
    if (const char* dot = std::strchr(text, '.'); dot != nullptr && dot[1] >= '5') up = true;
  }
  return static_cast<int>(up ? std::ceil(x) : std::floor(x));
}

std::shared_ptr<T_rand_shuffle> T_rand_shuffle::createme(std::shared_ptr<std::vector<int>> arr) {
  auto s = std::make_shared<T_rand_shuffle>();
  // A null array becomes an empty one, so MyArray is never null here.
  s->MyArray = arr ? std::move(arr) : std::make_shared<std::vector<int>>();
  return s;
}

void T_rand_shuffle::RandomizeArray() {
  auto& a = *MyArray;
  const int n = static_cast<int>(a.size());
  // Fisher–Yates: slot i takes a uniform pick from i … n − 1; arrays of 0 or 1 element stay as
  // they are.
  for (int i = 0; i + 1 < n; ++i) std::swap(a[i], a[Rand(i, n - 1)]);
}

void T_rand_shuffle::change_Array(std::shared_ptr<std::vector<int>> arr) {
  if (arr) MyArray = std::move(arr);
}

int T_rand_shuffle::GetNumber() {
  const auto& a = *MyArray;
  // Callers keep the array at least Max_lenght long; should one not, the
  // dealer starts over instead of reading past the end.
  if (ActualIndex < 0 || ActualIndex >= static_cast<int>(a.size())) ActualIndex = 0;
  if (a.empty()) return 0;
  const int value = a[ActualIndex];
  ++ActualIndex;
  // With Max_lenght 7 and seven numbers, the seventh draw reshuffles and the next draw starts at
  // index 0 again.
  if (ActualIndex >= Max_lenght) {
    RandomizeArray();
    ActualIndex = 0;
  }
  return value;
}

void T_rand_shuffle::Create_random_array(int len) {
  auto arr = std::make_shared<std::vector<int>>();
  if (len > 0) {
    std::vector<int> given(len, 0);
    for (int i = 0; i < len; ++i) {
      // Each value may appear at most twice; len slots against 2 × len allowances means a free
      // value always exists. For len 3 a result could be 2, 0, 2.
      int v = Rand(0, len - 1);
      while (given[v] >= 2) v = Rand(0, len - 1);
      ++given[v];
      arr->push_back(v);
    }
  }
  MyArray = std::move(arr);
  // GetNumber then reshuffles exactly when the array is used up; ActualIndex is left where it was.
  Max_lenght = len;
}

int Distance(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  // (0, 0) to (1, 1) is 1.414…, returned as 1.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

void PointAtAngle(float x, float y, float r, float angle, float& px, float& py) {
  // 0 degrees gives (x + r, y); growing angles turn toward +y.
  const double rad = angle * 3.14159265358979323846 / 180.0;
  px = static_cast<float>(x + r * std::cos(rad));
  py = static_cast<float>(y + r * std::sin(rad));
}
