// Kuvolia: the photo viewer.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kuvolia"));
    return 0;
}
