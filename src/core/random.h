// Random numbers and small geometry helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The global generator, started once at start-up from the clock (tests set
// their own start value).
void SeedRnd(std::uint64_t value);
// The generator's state: SeedRnd(RandomState()) later goes on with the same
// numbers (a replay starts its level with it).
std::uint64_t RandomState();
// Uniform integer in [min, max], both included; the bounds may come in either order.
int Rand(int min, int max);
// Uniform float in [0, 1).
float Rnd();

// A generator object with its own state (the level keeps one).
class T_Random {
 public:
  double seedValue = 0;  // the start value given at creation or by setseed; not read
  double last = 0;        // the state of the sequence

  // Both values start at the millisecond clock; the argument is not used.
  static std::shared_ptr<T_Random> Create(double unused);
  void setseed(double d) { seedValue = d; }
  double getnumber();
  double RndDouble(double a, double b);
  // a + (b − a) × getnumber(), rounded up when its first decimal is 5 or more.
  int Rnd(double a, double b);
  // The rounding of Rnd on a given value (exposed for tests).
  static int RoundByFirstDecimal(double x);
};

// Deals numbers from an array, reshuffling after Max_lenght numbers.
class T_rand_shuffle {
 public:
  std::shared_ptr<std::vector<int>> MyArray = std::make_shared<std::vector<int>>();
  int ActualIndex = 0;
  int Max_lenght = 7;

  static std::shared_ptr<T_rand_shuffle> createme(std::shared_ptr<std::vector<int>> arr);
  void RandomizeArray();
  void change_Array(std::shared_ptr<std::vector<int>> arr);
  int GetNumber();
  // len numbers in 0 … len − 1, none more than twice.
  void Create_random_array(int len);
};

// Euclidean distance, truncated toward zero.
int Distance(float x1, float y1, float x2, float y2);
// The point at distance r and `angle` degrees from (x, y).
void PointAtAngle(float x, float y, float r, float angle, float& px, float& py);
