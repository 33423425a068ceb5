// Laying out the main window for its size mode.
#include "app/forms/Main.h"
#include "platform/forms/DibView.h"

#include <QMenuBar>

using WindowLayout::LayoutClass;

// Recomputes the view size, layout class and panel geometry from State's size mode, clears the
// view buffers and redraws. oldViewWidth must be read before State.ViewWidth is overwritten,
// because CarryZoom needs both widths.
void TMainForm::ApplyWindowSize()
{
    // The zoom proportion survives the change of view size.
    const int oldViewWidth = State.ViewWidth;

    HenshuLbl->setToolTip(QStringLiteral(
        "写真を表示すると、ここに表示倍率（原寸大サイズに対する倍率）がヒント表示されます。"));
    // Standard modes ignore the custom size; every other mode uses it as the view size.
    const QSize view = WindowLayout::ViewSizeFor(State.WindowSizeMode, State.CustomViewWidth,
                                                 State.CustomViewHeight);
    State.ViewWidth = view.width();
    State.ViewHeight = view.height();
    MenuItem(QStringLiteral("SizeNiniMenu"))
        ->setText(WindowLayout::ArbitrarySizeCaption(State.WindowSizeMode, State.CustomViewWidth,
                                                     State.CustomViewHeight));

    layoutClass_ = WindowLayout::ClassFor(State.WindowSizeMode, State.CustomViewWidth,
                                          State.CustomViewHeight);
    const WindowLayout::Template& t = WindowLayout::TemplateFor(layoutClass_);
    // The client widget takes the template size and the window adds the menu bar's height on top.
    // Both are fixed, so the user cannot resize the window.
    Client->setFixedSize(t.client);
    setFixedSize(t.client.width(), t.client.height() + menuBar()->sizeHint().height());
    PlaceLayoutPanels(t);
    // The view may be smaller than its class allows; only its origin comes from the template.
    ViewImg->setGeometry(QRect(t.viewOrigin, view));
    ResetLabelsForClass(layoutClass_);

    ViewImg->Picture().SetSize(State.ViewWidth, State.ViewHeight);
    // On a first run before anything has been painted, the view and histogram are left unfilled.
    // The frame image is resized and cleared in every case.
    if (!(State.FirstRun && !painted_)) {
        ViewImg->Picture().Fill(128, 128, 128);
        HistgramImg->Picture().Fill(0, 0, 0);
    }
    State.FrameImage.SetSize(State.ViewWidth, State.ViewHeight);
    State.FrameImage.Fill(128, 128, 128);

    RefreshFolderLabels();
    RefreshModeLabels();
    RefreshSortIndicator();
    // Zoom is carried only while zoom is active and a photo is shown. When CarryZoom refuses, the
    // old scale and percent stay.
    if (State.ZoomActive && State.PhotoDisplayed()) {
        WindowLayout::ZoomCarry carry;
        if (WindowLayout::CarryZoom(State.ImageWidth, State.ImageHeight, State.ZoomScale,
                                    oldViewWidth, State.ViewWidth, State.ZoomPixelLimit, carry)) {
            State.ZoomScale = carry.scale;
            State.ZoomPercent = carry.percent;
        }
    }
    if (State.PhotoDisplayed()) RedrawDisplayedPhoto();
    update();
}

// Positions each panel and its children from the template. The children's coordinates are relative
// to their panel, with one-pixel lines along the right and bottom edges.
void TMainForm::PlaceLayoutPanels(const WindowLayout::Template& t)
{
    ThumbPnl->setGeometry(t.stripPanel);

    const QRect edit = t.editPanel;
    HenshuPnl->setGeometry(edit);
    HenshuLblPnl->setGeometry(0, 0, edit.width(), 15);
    HenshuMigiPnl->setGeometry(edit.width() - 1, 0, 1, edit.height());
    HenshuShitaPnl->setGeometry(0, edit.height() - 1, edit.width(), 1);

    const QRect folder = t.folderPanel;
    FolderPnl->setGeometry(folder);
    FolderLblPnl->setGeometry(2, 2, folder.width() - 4, 16);
    FolderShitaPnl->setGeometry(0, folder.height() - 1, folder.width(), 1);
    FolderMigiPnl->setGeometry(folder.width() - 1, 0, 1, folder.height());
    for (int n = 1; n <= 3; ++n) {
        FolderBtn[n]->move(folder.width() - 28, FolderBtn[n]->y());
        FolderLblA[n]->resize(folder.width() - 50, 15);
        FolderLblB[n]->resize(folder.width() - 50, 15);
    }
    // The three buttons split the folder width less 4. A 146 panel gives 47 each, at x 2, 49 and
    // 96; a 211 panel gives 69 each.
    const int buttonWidth = (folder.width() - 4) / 3;
    ExplorerBtn->setGeometry(2, 121, buttonWidth, 22);
    OpenBtn->setGeometry(2 + buttonWidth, 121, buttonWidth, 22);
    OkiniBtn->setGeometry(2 + 2 * buttonWidth, 121, buttonWidth, 22);
    ExplorerBtn->setText(t.shortCaptions ? QStringLiteral("ﾏｲｺﾝ") : QStringLiteral("ﾏｲｺﾝﾋﾟｭｰﾀ"));
    OpenBtn->setText(t.shortCaptions ? QStringLiteral("上記以外") : QStringLiteral("上記以外から"));
    OkiniBtn->setText(QStringLiteral("お気に入り"));
    // The subfolder area starts below the buttons and ends 2 pixels above the panel bottom, so a
    // 359-tall panel leaves 211.
    const QRect sub(2, 146, folder.width() - 4, folder.height() - 148);
    SubFolderPnl->setGeometry(sub);
    SubFolderUePnl->setGeometry(3, 0, sub.width() - 6, 6);
    FolderTree->setGeometry(3, 6, sub.width() - 6, sub.height() - 12);

    const QRect info = t.infoPanel;
    ExifPnl->setGeometry(info);
    ExifLblPnl->setGeometry(2, 2, info.width() - 4, 16);
    // The file name takes nearly the whole width unless a date is shown; then it leaves 68 pixels
    // at the right for the date.
    FileNameLbl->resize(HidukeLbl->text().isEmpty() ? info.width() - 2 : info.width() - 68, 15);
    HidukeLbl->move(info.width() - 59, HidukeLbl->y());
    TimeLbl->move(info.width() - 52, TimeLbl->y());
    FileSizeLbl->move(info.width() - FileSizeLbl->width() - 1, FileSizeLbl->y());

    const QRect histogram = t.histogramPanel;
    HistgramPnl->setGeometry(histogram);
    HistgramLblPnl->setGeometry(2, 2, histogram.width() - 4, 16);
    // The fixed 136-pixel histogram is centred, so a 146-wide panel puts it at x 5.
    HistDaiPnl->setGeometry((histogram.width() - 136) / 2, 20, 136, 70);

    GashitsuPnl->setVisible(t.qualityShown);
    if (t.qualityShown) GashitsuPnl->setGeometry(t.qualityPanel);
    // A one-pixel line runs down the left of the view, from its top to the client bottom.
    SideBouPnl->setGeometry(t.viewOrigin.x() - 1, t.viewOrigin.y(), 1, t.client.height() - t.viewOrigin.y());
}

// C640 only clears and shows the short mode label and leaves the others as they are. The other
// classes clear three labels and hide the short one, and only C800 and C1024 reset the status and
// percent texts.
void TMainForm::ResetLabelsForClass(LayoutClass layoutClass)
{
    if (layoutClass == LayoutClass::C640) {
        GashitsuModeSLbl->clear();
        GashitsuModeSLbl->show();
        return;
    }
    GashitsuModeLbl->clear();
    KoukaLbl->clear();
    SharpLbl->clear();
    GashitsuModeSLbl->hide();
    if (layoutClass == LayoutClass::C800 || layoutClass == LayoutClass::C1024) {
        JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
        RitsuLbl->setText(QStringLiteral("   %"));
    }
}
