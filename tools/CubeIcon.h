// The cube of a frame as an icon: cut out along its outline, on a transparent ground.
#pragma once

#include <QImage>

namespace cube {

// Everything of the frame that is not its ground (the colour just inside the frame's ring,
// reached from the edges without crossing the cube), on a transparent square with a small
// margin, scaled to Size x Size.
QImage CubeIcon(const QImage& Frame, int Size);

}  // namespace cube
