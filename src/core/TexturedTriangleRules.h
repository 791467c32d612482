// The textured rasterizer's rules, pixel by pixel: per-row edge points, then constant texel
// steps across each span, the nearest texel per pixel. The frame surface's faster walk
// (TexturedTriangle.cpp and exact/) stores the same pixels: it takes the sort, the edge points
// and the spans from here, and the whole rules where its integers do not reach.
//
// Exactness: every real value is an 80-bit extended rounded after each operation, products
// before sums, and U and V advance by repeated addition. Exact halfway cases are common, so the
// order of the operations is part of the result and must not be "simplified".
#pragma once

#include <cstdint>
#include <utility>

#include "core/Geometry.h"
#include "image/TextureImage.h"
#include "number/ExtendedReal.h"

namespace cube {

// Exchanges two points in place, both coordinates.
inline void SwapPoints(TPoint2& P, TPoint2& Q) {
  std::swap(P.Y, Q.Y);
  std::swap(P.X, Q.X);
}

inline constexpr uint32_t kWhiteWord = 0x00FFFFFF;

namespace detail {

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

// The screen vertices sorted by row, each texel point moved with its vertex.
struct SortedTriangle {
  TPoint2 A0, A1, A2;
  TPoint2 T0, T1, T2;
};

// Passes of two compare-exchanges until a pass changes nothing; only a strictly greater Y
// exchanges, so vertices on one row keep the argument order.
inline SortedTriangle SortByRow(const TTriangle2& Screen, const TTriangle2& Texels) {
  SortedTriangle t{Screen[0], Screen[1], Screen[2], Texels[0], Texels[1], Texels[2]};
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    if (t.A0.Y > t.A1.Y) {
      SwapPoints(t.A0, t.A1);
      SwapPoints(t.T0, t.T1);
      exchanged = true;
    }
    if (t.A1.Y > t.A2.Y) {
      SwapPoints(t.A1, t.A2);
      SwapPoints(t.T1, t.T2);
      exchanged = true;
    }
  }
  return t;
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

// One row's span: n + 1 pixels from column x in direction step, the texel position starting at
// (U, V) and advancing by (dU, dV) per pixel.
struct RowSpan {
  int32_t x, step, n;
  Extended U, V, dU, dV;
};

// The two ends of row y's span: the long-edge point and the short-edge point.
struct RowEnds {
  EdgePoint L, S;
};

inline RowEnds EndsOfRow(const SortedTriangle& t, int32_t y) {
  const EdgePoint L =
      t.A2.Y == t.A0.Y ? EdgePoint{t.A0.X, t.T0.X, t.T0.Y} : PointOnEdge(t.A0, t.T0, t.A2, t.T2, y);
  // The middle vertex's row (y = y1 < y2) takes its short-edge point from edge 1 -> 2.
  const EdgePoint S = y < t.A1.Y         ? PointOnEdge(t.A0, t.T0, t.A1, t.T1, y)
                      : t.A2.Y == t.A1.Y ? EdgePoint{t.A1.X, t.T1.X, t.T1.Y}
                                         : PointOnEdge(t.A1, t.T1, t.A2, t.T2, y);
  return {L, S};
}

// The long-edge point and the short-edge point of row y, and the span between them.
inline RowSpan SpanOfRow(const SortedTriangle& t, int32_t y) {
  const auto [L, S] = EndsOfRow(t, y);
  RowSpan span;
  span.n = S.x >= L.x ? S.x - L.x : L.x - S.x;
  span.step = L.x <= S.x ? 1 : -1;  // walked from the long-edge end
  span.x = L.x;
  span.U = L.u;
  span.V = L.v;
  span.dU = 0;
  span.dV = 0;
  if (span.n > 0) {
    span.dU = Extended(Difference(S.u, L.u)) / Extended(span.n);
    span.dV = Extended(Difference(S.v, L.v)) / Extended(span.n);
  }
  return span;
}

template <class Surface>
bool InsideSurface(const TTriangle2& Screen, const Surface& S) {
  for (const TPoint2& p : Screen) {
    if (static_cast<uint32_t>(p.X) >= static_cast<uint32_t>(S.Width()) ||
        static_cast<uint32_t>(p.Y) >= static_cast<uint32_t>(S.Height())) {
      return false;
    }
  }
  return true;
}

}  // namespace detail

// The rasterizer's rules pixel by pixel, for any surface with Width(), Height() and
// SetPixel(x, y, word). Pixels: texel words from a 24-bit image; white where no image is loaded
// or no texel row has been seen yet in this call; unchanged for another pixel format or a texel
// column beyond the image. A triangle with a vertex outside the surface is not drawn.
template <class Surface>
void DrawTexturedTriangleByPixel(const TTriangle2& Screen, const TTriangle2& Texels, Surface& S,
                                 const TTextureImage& Image) {
  using namespace detail;
  if (!InsideSurface(Screen, S))
    return;
  const SortedTriangle t = SortByRow(Screen, Texels);

  const uint32_t width = Image.Width > 0 ? static_cast<uint32_t>(Image.Width) : 0;
  const uint32_t height = Image.Height > 0 ? static_cast<uint32_t>(Image.Height) : 0;
  const ptrdiff_t rowStep = Image.RowStep();
  // The current texel row persists from pixel to pixel and row to row: a texel whose row lies
  // outside the image keeps the row of an earlier pixel of this call.
  const uint8_t* texelRow = nullptr;

  for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
    RowSpan span = SpanOfRow(t, y);
    // Asked once per row; every texel row is derived from it by arithmetic.
    const uint8_t* scanLine0 = height >= 1 ? Image.ScanLine0 : nullptr;
    int32_t x = span.x;
    for (int32_t i = 0; i <= span.n; ++i, x += span.step) {
      const uint32_t u = Magnitude(Round(span.U));  // a negative texel samples the mirrored one
      const uint32_t v = Magnitude(Round(span.V));
      if (v < height)
        texelRow = scanLine0 + ptrdiff_t(v) * rowStep;
      if (width < 1 || texelRow == nullptr) {
        S.SetPixel(x, y, kWhiteWord);
      } else if (Image.Is24Bit && u < width) {
        S.SetPixel(x, y, TexelWord(texelRow, u));
      }
      span.U = span.U + span.dU;
      span.V = span.V + span.dV;
    }
  }
}

}  // namespace cube
