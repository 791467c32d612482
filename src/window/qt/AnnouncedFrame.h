// The window manager's frame around a top-level window as the manager announces it on X11
// (_NET_FRAME_EXTENTS). The toolkit's own idea of the frame can be taken while the manager is
// still building it, and then stays stale for the rest of the run.
#pragma once

#include <QMargins>
#include <QWindow>

#include <optional>

namespace cube {

// The frame's widths on each side in the window's logical pixels; nothing where the window is
// not on X11 or its manager announces no frame.
std::optional<QMargins> AnnouncedFrameMargins(const QWindow& Window);

}  // namespace cube
