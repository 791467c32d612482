// The points of one triangle edge, row after row, from integer walks: the nearest integers of
// x, u and v wherever none of them is exactly halfway, and the extended rules' own point where
// one is (docs/exact-walk.md).
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "core/TexturedTriangleRules.h"
#include "core/exact/NearestWalk.h"

namespace cube {

// The points of edge a -> b (ya < yb) on the rows from ya down, one row per call of Next().
class TEdgeWalk {
 public:
  TEdgeWalk() = default;
  TEdgeWalk(const TPoint2& A, const TPoint2& TA, const TPoint2& B, const TPoint2& TB)
      : FA(&A),
        FTA(&TA),
        FB(&B),
        FTB(&TB),
        FY(A.Y),
        FX(A.X, B.X - A.X, B.Y - A.Y),
        FU(TA.X, TB.X - TA.X, B.Y - A.Y),
        FV(TA.Y, TB.Y - TA.Y, B.Y - A.Y) {}

  detail::EdgePoint Next() {
    // Exactly halfway the extended rounding decides, so that row's point comes from the rules.
    const detail::EdgePoint p = FX.Halfway() || FU.Halfway() || FV.Halfway()
                                    ? detail::PointOnEdge(*FA, *FTA, *FB, *FTB, FY)
                                    : detail::EdgePoint{FX.Nearest(), FU.Nearest(), FV.Nearest()};
    FX.Advance();
    FU.Advance();
    FV.Advance();
    ++FY;
    return p;
  }

 private:
  const TPoint2 *FA = nullptr, *FTA = nullptr, *FB = nullptr, *FTB = nullptr;
  int32_t FY = 0;
  TNearestWalk FX, FU, FV;
};

}  // namespace cube
