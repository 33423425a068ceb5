// Kuvolia: the photo viewer.
#include "app/forms/AppIdentity.h"
#include "app/forms/FormDialogs.h"
#include "app/forms/Main.h"
#include "platform/forms/QtJapanese.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetApplicationIdentity();
    InstallQtJapanese(app);
    FormDialogs dialogs;
    // The dialog service points at dialogs only while main runs; it is taken away after the event
    // loop, before dialogs is destroyed.
    DialogService::Install(&dialogs);
    TMainForm mainForm(QApplication::arguments());
    mainForm.show();
    const int result = QApplication::exec();
    DialogService::Install(nullptr);
    return result;
}
