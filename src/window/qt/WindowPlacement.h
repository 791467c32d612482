// Whether the desktop lets the program place its windows and keep them above others. Wayland
// gives clients no window positions, so there windows neither stay on top nor snap to the
// screen's edges.
#pragma once

bool DesktopPlacesWindows();
