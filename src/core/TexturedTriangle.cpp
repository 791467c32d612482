#include "core/TexturedTriangle.h"

#include <cstring>

#include "core/BmpSpeed.h"
#include "core/WordFill.h"

namespace {

using namespace textured_detail;

// Every texel the triangle can sample lies inside the image: rounded texel positions never
// leave the bounding box of the three texel points, so checking those three is enough.
bool SamplesInside(const SortedTriangle& t, const TTextureImage& image) {
  for (const TPoint2& p : {t.T0, t.T1, t.T2})
    if (p.X < 0 || p.Y < 0 || p.X >= image.Width || p.Y >= image.Height) return false;
  return true;
}

struct Sampler {
  const uint8_t* scanLine0;
  ptrdiff_t rowStep;
  uint32_t Texel(int32_t u, int32_t v) const {
    uint32_t word;
    std::memcpy(&word, scanLine0 + ptrdiff_t(v) * rowStep + 3 * ptrdiff_t(u), sizeof word);
    return word & 0x00FFFFFF;
  }
};

// Count pixels of a span whose texels all lie inside the image, continuing where it stands.
void WalkSpan(uint32_t* row, RowSpan& span, int32_t count, const Sampler& sampler) {
  for (int32_t i = 0; i < count; ++i, span.x += span.step) {
    row[span.x] = sampler.Texel(Round(span.U), Round(span.V));
    span.U = span.U + span.dU;
    span.V = span.V + span.dV;
  }
}

// Two spans of neighbouring rows walked together, Count pixels each. Each span's additions are
// exactly those of walking it alone; interleaving the two only hides the latency of the x87
// additions, which otherwise bounds the walk. The eight values fill the x87 stack.
void WalkSpanPair(uint32_t* row1, RowSpan& a, uint32_t* row2, RowSpan& b, int32_t count,
                  const Sampler& sampler) {
  uint32_t* dst1 = row1 + a.x;
  uint32_t* dst2 = row2 + b.x;
  const ptrdiff_t step1 = a.step * ptrdiff_t(sizeof(uint32_t));
  const ptrdiff_t step2 = b.step * ptrdiff_t(sizeof(uint32_t));
  int32_t u1, v1, u2, v2;
  int32_t left = count;
  asm volatile(
      "fldt %[dV2]\n\t"
      "fldt %[dU2]\n\t"
      "fldt %[dV1]\n\t"
      "fldt %[dU1]\n\t"
      "fldt %[V2]\n\t"
      "fldt %[U2]\n\t"
      "fldt %[V1]\n\t"
      "fldt %[U1]\n\t"  // U1 V1 U2 V2 dU1 dV1 dU2 dV2
      "1:\n\t"
      "fistl %[u1]\n\t"
      "fadd %%st(4), %%st\n\t"  // U1 += dU1
      "fxch %%st(1)\n\t"
      "fistl %[v1]\n\t"
      "fadd %%st(5), %%st\n\t"  // V1 += dV1
      "fxch %%st(1)\n\t"
      "fxch %%st(2)\n\t"
      "fistl %[u2]\n\t"
      "fadd %%st(6), %%st\n\t"  // U2 += dU2
      "fxch %%st(2)\n\t"
      "fxch %%st(3)\n\t"
      "fistl %[v2]\n\t"
      "fadd %%st(7), %%st\n\t"  // V2 += dV2
      "fxch %%st(3)\n\t"        // U1 V1 U2 V2 again
      "movslq %[v1], %%rax\n\t"
      "imulq %[rowStep], %%rax\n\t"
      "movslq %[u1], %%rdx\n\t"
      "leaq (%%rdx,%%rdx,2), %%rdx\n\t"
      "addq %[scan0], %%rax\n\t"
      "movl (%%rax,%%rdx), %%eax\n\t"
      "andl $0xFFFFFF, %%eax\n\t"
      "movl %%eax, (%[dst1])\n\t"
      "addq %[step1], %[dst1]\n\t"
      "movslq %[v2], %%rax\n\t"
      "imulq %[rowStep], %%rax\n\t"
      "movslq %[u2], %%rdx\n\t"
      "leaq (%%rdx,%%rdx,2), %%rdx\n\t"
      "addq %[scan0], %%rax\n\t"
      "movl (%%rax,%%rdx), %%eax\n\t"
      "andl $0xFFFFFF, %%eax\n\t"
      "movl %%eax, (%[dst2])\n\t"
      "addq %[step2], %[dst2]\n\t"
      "decl %[left]\n\t"
      "jnz 1b\n\t"
      "fstpt %[U1]\n\t"
      "fstpt %[V1]\n\t"
      "fstpt %[U2]\n\t"
      "fstpt %[V2]\n\t"
      "fstp %%st(0)\n\t"
      "fstp %%st(0)\n\t"
      "fstp %%st(0)\n\t"
      "fstp %%st(0)\n\t"
      : [U1] "+m"(a.U), [V1] "+m"(a.V), [U2] "+m"(b.U), [V2] "+m"(b.V), [u1] "=m"(u1),
        [v1] "=m"(v1), [u2] "=m"(u2), [v2] "=m"(v2), [dst1] "+r"(dst1), [dst2] "+r"(dst2),
        [left] "+r"(left)
      : [dU1] "m"(a.dU), [dV1] "m"(a.dV), [dU2] "m"(b.dU), [dV2] "m"(b.dV),
        [rowStep] "r"(sampler.rowStep), [scan0] "r"(sampler.scanLine0), [step1] "r"(step1),
        [step2] "r"(step2)
      : "rax", "rdx", "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)",
        "st(6)", "st(7)");
  a.x += a.step * count;
  b.x += b.step * count;
}

}  // namespace

template <>
void DrawTexturedTriangle<TBmpSpeed>(const TTriangle2& Screen, const TTriangle2& Texels,
                                     TBmpSpeed& S, const TTextureImage& Image) {
  if (!InsideSurface(Screen, S)) return;
  const SortedTriangle t = SortByRow(Screen, Texels);

  if (Image.Width < 1) {
    // No image: every pixel of every span is white, whatever the texels.
    for (int32_t y = t.A0.Y; y <= t.A2.Y; ++y) {
      const RowSpan span = SpanOfRow(t, y);
      FillWordsToward(S.PixelRow(y) + span.x, size_t(span.n) + 1, span.step, kWhiteWord);
    }
    return;
  }
  if (!Image.Is24Bit || !Image.WordReadable || !SamplesInside(t, Image)) {
    // Texels outside the image or no texels at all: the degraded cases, pixel by pixel.
    DrawTexturedTriangleByPixel(Screen, Texels, S, Image);
    return;
  }

  // The texels all lie inside the image: no texel row is ever stale and no check is needed.
  // Rows go in pairs; the spans are independent, so their stores may interleave.
  const Sampler sampler{Image.ScanLine0, Image.RowStep()};
  int32_t y = t.A0.Y;
  for (; y < t.A2.Y; y += 2) {
    RowSpan a = SpanOfRow(t, y);
    RowSpan b = SpanOfRow(t, y + 1);
    uint32_t* rowA = S.PixelRow(y);
    uint32_t* rowB = S.PixelRow(y + 1);
    const int32_t both = (a.n < b.n ? a.n : b.n) + 1;
    WalkSpanPair(rowA, a, rowB, b, both, sampler);
    WalkSpan(rowA, a, a.n + 1 - both, sampler);
    WalkSpan(rowB, b, b.n + 1 - both, sampler);
  }
  if (y == t.A2.Y) {
    RowSpan last = SpanOfRow(t, y);
    WalkSpan(S.PixelRow(y), last, last.n + 1, sampler);
  }
}
