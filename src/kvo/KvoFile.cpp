/*
 * Converts the 14-line Kvo text to and from KvoState, and KvoState to and from the viewer's state.
 * On reading, ParseKvoLines gives each line its neutral value when it is missing or bad.
 * ApplyKvoState then swaps width and height for quarter turns and derives the zoom for the current
 * view through KvoZoomFor. On saving, the path runs KvoStateFromViewer, then KvoLines, then
 * WriteFileWhole. SaveKvoFile follows with cache, label and list updates through optional hooks.
 */
#include "kvo/KvoFile.h"

#include "app/ViewerState.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

enum Line { Version, Comment, Rotation, Zoom, Ratio, FocusX, FocusY, Brightness, Contrast,
            Sharpness, Effect, FixedComment };

// Rounds half up for the non-negative values it is given: 2.5 gives 3 and 2.4 gives 2.
int Round(double value) { return int(value + 0.5); }

// A percentage of 0 would later divide by zero; the smallest shown is 1 %.
// A stored ratio can ask for any scale: a percentage beyond int is capped
// before it is converted.
int ShownPercent(double scale)
{
    // A scale of 0.8 gives 125 %, while a scale near zero gives a huge percentage that is capped
    // at INT32_MAX.
    const double percent = 100.0 / scale;
    return percent + 0.5 >= double(INT32_MAX) ? INT32_MAX : std::max(1, Round(percent));
}

QString OneLine(QString text)
{
    // The CR LF pair is replaced first, so it becomes one space and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return TextFile::CutToCp932Bytes(text, KvoCommentBytes);
}

int IntegerLine(const QStringList& lines, int line, int neutral)
{
    bool ok = false;
    // A missing line leaves ok false, so the neutral value is used; surrounding blanks are
    // allowed.
    const int value = line < lines.size() ? lines[line].trimmed().toInt(&ok) : 0;
    return ok ? value : neutral;
}

// Only the low byte counts ("-1" and "255" are both left 90); anything that
// is not a rotation shows the photo unrotated.
uint8_t RotationLine(const QStringList& lines)
{
    // "-1" masks to 255; "3" or "256" is not a rotation and reads as 0.
    const uint8_t rotation = uint8_t(IntegerLine(lines, Rotation, 0) & 0xFF);
    return rotation == 0 || rotation == 1 || rotation == 2 || rotation == 255 ? rotation : 0;
}

// A ratio that cannot describe a zoom (missing, zero, negative, not a number)
// turns the zoom off.
double RatioLine(const QStringList& lines, bool& zoomActive)
{
    bool ok = false;
    const double ratio = Ratio < lines.size() ? lines[Ratio].trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(ratio) || ratio <= 0) {
        zoomActive = false;
        return 0.0;
    }
    return ratio;
}

// Used for the effect (0 to 3) and the fixed comment (-1 to 4); out-of-range values fall back to
// 0.
int InRange(int value, int low, int high, int neutral)
{
    return value >= low && value <= high ? value : neutral;
}

}  // namespace

// %.14E gives, for example, "1.25000000000000E+00". The exponent is rebuilt with its sign and four
// digits, and a blank takes the place of a plus sign. So 1.25 gives " 1.25000000000000E+0000",
// -0.005 gives "-5.00000000000000E-0003", and NaN or infinity is written as zero.
QString FormatKvoReal(double value)
{
    if (!std::isfinite(value)) value = 0.0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.14E", std::fabs(value));
    const QString text = QString::fromLatin1(digits);
    const qsizetype e = text.indexOf(u'E');
    const int exponent = text.mid(e + 1).toInt();
    return QString(value < 0 ? u'-' : u' ') + text.left(e) + u'E' + (exponent < 0 ? u'-' : u'+') +
           QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QChar(u'0'));
}

QStringList KvoLines(const KvoState& s)
{
    // Rotation 255 is written as -1, which reads back through the low byte as 255.
    return {QStringLiteral("100"),
            OneLine(s.Comment),
            QString::number(s.Rotation == 255 ? -1 : int(s.Rotation)),
            s.ZoomActive ? QStringLiteral("1") : QStringLiteral("0"),
            FormatKvoReal(s.ZoomRatio),
            QString::number(s.ZoomFocusX),
            QString::number(s.ZoomFocusY),
            QString::number(s.Brightness),
            QString::number(s.Contrast),
            QString::number(s.Sharpness),
            QString::number(s.Effect),
            QString::number(s.FixedComment),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

KvoState ParseKvoLines(const QStringList& lines)
{
    KvoState s;
    s.Comment = Comment < lines.size() ? OneLine(lines[Comment]) : QString();
    s.Rotation = RotationLine(lines);
    // Only an exact "1", with no spaces, turns zoom on.
    s.ZoomActive = Zoom < lines.size() && lines[Zoom] == u"1";
    // Must come after ZoomActive is set, because a bad ratio switches it back off.
    s.ZoomRatio = RatioLine(lines, s.ZoomActive);
    s.ZoomFocusX = IntegerLine(lines, FocusX, -1);
    s.ZoomFocusY = IntegerLine(lines, FocusY, -1);
    s.Brightness = IntegerLine(lines, Brightness, 0);
    s.Contrast = IntegerLine(lines, Contrast, 256);
    s.Sharpness = IntegerLine(lines, Sharpness, 0);
    // An out-of-range effect or fixed comment reads as 0, the same as a missing line.
    s.Effect = InRange(IntegerLine(lines, Effect, 0), 0, 3, 0);
    s.FixedComment = InRange(IntegerLine(lines, FixedComment, 0), -1, 4, 0);
    return s;
}

bool ReadKvoFile(const QString& path, KvoState& state)
{
    bool ok = false;
    // An unreadable file leaves the default, neutral KvoState.
    const QStringList lines = TextFile::ReadLines(path, &ok);
    state = ok ? ParseKvoLines(lines) : KvoState();
    return ok;
}

KvoZoom KvoZoomFor(double ratio, int imageWidth, int imageHeight, int viewWidth, int pixelLimit)
{
    KvoZoom zoom;
    // !(ratio > 0) also rejects NaN; the result is then the default zoom of scale 1 at 100 %.
    if (!(ratio > 0) || imageWidth <= 0 || imageHeight <= 0 || viewWidth <= 0) return zoom;
    // For a 4000-pixel-wide photo in a 1000-pixel view, ratio 2 gives scale 2, which shows 50 %;
    // ratio 8 gives scale 0.5, which shows 200 %.
    zoom.Scale = imageWidth / (viewWidth * ratio);
    // A ratio at the edge of the double range gives no usable scale.
    if (!std::isfinite(zoom.Scale) || zoom.Scale <= 0) return KvoZoom{};
    zoom.Percent = ShownPercent(zoom.Scale);
    // 500 % shows 400; exactly 800 and 1600 stay as they are.
    if (zoom.Percent > 400 && zoom.Percent < 800) zoom.Percent = 400;
    else if (zoom.Percent > 800 && zoom.Percent < 1600) zoom.Percent = 800;
    else if (zoom.Percent > 1600) zoom.Percent = 1600;
    // Computed in double, so a large photo at 1600 % cannot overflow int.
    const double shownPixels = (imageWidth * double(zoom.Percent) / 100.0) *
                               (imageHeight * double(zoom.Percent) / 100.0);
    // The range test comes first: the rounding converts to int.
    if (shownPixels + 0.5 > double(INT32_MAX) || Round(shownPixels) > pixelLimit) {
        // For a 4000-pixel-wide photo this gives scale 50, which is 2 %; this percentage is
        // neither stepped nor checked against the limit again.
        zoom.Scale = imageWidth / 80.0;
        zoom.Percent = ShownPercent(zoom.Scale);
    }
    return zoom;
}

KvoState KvoStateFromViewer(const ViewerState& v)
{
    KvoState s;
    s.Comment = v.PhotoComment;
    s.Rotation = v.PhotoRotation;
    s.ZoomActive = v.ZoomActive;
    // The inverse of KvoZoomFor: 4000 / 2 / 1000 gives ratio 2. Without a scale or a view width,
    // the ratio is 0 and will read back with zoom off.
    s.ZoomRatio = v.ZoomScale > 0 && v.ViewWidth > 0 ? v.ImageWidth / v.ZoomScale / v.ViewWidth : 0.0;
    s.ZoomFocusX = v.ZoomFocusX;
    s.ZoomFocusY = v.ZoomFocusY;
    s.Brightness = v.PhotoBrightness;
    s.Contrast = v.PhotoContrast;
    s.Sharpness = v.PhotoSharpness;
    s.Effect = v.PhotoEffect;
    s.FixedComment = v.PhotoFixedComment;
    return s;
}

void ApplyKvoEdits(PhotoEditState& v, const KvoState& s)
{
    v.PhotoComment = s.Comment;
    v.PhotoRotation = s.Rotation;
    v.PhotoBrightness = s.Brightness;
    v.PhotoContrast = s.Contrast;
    v.PhotoSharpness = s.Sharpness;
    v.PhotoEffect = s.Effect;
    v.PhotoFixedComment = s.FixedComment;
}

void ApplyKvoState(ViewerState& v, const KvoState& s, int decodedWidth, int decodedHeight)
{
    ApplyKvoEdits(v, s);
    // Rotations 1 and 255 are quarter turns, so a 4000 x 3000 decode becomes 3000 x 4000.
    const bool quarterTurn = s.Rotation == 1 || s.Rotation == 255;
    v.ImageWidth = quarterTurn ? decodedHeight : decodedWidth;
    v.ImageHeight = quarterTurn ? decodedWidth : decodedHeight;
    v.ZoomActive = s.ZoomActive;
    // Uses ViewWidth and ZoomPixelLimit already set in v, together with the rotated size.
    const KvoZoom zoom =
        KvoZoomFor(s.ZoomRatio, v.ImageWidth, v.ImageHeight, v.ViewWidth, v.ZoomPixelLimit);
    v.ZoomScale = zoom.Scale;
    v.ZoomPercent = zoom.Percent;
    // A focus at or past the edge moves to the centre; smaller values, including -1 for none, are
    // kept.
    v.ZoomFocusX = s.ZoomFocusX >= v.ImageWidth ? v.ImageWidth / 2 : s.ZoomFocusX;
    v.ZoomFocusY = s.ZoomFocusY >= v.ImageHeight ? v.ImageHeight / 2 : s.ZoomFocusY;
}

QStringList KvoSaveErrorLines()
{
    return {QStringLiteral("ファイルの保存が出来ませんでした。"),
            QStringLiteral("表示中写真の場所が、読込専用メディア"),
            QStringLiteral("（CD-ROMや書込み禁止にしてある場合など）"),
            QStringLiteral("の可能性があります。")};
}

bool WriteKvoFile(ViewerState& v, const QString& path, const KvoSaveHooks& hooks)
{
    // Over an existing number the file is replaced whole or left as it was.
    if (!WriteFileWhole(path, TextFile::LinesBytes(KvoLines(KvoStateFromViewer(v))))) {
        // The message is shown here, so callers only check the result.
        ShowMessageLines(KvoSaveErrorLines());
        return false;
    }
    if (hooks.RedrawComments) hooks.RedrawComments();
    v.PhotoEdited = false;
    // Set only after a successful write; a failed write leaves PhotoEdited as it was.
    v.IgnoreNextFolderChange = true;
    return true;
}

bool SaveKvoFile(ViewerState& v, const QString& path, const KvoSaveHooks& hooks)
{
    if (!WriteKvoFile(v, path, hooks)) return false;
    // A folder number of 0 or less disables both cache deletions.
    const bool cached = v.DisplayedFolderNo > 0;
    if (cached && hooks.DeleteThumbnailCache) hooks.DeleteThumbnailCache(v.DisplayedFolder, v.DisplayedPhoto);
    const QString name = QFileInfo(path).fileName();
    // Compared case-sensitively, so a name differing from the displayed one only in case is still
    // switched and its labels shown.
    if (name != v.DisplayedPhoto) {
        v.DisplayedPhoto = name;
        if (hooks.ShowFileNameLabels) hooks.ShowFileNameLabels(name);
        if (cached && hooks.DeleteThumbnailCache) hooks.DeleteThumbnailCache(v.DisplayedFolder, name);
    }
    // The list is rebuilt only when the displayed folder is the one currently listed.
    if (v.CurrentFolder == v.DisplayedFolder && hooks.RebuildPhotoList) hooks.RebuildPhotoList();
    return true;
}
