// The slider sine table against its source, the C library's extended sine and cosine.
// CUBE_WRITE_SLIDER_SINE_TABLE=FILE writes the table's source file afresh from the library
// (x86-64 only).
#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "number/SliderSineTable.h"
#include "support/X87Bits.h"

using namespace cube;

// The table was written from the GNU C library's sinl and cosl. MinGW-w64's, on Windows, are
// other functions that differ from them in the last bit at some angles: there the table is the
// data it is, and the frames drawn with it are checked against the x87 Linux build's instead.
#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && !defined(_WIN32)

namespace {

// Position p's angle as the slider has always made it: the decimal turn over 360 steps, times p.
long double SliderAngle(int32_t p) {
  const long double step = 6.2831852L / 360;
  return (long double)p * step;
}

std::string TableSource() {
  std::string text =
      "// Written by cube_soft_extended_tests with CUBE_WRITE_SLIDER_SINE_TABLE set, from the C\n"
      "// library's sinl and cosl on x86-64: not to be edited by hand.\n"
      "#include \"number/SliderSineTable.h\"\n"
      "\n"
      "namespace {\n"
      "\n"
      "constexpr cube::SoftExtended Bits(uint16_t signAndExponent, uint64_t significand) {\n"
      "  return cube::SoftExtended::FromBits(signAndExponent, significand);\n"
      "}\n"
      "\n"
      "}  // namespace\n"
      "\n"
      "const TSliderSineCosine kSliderSines[kSliderSinePositions] = {\n";
  for (int32_t p = 0; p < kSliderSinePositions; ++p) {
    const SoftExtended s = SoftOfX87(sinl(SliderAngle(p))), c = SoftOfX87(cosl(SliderAngle(p)));
    char line[128];
    std::snprintf(line, sizeof line,
                  "    {Bits(0x%04X, 0x%016" PRIX64 "), Bits(0x%04X, 0x%016" PRIX64 ")},  // %d\n",
                  unsigned(s.SignAndExponent()), s.Significand(), unsigned(c.SignAndExponent()),
                  c.Significand(), int(p));
    text += line;
  }
  text += "};\n";
  return text;
}

}  // namespace

TEST(SliderSineTable, HoldsTheLibrarysSineAndCosineOfEverySliderAngle) {
  for (int32_t p = 0; p < kSliderSinePositions; ++p) {
    EXPECT_TRUE(SameBits(kSliderSines[p].Sin, SoftOfX87(sinl(SliderAngle(p))))) << "sine at " << p;
    EXPECT_TRUE(SameBits(kSliderSines[p].Cos, SoftOfX87(cosl(SliderAngle(p)))))
        << "cosine at " << p;
  }
}

TEST(SliderSineTable, WritesItsSourceOnRequest) {
  const char* path = std::getenv("CUBE_WRITE_SLIDER_SINE_TABLE");
  if (path == nullptr || *path == '\0')
    GTEST_SKIP() << "set CUBE_WRITE_SLIDER_SINE_TABLE=src/number/SliderSineTable.cpp to "
                    "write the table from this host's C library";
  std::ofstream(path, std::ios::binary) << TableSource();
  std::ifstream back(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(back)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(written, TableSource()) << path;
}

#endif
