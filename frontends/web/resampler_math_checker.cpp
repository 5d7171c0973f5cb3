// Run at build time on the page's C library (WebAssembly, under Node): reads the native
// answers resampler_math_recorder wrote and writes, as C++, the table of those this library
// answers otherwise.
//   resampler_math_checker RECORD OUTPUT.cpp
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

#include "frontends/web/native_math.h"

namespace {

using frontends::BitCast;

// One checked function: its name in the record, its NativeMath enumerator for the generated
// source, and this library's version, working on bits.
struct Function {
  std::string_view name;
  std::string_view enumerator;
  uint64_t (*here)(uint64_t x, uint64_t y);
};

// These adapters give functions of different signatures one shape, so that the table can hold them
// together. The second argument is ignored here.
template <double (*F)(double)>
uint64_t One(uint64_t x, uint64_t) {
  return BitCast<uint64_t>(F(BitCast<double>(x)));
}
template <double (*F)(double, double)>
uint64_t Two(uint64_t x, uint64_t y) {
  return BitCast<uint64_t>(F(BitCast<double>(x), BitCast<double>(y)));
}
// The float's bits travel in the low 32 bits, and the result is widened with zeros, the same form
// in which the record holds it.
template <float (*F)(float)>
uint64_t OneFloat(uint64_t x, uint64_t) {
  return BitCast<uint32_t>(F(BitCast<float>(static_cast<uint32_t>(x))));
}

// The std functions are overloaded, so these wrappers supply a single function of fixed type as
// template argument.
double Sin(double x) {
  return std::sin(x);
}
double Cos(double x) {
  return std::cos(x);
}
double Exp(double x) {
  return std::exp(x);
}
double Log(double x) {
  return std::log(x);
}
double Asin(double x) {
  return std::asin(x);
}
double Atan(double x) {
  return std::atan(x);
}
double Pow(double x, double y) {
  return std::pow(x, y);
}
double Atan2(double x, double y) {
  return std::atan2(x, y);
}
// The float argument selects std::sin's float overload, so this checks single precision and not a
// rounded double.
float Sinf(float x) {
  return std::sin(x);
}
float Cosf(float x) {
  return std::cos(x);
}

// In NativeMath's order.
const std::array<Function, 10> kFunctions{{
    {"sin", "kSin", One<Sin>},
    {"cos", "kCos", One<Cos>},
    {"exp", "kExp", One<Exp>},
    {"log", "kLog", One<Log>},
    {"asin", "kAsin", One<Asin>},
    {"atan", "kAtan", One<Atan>},
    {"pow", "kPow", Two<Pow>},
    {"atan2", "kAtan2", Two<Atan2>},
    {"sinf", "kSinf", OneFloat<Sinf>},
    {"cosf", "kCosf", OneFloat<Cosf>},
}};

using Answer = std::tuple<size_t, uint64_t, uint64_t, uint64_t>;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: resampler_math_checker RECORD OUTPUT.cpp\n");
    return 2;
  }
  std::FILE* record = std::fopen(argv[1], "r");
  if (!record) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<Answer> differing;
  std::array<char, 16> name{};
  uint64_t x = 0, y = 0, result = 0;
  // The width of 15 leaves room for the terminating zero in the 16-byte name. Reading ends at the
  // first entry that does not yield all four fields.
  while (std::fscanf(record, "%15s %" SCNx64 " %" SCNx64 " %" SCNx64, name.data(), &x, &y,
                     &result) == 4) {
    const auto function = std::find_if(kFunctions.begin(), kFunctions.end(),
                                       [&](const Function& f) { return f.name == name.data(); });
    if (function == kFunctions.end()) continue;
    // Compares bits, not values, so a difference in the last place counts, and so does 0.0 against
    // -0.0. Equal answers are left out, as the page's own library gives them anyway.
    if (function->here(x, y) != result) {
      differing.emplace_back(static_cast<size_t>(function - kFunctions.begin()), x, y, result);
    }
  }
  std::fclose(record);
  // The tuple starts with the index into kFunctions, which follows NativeMath's order, so this
  // sort is also the order NativeMathAnswerFor's binary search needs. Changing either order alone
  // would make lookups miss.
  std::sort(differing.begin(), differing.end());
  // The same call may be recorded many times; sorting has put equal entries side by side, where
  // unique can drop them.
  differing.erase(std::unique(differing.begin(), differing.end()), differing.end());

  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out, "// Made by resampler_math_checker: %zu answers.\n", differing.size());
  std::fprintf(out, "#include \"frontends/web/native_math.h\"\n\nnamespace frontends {\n\n");
  std::fprintf(out, "const NativeMathAnswer kNativeMathAnswerTable[] = {\n");
  for (const auto& [function, ax, ay, aresult] : differing) {
    // The enumerator can be printed with %s because it views a string literal, which ends in a
    // zero.
    std::fprintf(out, "    {NativeMath::%s, 0x%" PRIx64 ", 0x%" PRIx64 ", 0x%" PRIx64 "},\n",
                 kFunctions[function].enumerator.data(), ax, ay, aresult);
  }
  // An array needs one entry; the count leaves it out.
  if (differing.empty()) std::fprintf(out, "    {NativeMath::kSin, 0, 0, 0},\n");
  std::fprintf(out, "};\nconst size_t kNativeMathAnswerCount = %zu;\n\n}  // namespace frontends\n",
               differing.size());
  // Closing flushes the buffered text, so a failed write can first show here; the exit code then
  // tells the build.
  return std::fclose(out) == 0 ? 0 : 1;
}
