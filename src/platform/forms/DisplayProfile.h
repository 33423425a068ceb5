#pragma once
// The colour profile the desktop publishes for its screen: under X11 the
// root window's _ICC_PROFILE property, which colour-managed desktops set
// from the monitor's calibration. Empty where there is none (no profile
// set, Wayland, no display at all): the screen is then taken as sRGB.

#include <QByteArray>

namespace DisplayProfile {

QByteArray OfScreen();

}  // namespace DisplayProfile
