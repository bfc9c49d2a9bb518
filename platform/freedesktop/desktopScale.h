// The desktop's scale as an X11 session states it: read apart from the display, so the tests
// can give it any text.
#pragma once

namespace platform {

// The scale in the X resources' text (the root window's RESOURCE_MANAGER, as xrdb and the
// desktop's settings daemon write it): its Xft.dpi over 96. 0 when it names none, or a dpi no
// screen has.
double scaleFromXResources(const char* resources);

// The scale GDK_SCALE asks for: a whole number from 1 (GTK's own reading of it). 0 when unset
// or anything else.
double scaleFromGdkScale(const char* value);

}  // namespace platform
