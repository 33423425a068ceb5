// KuvoliaUninst: removes the viewer's scratch folder, thumbnail cache and
// settings file from the folder it is started from.
#include "uninstaller/Uninstaller.h"
#include "uninstaller/forms/Main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("「Kuvolia」アンインストール"));
    // The same folder the viewer uses as its program folder.
    TMainForm form(Uninstaller::ProgramFolder());
    form.show();
    return app.exec();
}
