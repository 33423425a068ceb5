/*
 * Builds the help window once, by hand, at a fixed 640×480. A pale-yellow heading strip holds the
 * title label and close button, above a read-only, non-wrapping, monospaced text area. ShowText
 * loads a file into it, centres the window on the main window on the first showing only, and
 * brings it forward. Escape and the button both hide it rather than close it, so the window lives
 * on between showings.
 */
#include "app/forms/Help.h"

#include "platform/TextFile.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QFile>
#include <QKeyEvent>
#include <QScreen>

THelpForm::THelpForm(QWidget* mainWindow) : mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("「Kuvolia」ヘルプ　「Kuvolia」をお使いいただいてありがとうございます。"));
    setWindowFlags(Qt::Window);
    setFixedSize(640, 480);

    auto* headingPanel = new QWidget(this);
    headingPanel->setGeometry(0, 0, 640, 36);
    headingPanel->setAutoFillBackground(true);
    QPalette yellow = headingPanel->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 208));
    headingPanel->setPalette(yellow);

    HelpLbl = new QLabel(headingPanel);
    HelpLbl->setFont(UiFont(16, true));
    HelpLbl->setGeometry(10, 6, 520, 24);
    TojiruBtn = new QPushButton(QStringLiteral("閉じる"), headingPanel);
    TojiruBtn->setFont(UiFont(12));
    TojiruBtn->setGeometry(560, 6, 70, 23);
    // Hiding rather than destroying keeps the window, its text and its scroll place for the next
    // ShowText.
    connect(TojiruBtn, &QPushButton::clicked, this, &QWidget::hide);

    HelpMem = new QPlainTextEdit(this);
    HelpMem->setGeometry(0, 36, 640, 444);
    HelpMem->setReadOnly(true);
    // The keyboard table lines its columns up with spaces.
    HelpMem->setFont(UiMonoFont(14));
    HelpMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpMem->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void THelpForm::ShowText(const QString& heading, const QString& path, bool keepIfShown)
{
    // sameShowing needs the window visible and the heading unchanged. A hidden window always
    // reloads its text, even with keepIfShown set.
    const bool sameShowing = isVisible() && HelpLbl->text() == heading;
    if (!(keepIfShown && sameShowing)) {
        HelpLbl->setText(heading);
        QFile file(path);
        // A file that cannot be opened puts its path into the text area instead of failing. Any
        // new text is then read from the top.
        HelpMem->setPlainText(file.open(QIODevice::ReadOnly)
                                  ? TextFile::Decode(file.readAll())
                                  : QStringLiteral("ファイルが見つかりません: %1").arg(path));
        HelpMem->moveCursor(QTextCursor::Start);
    }
    // The window is placed only on its first showing, so later showings keep wherever the user
    // moved it. With no main window it is never moved.
    if (!placed_ && mainWindow_) {
        placed_ = true;
        const QRect screen = mainWindow_->screen()->availableGeometry();
        move(CentredOn(mainWindow_->frameGeometry(), frameGeometry().size(), screen));
    }
    // Only the minimized bit is cleared, so a minimized window comes back while a maximized one
    // stays maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void THelpForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) hide();
    else QWidget::keyPressEvent(event);
}
