// Test entry: a QApplication on the offscreen platform, so form tests can
// create windows; logic tests simply ignore it.
#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// Window tests run on a 1280 x 1024 desktop screen, where every layout fits
// (the offscreen platform's own 800 x 600 screen holds none of the main
// window's), unless the run names its own screen.
QByteArray DesktopScreen(QTemporaryFile& config)
{
    if (!config.open()) return "offscreen";
    config.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    config.flush();
    return "offscreen:configfile=" + config.fileName().toLocal8Bit();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryFile screenConfig;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() || platform == "offscreen" ? DesktopScreen(screenConfig) : platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
