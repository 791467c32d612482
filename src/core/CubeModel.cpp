#include "core/CubeModel.h"

namespace {

using cube::TPoint3;

// Corners a, b, c, d of each face, in order around its edge.
struct Face {
  TPoint3 a, b, c, d;
};

constexpr int32_t N = -80;
constexpr int32_t P = 80;

constexpr Face kFaces[6] = {
    {{N, N, N}, {N, P, N}, {P, P, N}, {P, N, N}},  // -Z
    {{N, N, P}, {P, N, P}, {P, P, P}, {N, P, P}},  // +Z
    {{N, N, N}, {P, N, N}, {P, N, P}, {N, N, P}},  // -Y
    {{P, N, N}, {P, P, N}, {P, P, P}, {P, N, P}},  // +X
    {{P, P, N}, {N, P, N}, {N, P, P}, {P, P, P}},  // +Y
    {{N, P, N}, {N, N, N}, {N, N, P}, {N, P, P}},  // -X
};

}  // namespace

void BuildCubeModel(cube::TCubeModel& Model) {
  // The first triangle of a face is (a, b, c), the second (c, d, a): they share the diagonal a-c
  // and the second starts where the first ends.
  for (int f = 0; f < 6; ++f) {
    const Face& q = kFaces[f];
    Model[2 * f] = {q.a, q.b, q.c};
    Model[2 * f + 1] = {q.c, q.d, q.a};
  }
}

void BuildTexCoords(cube::TTexCoords& TexCoords, int32_t W, int32_t H) {
  for (int f = 0; f < 6; ++f) {
    TexCoords[2 * f] = {{{0, H}, {W, H}, {W, 0}}};
    TexCoords[2 * f + 1] = {{{W, 0}, {0, 0}, {0, H}}};
  }
}
