// The desktop menu entry written when installing, read back by the
// program's own desktop-entry reader as a desktop would read it.
#include "fileops/DesktopEntry.h"

#include "support/Fixtures.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the install step that writes the entry for `prefix`; the entry's path.
QString installEntry(const QString& prefix)
{
    QProcess cmake;
    cmake.start(QStringLiteral(KUVOLIA_CMAKE),
                {"-DCMAKE_INSTALL_PREFIX=" + prefix,
                 QStringLiteral("-DKUVOLIA_DESKTOP_TEMPLATE=" KUVOLIA_SOURCE_DIR "/desktop/kuvolia.desktop.in"), "-P",
                 QStringLiteral(KUVOLIA_SOURCE_DIR "/cmake/InstallDesktopEntry.cmake")});
    if (!cmake.waitForFinished(60000) || cmake.exitCode() != 0) return {};
    return prefix + "/share/applications/kuvolia.desktop";
}

}  // namespace

// Exec names the installed program by its absolute path, whatever the
// prefix holds, and opens the one photo it is given.
TEST(InstalledDesktopEntry, ExecIsTheInstalledProgramsAbsolutePath)
{
    TempFolder root;
    for (const QString& prefix : {root.file("usr"), root.file("写真 $HOME \"x\" `y`")}) {
        const QString path = installEntry(prefix);
        ASSERT_FALSE(path.isEmpty()) << prefix.toStdString();
        const std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
        ASSERT_TRUE(entry) << prefix.toStdString();
        const std::optional<LaunchCommand> command = CommandForFile(*entry, path, "/p/a b.jpg");
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Program, prefix + "/bin/Kuvolia");
        EXPECT_EQ(command->Arguments, QStringList{"/p/a b.jpg"});
    }
}

// Every format the program and its plug-ins open is offered to the desktop.
TEST(InstalledDesktopEntry, OffersEveryFormatTheProgramOpens)
{
    TempFolder root;
    const QString path = installEntry(root.file("usr"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray entry = ReadAll(path);
    const qsizetype at = entry.indexOf("\nMimeType=");
    ASSERT_GE(at, 0);
    const QList<QByteArray> types = entry.mid(at + 10, entry.indexOf('\n', at + 1) - at - 10).split(';');
    for (const char* type : {"image/jpeg", "image/bmp", "image/tiff", "image/png", "image/gif", "image/webp",
                             "image/heic", "image/heif", "image/avif", "image/jxl", "image/x-adobe-dng", "image/x-canon-cr2",
                             "image/x-nikon-nef", "image/x-sony-arw"})
        EXPECT_TRUE(types.contains(type)) << type;
}
