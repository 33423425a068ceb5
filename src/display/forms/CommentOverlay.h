#pragma once
// A comment drawn as white bold text on a black strip: horizontally above
// or below the pane, or in vertical writing at its left or right edge.
// The picture is small and lies over the view; the photo is not touched.

#include "platform/Dib.h"

#include <QRect>
#include <QString>

// Position of a comment: 1 below, 2 above, 3 left (vertical), 4 right (vertical).
struct CommentPane {
    int Position = 1;
    int Width = 800, Height = 600;   // the pane, in the view's (logical) pixels
    int OffsetX = 0, OffsetY = 0;    // the pane's place in the view
    double Ratio = 1.0;              // the screen's dots per logical pixel
};

struct CommentImage {
    Dib Picture;   // Bounds' size in the screen's dots, the text drawn at that resolution
    QRect Bounds;  // relative to the view's top-left corner, in logical pixels
};

// The font's pixel size: 14 points below a pane width of 800, else 16.
int CommentPixelSize(int paneWidth);

CommentImage DrawCommentImage(const QString& comment, const CommentPane& pane);
