#include "core/TexturedTriangle.h"

#include "core/BmpSpeed.h"

// The frame surface is the one surface the program draws textures on; build its copy once here.
template void DrawTexturedTriangle<TBmpSpeed>(const TTriangle2&, const TTriangle2&, TBmpSpeed&,
                                              const TTextureImage&);
