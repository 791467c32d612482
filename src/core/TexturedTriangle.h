// Fills a screen triangle from a texel triangle of an image: per-row edge points, then constant
// texel steps across each span, the nearest texel per pixel.
//
// Exactness: every real value is an 80-bit extended rounded after each operation, products
// before sums, and U and V advance by repeated addition. Exact halfway cases are common, so the
// order of the operations is part of the result and must not be "simplified".
#pragma once

#include <cstdint>
#include <utility>

#include "core/ExtendedReal.h"
#include "core/Geometry.h"
#include "core/TextureImage.h"

inline constexpr uint32_t kWhiteWord = 0x00FFFFFF;

// Exchanges two points in place, both coordinates.
inline void SwapPoints(TPoint2& P, TPoint2& Q) {
  std::swap(P.Y, Q.Y);
  std::swap(P.X, Q.X);
}

namespace textured_detail {

// A 32-bit difference with two's-complement wrap-around, so that hostile coordinates cannot
// reach undefined behaviour; within the image's range it is the plain difference.
inline int32_t Difference(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// |n| as unsigned, so that INT32_MIN (also what an out-of-range rounding gives) becomes 2^31
// and fails every "inside the image" test instead of wrapping negative.
inline uint32_t Magnitude(int32_t n) {
  return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

struct EdgePoint {
  int32_t x, u, v;
};

// The point of edge a -> b (ya < yb) on row y: one quotient t serves x, u and v. At t = 0 it is
// exactly vertex a and at t = 1 exactly vertex b.
inline EdgePoint PointOnEdge(const TPoint2& A, const TPoint2& TA, const TPoint2& B,
                             const TPoint2& TB, int32_t y) {
  const Extended t = Extended(y - A.Y) / Extended(B.Y - A.Y);
  // The product is rounded to extended before the sum is formed.
  const Extended px = Extended(Difference(B.X, A.X)) * t;
  const Extended pu = Extended(Difference(TB.X, TA.X)) * t;
  const Extended pv = Extended(Difference(TB.Y, TA.Y)) * t;
  return {Round(px + Extended(A.X)), Round(pu + Extended(TA.X)), Round(pv + Extended(TA.Y))};
}

inline uint32_t TexelWord(const uint8_t* row, uint32_t u) {
  const uint8_t* p = row + 3 * size_t{u};
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
}

// One span of a 24-bit image into a surface row: the same steps as the general walk, with the
// image's format and width known to be sampled.
inline void Span24(uint32_t* row, int32_t x, int32_t step, int32_t n, Extended U, Extended V,
                   Extended dU, Extended dV, uint32_t width, uint32_t height,
                   const uint8_t* scanLine0, ptrdiff_t rowStep, const uint8_t*& texelRow) {
  const uint8_t* current = texelRow;
  for (int32_t i = 0; i <= n; ++i, x += step) {
    const int32_t ru = Round(U);
    const int32_t rv = Round(V);
    U = U + dU;
    V = V + dV;
    const uint32_t v = Magnitude(rv);
    if (v < height)
      current = scanLine0 + ptrdiff_t(v) * rowStep;
    const uint32_t u = Magnitude(ru);
    if (current == nullptr) {
      row[x] = kWhiteWord;
    } else if (u < width) {
      row[x] = TexelWord(current, u);
    }
  }
  texelRow = current;
}

}  // namespace textured_detail

// Fills Screen on Surface from Texels of Image. Surface needs Width(), Height() and
// SetPixel(x, y, word). Pixels: texel words from a 24-bit image; white where no image is loaded
// or no texel row has been seen yet in this call; unchanged for another pixel format or a texel
// column beyond the image. A triangle with a vertex outside the surface is not drawn.
template <class Surface>
void DrawTexturedTriangle(const TTriangle2& Screen, const TTriangle2& Texels, Surface& S,
                          const TTextureImage& Image) {
  using namespace textured_detail;
  for (const TPoint2& p : Screen) {
    if (static_cast<uint32_t>(p.X) >= static_cast<uint32_t>(S.Width()) ||
        static_cast<uint32_t>(p.Y) >= static_cast<uint32_t>(S.Height())) {
      return;
    }
  }

  // Sort by row with passes of two compare-exchanges until a pass changes nothing; only a
  // strictly greater Y exchanges, so vertices on one row keep the argument order.
  TPoint2 A0 = Screen[0], A1 = Screen[1], A2 = Screen[2];
  TPoint2 T0 = Texels[0], T1 = Texels[1], T2 = Texels[2];
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    if (A0.Y > A1.Y) {
      SwapPoints(A0, A1);
      SwapPoints(T0, T1);
      exchanged = true;
    }
    if (A1.Y > A2.Y) {
      SwapPoints(A1, A2);
      SwapPoints(T1, T2);
      exchanged = true;
    }
  }

  const uint32_t width = Image.Width > 0 ? static_cast<uint32_t>(Image.Width) : 0;
  const uint32_t height = Image.Height > 0 ? static_cast<uint32_t>(Image.Height) : 0;
  const ptrdiff_t rowStep = Image.RowStep();
  // The current texel row persists from pixel to pixel and row to row: a texel whose row lies
  // outside the image keeps the row of an earlier pixel of this call.
  const uint8_t* texelRow = nullptr;

  for (int32_t y = A0.Y; y <= A2.Y; ++y) {
    const EdgePoint L = A2.Y == A0.Y ? EdgePoint{A0.X, T0.X, T0.Y} : PointOnEdge(A0, T0, A2, T2, y);
    const EdgePoint R = y < A1.Y       ? PointOnEdge(A0, T0, A1, T1, y)
                        : A2.Y == A1.Y ? EdgePoint{A1.X, T1.X, T1.Y}
                                       : PointOnEdge(A1, T1, A2, T2, y);

    // The span runs from the long-edge end, both ends included.
    const int32_t n = R.x >= L.x ? R.x - L.x : L.x - R.x;
    const int32_t step = L.x <= R.x ? 1 : -1;
    Extended U = L.u, V = L.v, dU = 0, dV = 0;
    if (n > 0) {
      dU = Extended(Difference(R.u, L.u)) / Extended(n);
      dV = Extended(Difference(R.v, L.v)) / Extended(n);
    }
    // Asked once per row; every texel row is derived from it by arithmetic.
    const uint8_t* scanLine0 = height >= 1 ? Image.ScanLine0 : nullptr;

    if constexpr (requires { S.PixelRow(y); }) {
      // The triangle lies inside the surface, so every pixel of the span can be stored straight
      // into the surface's row.
      if (Image.Is24Bit && width >= 1) {
        Span24(S.PixelRow(y), L.x, step, n, U, V, dU, dV, width, height, scanLine0, rowStep,
               texelRow);
        continue;
      }
    }
    int32_t x = L.x;
    for (int32_t i = 0; i <= n; ++i, x += step) {
      const uint32_t u = Magnitude(Round(U));  // a negative texel samples the mirrored one
      const uint32_t v = Magnitude(Round(V));
      if (v < height)
        texelRow = scanLine0 + ptrdiff_t(v) * rowStep;
      if (width < 1 || texelRow == nullptr) {
        S.SetPixel(x, y, kWhiteWord);
      } else if (Image.Is24Bit && u < width) {
        S.SetPixel(x, y, TexelWord(texelRow, u));
      }
      U = U + dU;
      V = V + dV;
    }
  }
}

class TBmpSpeed;
extern template void DrawTexturedTriangle<TBmpSpeed>(const TTriangle2&, const TTriangle2&,
                                                     TBmpSpeed&, const TTextureImage&);
