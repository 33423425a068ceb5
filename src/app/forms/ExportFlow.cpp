/*
 * Exports the photo on view as a JPEG or BMP file built from the picture the view shows.
 * SaveAsImage runs the options dialog, stores the choices in settings and hands a Kvo choice to
 * KvoFlow. It may also switch from the fast mode to high quality for the save and switch back
 * afterwards. Export then works out the cut for black bars, asks for the path, and builds the
 * picture. It converts that picture to sRGB per photo or per panorama pane, encodes it and writes
 * it.
 */
#include "app/forms/ExportFlow.h"

#include "app/forms/KvoFlow.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "decode/ColourManagement.h"
#include "display/Panorama.h"
#include "display/Adjust.h"
#include "display/Zoom.h"
#include "display/forms/PhotoView.h"
#include "kvo/ExportImage.h"
#include "kvo/KvoNames.h"
#include "kvo/forms/PhotoSave.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/InputMethod.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

ExportChoices ChoicesOf(const Settings& s)
{
    // Settings flags count as set only when they equal 1; StoreChoices writes the booleans back as
    // 1 or 0.
    return {s.SaveFormat, s.JpegQualityStep, s.SaveKeepExif == 1, s.UpperCaseExtension == 1,
            s.SaveWithComment == 1, s.SaveWholePhoto == 1};
}

void StoreChoices(Settings& s, const ExportChoices& c)
{
    s.SaveFormat = uint8_t(c.SaveFormat);
    s.JpegQualityStep = uint8_t(c.JpegQualityStep);
    s.SaveKeepExif = c.SaveKeepExif;
    s.UpperCaseExtension = c.UpperCaseExtension;
    s.SaveWithComment = c.SaveWithComment;
    s.SaveWholePhoto = c.SaveWholePhoto;
}

}  // namespace

ExportFlow::ExportFlow(TMainForm& form) : QObject(&form), f_(form)
{
    f_.On(CommandId::N16, [this](const Invocation&) { MenuCommand(); });
}

void ExportFlow::MenuCommand()
{
    if (!f_.State.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("このメニューは、現在表示されている写真を"),
                          QStringLiteral("表示されているままのサイズ・状態で別保存したいとき"),
                          QStringLiteral("に使います。"), QStringLiteral("鑑賞用には「Kuvo形式（.kvo）」"),
                          QStringLiteral("メール添付用やホームページ用には「JPEG形式」で"),
                          QStringLiteral("の保存が便利です。")});
        return;
    }
    SaveAsImage();
}

void ExportFlow::SaveAsImage()
{
    ViewerState& s = f_.State;
    f_.FocusDummy();
    const bool panorama = s.PanoramaMode != 0;
    if (s.SaveFormat == 3) {
        s.SaveFormat = 1;  // the Kvo choice is not remembered
        f_.SaveSettings();
    }
    TPhotoSaveForm options(ChoicesOf(s), panorama, &f_);
    if (options.exec() != QDialog::Accepted) return;
    StoreChoices(s, options.Choices());
    f_.SaveSettings();
    if (s.SaveFormat == 3) return f_.Kvo().SaveCommand();

    // The picture is saved as the high-quality mode shows it, if the user wants.
    bool switchedQuality = false;
    if (s.QualityMode == 1 &&
        AskConfirm({QStringLiteral("現在、写真が「高速モード」で表示されています。"),
                    QStringLiteral("「高画質モード」で表示してから保存しますか？")}) == 1) {
        switchedQuality = true;
        s.QualityMode = 0;
        const uint8_t histogram = s.HistogramAuto;
        // The automatic histogram is held off for this one redraw, and its choice is put back at
        // once.
        s.HistogramAuto = 0;
        f_.Viewer().RedrawDisplayedPhoto();
        s.HistogramAuto = histogram;
    }
    auto restoreQuality = [&] {
        if (!switchedQuality) return;
        s.QualityMode = 1;
        f_.Viewer().RedrawDisplayedPhoto();
        f_.SyncMenuChecks();
    };
    Export(panorama);
    // Runs after every return out of Export, so the fast mode comes back even when the save is
    // cancelled or fails.
    restoreQuality();
    CloseInputMethod(&f_);
}

// Each pane of a panorama by its own photo's colours: the photo shown last
// speaks for its pane only.
void ExportFlow::PanesToSrgb(Dib& picture) const
{
    const ViewerState& s = f_.State;
    const std::array<int, 5> entries =
        Panorama::PaneEntries(s.PanoramaMode, s.CurrentPhoto, s.StripDirection, s.PhotoCount);
    for (int n = 1; n <= Panorama::PaneCount(s.PanoramaMode); ++n) {
        // Entries are indexed by pane number from 1; an entry below 1 is skipped, leaving that
        // pane's pixels unconverted.
        const int entry = entries[size_t(n)];
        if (entry < 1) continue;
        const QString path = KvoToPhotoName(s.CurrentFolder + '/' + s.PhotoList[entry].Name);
        const QRect pane = Panorama::PaneRect(s.PanoramaMode, n, picture.Width(), picture.Height());
        ColourManagement::ToSrgbForSaving(path, picture, pane);
    }
}

void ExportFlow::Export(bool panorama)
{
    ViewerState& s = f_.State;
    // Whole means building the entire zoomed photo on a canvas. It never applies to a panorama,
    // which is always taken as shown, with no cut.
    const bool whole = s.ZoomActive && s.SaveWholePhoto && !panorama;
    const int v = s.ViewWidth, h = s.ViewHeight;
    int mx = 0, my = 0;
    if (!whole && !panorama) {
        if (s.ZoomActive) {
            const ZoomView& z = f_.View().Zoom();
            // A zoomed picture smaller than the view is centred: a view 800 wide with a zoom 600
            // wide gives mx = 400 - 300 = 100 on each side.
            mx = z.ZoomWidth < v ? v / 2 - z.ZoomWidth / 2 : 0;
            my = z.ZoomHeight < h ? h / 2 - z.ZoomHeight / 2 : 0;
        } else {
            mx = f_.Display.FitLeft;
            my = f_.Display.FitTop;
        }
        // Asked only when bars exist and the whole photo is not wanted; any answer but 1 keeps the
        // bars by zeroing both margins.
        if (!s.SaveWholePhoto && (mx > 0 || my > 0) &&
            AskConfirm({QStringLiteral("画像に非表示部分（縦横比の関係でできた黒い部分）"), QStringLiteral("があります。"),
                        QStringLiteral("この部分をカットして保存しますか？")}) != 1)
            mx = my = 0;
    }

    const bool bmp = s.SaveFormat == 2;
    const QString name = ExportImage::ProposedName(s.DisplayedPhoto, bmp, s.UpperCaseExtension);
    const QString title = ExportImage::DialogTitle(name, s.SaveWholePhoto && !panorama);
    // The dialog opens in the folder of the last export, or with just the proposed name the first
    // time.
    const QString start = lastSaveFolder_.isEmpty() ? name : lastSaveFolder_ + '/' + name;
    QString path = DialogService::Instance().SaveFileName(title, start, QString());
    f_.repaint();
    if (path.isEmpty()) return;
    // The extension may be left out of the typed name.
    if (QFileInfo(path).suffix().isEmpty()) path += name.right(4);
    lastSaveFolder_ = QFileInfo(path).absolutePath();

    BusyCursor busy;
    Dib picture;
    int sharpness = 0;  // the whole photo is sharpened while it is encoded
    if (whole) {
        if (!BuildWholeZoomedCanvas(s, picture)) return ShowMessageLines(ExportImage::SaveFailedLines(path));
        sharpness = WholeZoomedSharpness(s);
        // Whole photos carry their sharpness into encoding, and the view is redrawn after the
        // canvas is built.
        f_.Viewer().RedrawDisplayedPhoto();
    } else {
        // The cut keeps mx columns and my rows off each side: an 800 by 600 view with mx 100 and
        // my 0 gives a 600 by 600 picture.
        picture.SetSize(v - 2 * mx, h - 2 * my);
        picture.CopyRect(f_.View().Picture(), mx, my, v - 2 * mx, h - 2 * my, 0, 0);
        // Comments are pasted only on the cut-view path, and only with a non-empty comment, the
        // comment option set and comments displayed.
        const bool withComment = (!s.SaveWholePhoto || panorama) && !s.PhotoComment.isEmpty() &&
                                 s.SaveWithComment == 1 && s.CommentDisplay;
        for (int n = 1; withComment && n <= 4; ++n) {
            QRect at;
            // Each image at its own place in the view, not moved with the cut bars.
            if (const Dib* comment = f_.View().ShownComment(n, at))
                picture.CopyRect(*comment, 0, 0, at.width(), at.height(), at.left(), at.top());
        }
    }

    // Saved for other programs: sRGB, whatever the screen shows in.
    if (panorama) PanesToSrgb(picture);
    else ColourManagement::ToSrgbForSaving(KvoToPhotoName(s.DisplayedFolder + '/' + s.DisplayedPhoto), picture);
    QByteArray bytes;
    if (bmp) {
        ApplySharpness(picture, 0, 0, picture.Width(), picture.Height(), sharpness);
        bytes = picture.ToBmpData();
    } else {
        const QString photo = KvoToPhotoName(s.DisplayedFolder + '/' + s.DisplayedPhoto);
        // Without Exif the header is just the JPEG start marker; with it, the photo file's Exif is
        // taken and sized to the picture.
        const QByteArray header =
            s.SaveKeepExif == 1
                ? ExportImage::ExifHeaderFromFile(photo, f_.DisplayedInfo.Export, picture.Width(), picture.Height())
                : QByteArray("\xFF\xD8", 2);
        bytes = ExportImage::SharpenedJpegFileBytes(picture, sharpness, ExportImage::JpegQuality(s.JpegQualityStep),
                                                    header);
    }
    // Writing into the current folder sets IgnoreNextFolderChange before the file appears.
    if (QFileInfo(path).absolutePath() == QFileInfo(s.CurrentFolder).absoluteFilePath())
        s.IgnoreNextFolderChange = true;
    QString error;
    if (!ExportImage::WriteWhole(path, bytes, &error)) {
        qInfo("%s: %s", qPrintable(path), qPrintable(error));
        ShowMessageLines(ExportImage::SaveFailedLines(path));
    }
}
