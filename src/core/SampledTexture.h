// The texture as the renderer samples it: the image's view, and the renderer's own copy of its
// texels as pixel words, which the frame surface's exact walk reads instead of the image's bytes.
#pragma once

#include <cstdint>

#include "core/exact/TexelWords.h"
#include "image/TextureImage.h"

namespace cube {

class TSampledTexture {
 public:
  TSampledTexture() = default;
  explicit TSampledTexture(const TTextureImage& Image) { Use(Image); }
  // The copy may be large: it is never copied by accident.
  TSampledTexture(const TSampledTexture&) = delete;
  TSampledTexture& operator=(const TSampledTexture&) = delete;

  // Samples Image from now on. The word copy is kept while Image shows the content it was made
  // from (the same content id, size and rows); otherwise it is made again from Image.
  void Use(const TTextureImage& Image);

  const TTextureImage& Image() const { return FImage; }
  // Texel (u, v) as a pixel word is Words()[(v << WordsRowShift()) + u]; null when the image has
  // no such copy (not 24 bits, or too large).
  const uint32_t* Words() const { return FWords.Words(); }
  int32_t WordsRowShift() const { return FWords.RowShift(); }

 private:
  TTextureImage FImage;
  TTexelWords FWords;
};

}  // namespace cube
