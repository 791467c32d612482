/*
 * Switches the sampled image, rebuilding the texel word copy only when the new view's content
 * differs from the one the copy came from.
 */
#include "core/SampledTexture.h"

namespace cube {

namespace {

bool SameContent(const TTextureImage& a, const TTextureImage& b) {
  // A content id of 0 never matches, so such images always rebuild.
  return a.ContentId != 0 && a.ContentId == b.ContentId && a.Width == b.Width &&
         a.Height == b.Height && a.Is24Bit == b.Is24Bit && a.ScanLine0 == b.ScanLine0 &&
         a.Stride == b.Stride && a.BottomUp == b.BottomUp;
}

}  // namespace

void TSampledTexture::Use(const TTextureImage& Image) {
  // Compared before FImage is overwritten, or it would match itself.
  const bool keep = SameContent(Image, FImage);
  FImage = Image;
  if (!keep)
    FWords.Assign(Image);
}

}  // namespace cube
