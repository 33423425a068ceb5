# Precompiled headers: the Qt, standard-library and GoogleTest headers that
# nearly every file includes are parsed once per library instead of once per
# file. The program's own headers stay out, so editing one of them never
# rebuilds a precompiled header.
set(KUVOLIA_PCH_CORE
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QString> <QStringList> <QVector>
    <algorithm> <array> <cstdint> <functional> <memory> <optional> <vector>)
set(KUVOLIA_PCH_WIDGETS ${KUVOLIA_PCH_CORE}
    <QAction> <QApplication> <QDialog> <QImage> <QLabel> <QMenu> <QPainter>
    <QPushButton> <QWidget>)
set(KUVOLIA_PCH_TESTS ${KUVOLIA_PCH_WIDGETS} <gtest/gtest.h>)
