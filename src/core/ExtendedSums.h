// The sums a, a + c, (a + c) + c, ... of a span's texel coordinate (a an integer, c = d / n
// rounded to extended, every addition rounded to extended) reproduced exactly in integers.
//
// An extended value is M * 2^(E-63) with a 64-bit significand M in [2^63, 2^64). While the sums
// keep to one binary exponent range E, every addition adds the same number of grid units: c
// rounded to the grid 2^(E-63). So a sum many steps on is one multiplication away, and only an
// addition that leaves the range is worked out bit by bit, as the processor would round it.
// (Where c lies exactly halfway between two grid points, ties go to the even sum: after one such
// addition the sum is even, and the even choice is then the same at every step.)
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/ExtendedReal.h"

class TExtendedSums {
 public:
  // For 0 <= a < 2^24, 0 < |d| < 2^24, 1 <= n <= 1024 and a + d >= 0, up to step n - 1: every
  // sum then lies between 2^-11 and 2^25, which keeps the shifts below inside 128 bits.
  TExtendedSums(int32_t a, int32_t d, int32_t n) {
    const Extended c = Extended(d) / Extended(n);
    uint16_t signAndExponent;
    std::memcpy(&FCm, &c, sizeof(FCm));
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&c) + 8, sizeof(signAndExponent));
    FCe = int(signAndExponent & 0x7FFF) - 16383;
    FDown = d < 0;
    if (a > 0) {
      FE = std::bit_width(static_cast<uint32_t>(a)) - 1;
      FS = uint64_t(a) << (63 - FE);
    } else {
      // 0 + c is c itself.
      FS = FCm;
      FE = FCe;
      FStep = 1;
    }
    SetAmount();
    SetLeft();
  }

  int32_t Step() const { return FStep; }

  // Moves on to the sum of step k >= Step().
  void AdvanceTo(int32_t k) {
    while (k - FStep > FLeft) {
      Jump(FLeft);
      AddOnce();
    }
    Jump(k - FStep);
  }

  // The current sum rounded to the nearest integer, ties to even.
  int32_t Rounded() const {
    if (FE < -1)
      return 0;  // below 1/2
    if (FE == -1)
      return FS != kLow;  // [1/2, 1): exactly 1/2 rounds to 0
    const int shift = 63 - FE;
    const uint64_t q = FS >> shift, r = FS & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    return int32_t(q + (r > half || (r == half && (q & 1))));
  }

 private:
  static constexpr uint64_t kLow = uint64_t{1} << 63;
  // The largest significand: sums stay inside the range while at most this.
  static constexpr uint64_t kHigh = ~uint64_t{0};

  // The grid units c adds inside the current range, or 0 where it does not stay inside (c as
  // large as the sums) and every addition is worked out in full.
  void SetAmount() {
    const int shift = FE - FCe;
    FAmount = 0;
    FTie = false;
    if (shift <= 0 || shift >= 64)
      return;
    const uint64_t whole = FCm >> shift, part = FCm & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    FTie = part == half;
    // On a tie, the choice that keeps an even sum even.
    FAmount = whole + (part > half || (FTie && (whole & 1)));
  }

  // How many additions of the amount keep strictly inside the range: those are exact.
  void SetLeft() {
    FLeft = 0;
    if (FAmount == 0 || (FTie && (FS & 1)))
      return;  // a tie from an odd sum goes the other way once
    const uint64_t room = FDown ? (FS > kLow ? FS - kLow - 1 : 0) : kHigh - FS;
    const uint64_t fit = room / FAmount;
    FLeft = fit < uint64_t(INT32_MAX) ? int32_t(fit) : INT32_MAX;
  }

  void Jump(int32_t steps) {
    FS = FDown ? FS - uint64_t(steps) * FAmount : FS + uint64_t(steps) * FAmount;
    FStep += steps;
    FLeft -= steps;
  }

  // One addition, rounded to 64 significant bits with ties to even.
  void AddOnce() {
    const int low = FE < FCe ? FE : FCe;
    const unsigned __int128 x = static_cast<unsigned __int128>(FS) << (FE - low);
    const unsigned __int128 c = static_cast<unsigned __int128>(FCm) << (FCe - low);
    const unsigned __int128 sum = FDown ? x - c : x + c;
    const uint64_t high = uint64_t(sum >> 64);
    const int bits = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(sum));
    int e = low + bits - 64;
    uint64_t s;
    if (bits <= 64) {
      s = uint64_t(sum) << (64 - bits);
    } else {
      const int drop = bits - 64;
      s = uint64_t(sum >> drop);
      const unsigned __int128 rest = sum & ((static_cast<unsigned __int128>(1) << drop) - 1);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
      if (rest > half || (rest == half && (s & 1))) {
        if (++s == 0) {  // rounded up to the next power of two
          s = kLow;
          ++e;
        }
      }
    }
    FS = s;
    ++FStep;
    if (e != FE) {
      FE = e;
      SetAmount();
    }
    SetLeft();
  }

  uint64_t FCm = 0;  // |c|'s significand
  int FCe = 0;       // and exponent
  bool FDown = false;
  uint64_t FS = 0;  // the current sum's significand
  int FE = 0;       // and exponent
  int32_t FStep = 0;
  uint64_t FAmount = 0;  // grid units per step inside the current range
  bool FTie = false;     // c halfway between two grid points of the range
  int32_t FLeft = 0;     // steps from here that stay inside the range
};
