# The renderer's numbers are defined in 80-bit extended arithmetic. Refuse to build where
# long double is anything else, instead of producing a program that draws other pixels.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, "");
static_assert(sizeof(long double) >= 10, "");
int main() { return 0; }
]] CUBE_LONG_DOUBLE_IS_EXTENDED)
if(NOT CUBE_LONG_DOUBLE_IS_EXTENDED)
  message(FATAL_ERROR
    "long double is not the 80-bit extended type with a 64-bit significand on this target. "
    "The renderer's exact pixels depend on it; build on x86-64 with GCC or Clang.")
endif()
