#include "core/exact/TexelWords.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>
#include <new>
#include <optional>

#include "image/CheckedSize.h"

namespace cube {

namespace {

void TexelRowToWordsPlain(const uint8_t* Texels, uint32_t* Words, int32_t Count) {
  for (int32_t u = 0; u < Count; ++u)
    Words[u] = TexelWord(Texels, uint32_t(u));
}

#if defined(__x86_64__)
// Sixteen texels a round: each 16-byte load holds four texels in its first 12 bytes, and one
// byte shuffle spreads them into four words with a zero top byte. The last load of a round reads
// 4 bytes beyond the round's 48, so the rounds stop while at least two texels follow.
__attribute__((target("ssse3"))) void TexelRowToWordsShuffled(const uint8_t* Texels,
                                                              uint32_t* Words, int32_t Count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int32_t u = 0;
  for (; u + 18 <= Count; u += 16) {
    const uint8_t* in = Texels + 3 * ptrdiff_t(u);
    __m128i* out = reinterpret_cast<__m128i*>(Words + u);
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12 * i));
      _mm_storeu_si128(out + i, _mm_shuffle_epi8(bytes, spread));
    }
  }
  TexelRowToWordsPlain(Texels + 3 * ptrdiff_t(u), Words + u, Count - u);
}

bool HasByteShuffle() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
#endif

}  // namespace

void TexelRowToWords(const uint8_t* Texels, uint32_t* Words, int32_t Count) {
#if defined(__x86_64__)
  static const bool shuffle = HasByteShuffle();
  if (shuffle) {
    TexelRowToWordsShuffled(Texels, Words, Count);
    return;
  }
#endif
  TexelRowToWordsPlain(Texels, Words, Count);
}

void TTexelWords::Assign(const TTextureImage& Image) {
  FWords = {};
  FRowShift = 0;
  if (!Image.Is24Bit || Image.Width < 1 || Image.Height < 1 || Image.ScanLine0 == nullptr)
    return;
  const int32_t shift = std::bit_width(static_cast<uint32_t>(Image.Width - 1));
  const std::optional<uint64_t> words =
      CheckedProduct({Image.Height, int64_t{1} << shift}, kMaxWords);
  if (!words)
    return;
  try {
    FWords = TPixelMemory<uint32_t>(static_cast<size_t>(*words));
  } catch (const std::bad_alloc&) {
    // The copy only makes frames faster: without it they take the same texels by the slower
    // rules, as for an image too large to copy, and the image just loaded stays usable.
    return;
  }
  for (int32_t v = 0; v < Image.Height; ++v)
    TexelRowToWords(Image.ScanLine0 + ptrdiff_t(v) * Image.RowStep(),
                    FWords.Data() + (size_t(v) << shift), Image.Width);
  FRowShift = shift;
}

}  // namespace cube
