#pragma once
// Lengths on a scaled screen: a window is laid out in logical pixels, the
// screen shows `ratio` of its own dots (device pixels) per logical pixel.
// Pictures meant to be sharp are made in device pixels.

#include <QSize>

int ToDevicePixels(int logical, double ratio);
QSize ToDevicePixels(QSize logical, double ratio);
int ToLogicalPixels(int device, double ratio);
