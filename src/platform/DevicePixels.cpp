/*
 * Multiplies or divides lengths by the ratio, rounding to nearest, to go between logical and
 * device pixels.
 */
#include "platform/DevicePixels.h"

#include <cmath>

namespace {

// Zero, negative or non-finite ratios count as 1.
double usableRatio(double ratio) { return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0; }

}  // namespace

int ToDevicePixels(int logical, double ratio) { return int(std::lround(logical * usableRatio(ratio))); }

QSize ToDevicePixels(QSize logical, double ratio)
{
    return {ToDevicePixels(logical.width(), ratio), ToDevicePixels(logical.height(), ratio)};
}

int ToLogicalPixels(int device, double ratio) { return int(std::lround(device / usableRatio(ratio))); }
