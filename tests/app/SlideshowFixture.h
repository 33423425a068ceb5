#pragma once
// A main window over a folder of six coloured JPEGs (photo n is red 40 n),
// with the slideshow set to its quickest, and the ways the slideshow and
// full-screen tests drive it: the menu through the settings dialog, keys,
// and the photo at the centre of a picture.
#include "app/forms/FullScreenFlow.h"
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "folders/PhotoList.h"
#include "platform/forms/DibView.h"
#include "slideshow/forms/Slide.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

constexpr int PhotoCount = 6;
inline int RedOf(int photo) { return 40 * photo; }

class SlideshowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        for (int i = 1; i <= PhotoCount; ++i) {
            Dib d(160, 120);
            d.Fill(uint8_t(RedOf(i)), 100, 50);
            JpegCodec::EncodeToFile(photos.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))), d, 95);
        }
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        // The window is never shown: its first activation (by the full-screen
        // view closing) must not open photo folder 1 in place of the test's.
        form->State.StartupDone = true;
        Open(photos.path());
        ViewerState& s = form->State;
        s.SlideIntervalSeconds = 1;
        s.SlideNextFolder = s.SlideRepeat = 0;
        s.StarSandSpeed = s.PageSpeed = s.FadeSpeed = 0;  // the quickest of each
        s.GlobalEffect = 0;  // colours as photographed
    }

    void Show(int photo)
    {
        form->State.CurrentPhoto = photo;
        form->OpenPhoto(photo);
        WaitForOpen(*form);
    }

    void Open(const QString& folder)
    {
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = folder;
        BuildPhotoList(form->State);
        form->State.CurrentPhoto = 1;
        form->Strip().DrawStrip(1, false);
    }

    // Starts the slideshow from its menu item: the dialog is answered with
    // its start button once it shows. Returns when the run has ended.
    void RunFromMenu(const char* button = "StartBtn")
    {
        QTimer::singleShot(0, [button] { WithDialog([button](TSlideForm& d) { Control<QPushButton>(d, button)->click(); }); });
        form->MenuItem("MSlideMenu")->trigger();
        WaitForOpen(*form);  // a run stopped in its wait opens the photo on view again
    }

    // Calls act on the slideshow dialog as soon as it is on screen.
    static void WithDialog(const std::function<void(TSlideForm&)>& act)
    {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<TSlideForm*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                act(*dialog);
                return;
            }
        });
        timer->start(10);
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Control<QPushButton>(*form, "DummyBtn"), &press);
        WaitForOpen(*form);
    }

    // Presses X (the next key) every few milliseconds while a run lasts.
    std::unique_ptr<QTimer> PumpNextKey()
    {
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            if (form->State.SlideshowRunning) Key(Qt::Key_X);
        });
        timer->start(30);
        return timer;
    }

    // The photo whose colour a picture shows at (x, y); 0 for black.
    static int RedAt(const Dib& picture, int x, int y) { return picture.Row(y)[3 * x + 2]; }
    static int PhotoAt(const Dib& picture, int x, int y) { return (RedAt(picture, x, y) + 20) / 40; }

    const Dib& ViewPicture() const { return Control<DibView>(*form, "ViewImg")->Picture(); }
    int CentreRed() const { return ViewPicture().Row(300)[3 * 400 + 2]; }
    int PhotoOfCentre() const { return (CentreRed() + 20) / 40; }
    QString SizeText() const { return Control<QLabel>(*form, "SizeLbl")->text(); }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};
