// Kuvolia: the photo viewer.
#include "app/forms/FormDialogs.h"
#include "app/forms/Main.h"
#include "platform/forms/QtJapanese.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kuvolia"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kuvolia"));
    QApplication::setDesktopFileName(QStringLiteral("kuvolia"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kuvolia.png")));
    InstallQtJapanese(app);
    FormDialogs dialogs;
    DialogService::Install(&dialogs);
    TMainForm mainForm(QApplication::arguments());
    mainForm.show();
    const int result = QApplication::exec();
    DialogService::Install(nullptr);
    return result;
}
