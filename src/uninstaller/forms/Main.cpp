/*
 * Shows a fixed-size green wait window, centres it on the primary screen when shown, and on its
 * first activation or show removes the viewer's files from the folder given at construction, then
 * closes itself. With this as the only window, closing it ends the application's event loop under
 * Qt's default.
 */
#include "uninstaller/forms/Main.h"

#include "uninstaller/Uninstaller.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

TMainForm::TMainForm(QString programFolder) : programFolder_(std::move(programFolder))
{
    setWindowTitle(QStringLiteral("「Kuvolia」アンインストール"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(349, 78);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(15);
    font.setBold(true);
    const char* texts[] = {"アンインストール前に必要な処理をしています。", "そのままお待ちください。"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(texts[i]), this);
        label->setFont(font);
        label->setGeometry(16, 14 + i * 28, 330, 22);
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen using the frame size, so the title bar is counted.
    move(screen.width() / 2 - frameGeometry().width() / 2, screen.height() / 2 - frameGeometry().height() / 2);
}

bool TMainForm::event(QEvent* event)
{
    // The base handler runs first, so the show or activation is processed before the start is
    // scheduled.
    const bool handled = QWidget::event(event);
    // Start once the window is on screen and painted. Without a window manager
    // (or offscreen) a window may never be activated, so showing is enough.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !activated_) {
        // Set before scheduling, so whichever of Show and WindowActivate comes first schedules the
        // one run.
        activated_ = true;
        // The short delay and the explicit repaint put the text on screen before the deletion
        // blocks this thread.
        QTimer::singleShot(50, this, [this] {
            repaint();
            Uninstaller::RemoveViewerFiles(programFolder_);
            // The window closes whatever the deletion left behind; nothing is reported.
            close();
        });
    }
    return handled;
}
