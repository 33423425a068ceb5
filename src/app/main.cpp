// Kuvolia: the photo viewer.
#include "app/forms/FormDialogs.h"
#include "app/forms/Main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kuvolia"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kuvolia"));
    FormDialogs dialogs;
    DialogService::Install(&dialogs);
    TMainForm mainForm(QApplication::arguments());
    mainForm.show();
    const int result = QApplication::exec();
    DialogService::Install(nullptr);
    return result;
}
