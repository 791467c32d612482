/*
 * The platform shows the wait cursor over the form's native window, and releasing its object ends
 * it.
 */
#include "window/BusyCursor.h"

#include "window/Form.h"
#include "window/Platform.h"

namespace cube {

TBusyCursor::TBusyCursor(TForm& Window) : FNative(Platform().ShowBusyCursor(Window.Native())) {}

// Defined here, where TNativeBusyCursor is complete, so the unique_ptr can destroy it.
TBusyCursor::~TBusyCursor() = default;

}  // namespace cube
