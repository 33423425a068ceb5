#pragma once
// How a photo of width x height (after rotation) fits a view: the scale f
// (source pixels per view pixel), the margins, the wide-mode crop and the
// side of the averaging box.

struct FitGeometry {
    int Width = 0, Height = 0;  // photo size after rotation (W x H)
    double Factor = 1.0;        // f; never below 1, a small photo is not enlarged
    int Percent = 100;          // 100 / f rounded
    int Left = 0, Top = 0;      // margins g, h in view pixels
    int CropX = 0, CropY = 0;   // crop offsets sx, sy in source pixels
    int Box = 1;                // averaging box side n
    // Between 1 and 2 the photo is sampled as if every pixel were doubled.
    bool Doubled() const { return Factor > 1.0 && Factor < 2.0; }
};

// Normal mode fits the whole photo; wide mode fills the view and crops.
FitGeometry ComputeFit(int width, int height, int viewWidth, int viewHeight, bool wide);

// A real value made integer: add 0.5, truncate toward zero.
inline int RoundHalfUp(double value) { return int(value + 0.5); }
