#pragma once
// The main window's four layout classes and the view size of each window
// size mode. The window is fixed-size: each class places the panels at
// fixed pixel positions; the view may be any size up to its class's.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace WindowLayout {

enum class LayoutClass { C480 = 480, C640 = 640, C800 = 800, C1024 = 1024 };

// The view size of a window size mode (1, 2, 3, 8 standard; others custom).
QSize ViewSizeFor(int windowSizeMode, int customWidth, int customHeight);
// The layout class that holds the view of a window size mode.
LayoutClass ClassFor(int windowSizeMode, int customWidth, int customHeight);
bool IsStandardSize(int windowSizeMode);

// The view and class a size mode gets on a screen that leaves `room` for
// the window's client area (its available area less the frame and the menu
// bar). A class whose client area would not fit steps down to the largest
// standard size that does (480 x 360 when none does); the mode itself stays,
// so a larger screen brings the chosen size back.
struct Fitted {
    QSize view;
    LayoutClass layoutClass;
};
Fitted FitToScreen(int windowSizeMode, int customWidth, int customHeight, QSize room);

// Where a class puts the main window's panels (client coordinates).
struct Template {
    QSize client;
    QPoint viewOrigin;
    QRect folderPanel;      // FolderPnl
    QRect editPanel;        // HenshuPnl
    bool qualityShown;      // GashitsuPnl
    QRect qualityPanel;
    QRect histogramPanel;   // HistgramPnl
    QRect infoPanel;        // ExifPnl
    QRect stripPanel;       // ThumbPnl, the same in every class
    bool shortCaptions;     // "ﾏｲｺﾝ" / "上記以外" in the narrow classes
};
const Template& TemplateFor(LayoutClass layoutClass);

// The caption of the "任意の大きさ" menu item for a size mode.
QString ArbitrarySizeCaption(int windowSizeMode, int customWidth, int customHeight);

// New zoom scale and magnification after the view width changes, keeping
// the displayed photo at the same fraction of the view. Returns false when
// the magnification would pass the pixel limit (the old zoom stays).
struct ZoomCarry {
    double scale;
    int percent;
};
bool CarryZoom(int imageWidth, int imageHeight, double oldScale, int oldViewWidth,
               int newViewWidth, int64_t pixelLimit, ZoomCarry& result);

}  // namespace WindowLayout
