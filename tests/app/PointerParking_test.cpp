// A photo step parks the pointer on the strip's selection while the photo
// changes and puts it back where it was; where no program may move the
// pointer (Wayland) the window system is never asked to.
#include "app/SlideshowFixture.h"
#include "platform/forms/WindowPlacement.h"

#include <QCursor>

namespace {

QStringList* captured = nullptr;

void Capture(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (captured && type != QtDebugMsg && type != QtInfoMsg) *captured << text;
}

using PointerParkingTest = SlideshowWindowTest;

}  // namespace

TEST_F(PointerParkingTest, StepsPutThePointerBackAndNeverMoveOneThatCannotMove)
{
    Show(2);
    const QPoint before(7, 9);
    if (PointerMovable()) QCursor::setPos(before);
    QStringList warnings;
    captured = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    for (const int key : {Qt::Key_X, Qt::Key_Z, Qt::Key_X}) Key(key);
    qInstallMessageHandler(previous);
    captured = nullptr;
    EXPECT_EQ(form->State.CurrentPhoto, 3);
    if (PointerMovable()) {
        EXPECT_EQ(QCursor::pos(), before);
    }
    EXPECT_FALSE(warnings.join('\n').contains(QStringLiteral("cursor position"), Qt::CaseInsensitive))
        << warnings.join('\n').toStdString();
}
