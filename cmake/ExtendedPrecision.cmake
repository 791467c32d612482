# The renderer's numbers are 80-bit extended reals: the x87's long double on x86-64 (Linux, and
# Windows with MinGW-w64, whose long double is the x87's as well), the same format in software
# (number/SoftExtended.h) everywhere else, or on x86-64 when asked for with
# -DCUBE_SOFT_EXTENDED=ON. Both give the same pixels; configuring says which one is built. The
# check only compiles, so it answers when cross-building too.
option(CUBE_SOFT_EXTENDED "Compute the renderer's extended reals in software, not on the x87" OFF)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cfloat>
#if !defined(__x86_64__)
#error not x86-64
#endif
static_assert(LDBL_MANT_DIG == 64, "");
int main() { return 0; }
]] CUBE_HAS_X87_EXTENDED)

if(CUBE_SOFT_EXTENDED)
  message(STATUS "Extended reals: software (CUBE_SOFT_EXTENDED is on)")
elseif(CUBE_HAS_X87_EXTENDED)
  message(STATUS "Extended reals: the x87's long double")
else()
  set(CUBE_SOFT_EXTENDED ON)
  message(STATUS "Extended reals: software (long double is not the x87's 80-bit type here)")
endif()

if(CUBE_SOFT_EXTENDED)
  # The software type forms its exact products and quotients in 128-bit integers.
  check_cxx_source_compiles([[
unsigned __int128 Product(unsigned long long a, unsigned long long b) {
  return (unsigned __int128)a * b;
}
int main() { return Product(3, 5) == 15 ? 0 : 1; }
]] CUBE_HAS_INT128)
  if(NOT CUBE_HAS_INT128)
    message(FATAL_ERROR "The software extended real needs a 64-bit target with unsigned __int128.")
  endif()
endif()
