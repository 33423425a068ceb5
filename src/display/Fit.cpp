#include "display/Fit.h"

namespace {

int ceilDiv(int a, int b) { return a / b + (a % b != 0 ? 1 : 0); }

// Margin and crop of one axis. A negative margin means the photo overhangs
// the view (wide mode): the overhang is cropped evenly on both sides instead.
void fitAxis(int size, int viewSize, double f, int& margin, int& crop)
{
    margin = (viewSize - RoundHalfUp(size / f)) / 2;
    crop = 0;
    if (margin < 0) {
        crop = (size - RoundHalfUp(viewSize * f)) / 2;
        margin = 0;
    }
}

}  // namespace

FitGeometry ComputeFit(int width, int height, int viewWidth, int viewHeight, bool wide)
{
    FitGeometry fit;
    fit.Width = width;
    fit.Height = height;
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) return fit;
    const double rx = double(width) / viewWidth, ry = double(height) / viewHeight;
    const bool fromX = wide ? rx <= ry : rx >= ry;
    fit.Factor = fromX ? rx : ry;
    if (fit.Factor < 1.0) fit.Factor = 1.0;
    fit.Percent = RoundHalfUp(100.0 / fit.Factor);
    fit.Box = fromX ? ceilDiv(width, viewWidth) : ceilDiv(height, viewHeight);
    fitAxis(width, viewWidth, fit.Factor, fit.Left, fit.CropX);
    fitAxis(height, viewHeight, fit.Factor, fit.Top, fit.CropY);
    return fit;
}
