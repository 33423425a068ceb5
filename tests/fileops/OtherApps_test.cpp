/*
 * Tests how the displayed photo is handed to other programs: CommandForFile splits a desktop
 * entry's Exec line into a program and arguments, ReadDesktopEntry reads the entry, and
 * OpenInApplication, OpenInNewWindow and OpenInDefaultProgram act through a Launcher.
 * RecordingLauncher only records each start and open, so tests can compare the exact argument
 * lists. One test instead uses DesktopLauncher to run a real shell script and reads back the
 * arguments it received. ExplorerFolder and ApplicationCaption are checked against fixture files.
 */
#include "fileops/OtherApps.h"

#include "FileOpsFixture.h"
#include "fileops/DesktopEntry.h"
#include "fileops/forms/DesktopLauncher.h"
#include "support/WindowProbe.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

namespace {

class RecordingLauncher : public Launcher {
public:
    // Each start is stored as one list, program first, and is always reported as started.
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started << (QStringList{program} + arguments);
        return true;
    }
    // Returns opens, so a test can make the default-program path fail.
    bool OpenWithDefault(const QString& path) override
    {
        opened << path;
        return opens;
    }
    QList<QStringList> started;
    QStringList opened;
    bool opens = true;  // false: the desktop has no program for it
};

// Builds an entry named "Viewer" with icon "viewer-icon" at "/apps/v.desktop", for a file whose
// name holds a space. It returns nothing when CommandForFile refuses; otherwise it puts the
// program before its arguments, so each case compares a single list.
std::optional<QStringList> argumentsOf(const char* exec, const QString& file = "/p/a b.jpg")
{
    const auto command = CommandForFile({"Viewer", QString::fromUtf8(exec), "viewer-icon"}, "/apps/v.desktop", file);
    if (!command) return std::nullopt;
    return QStringList{command->Program} + command->Arguments;
}

}  // namespace

TEST(DesktopEntry, ExecLinesSplitByTheDesktopEntryRules)
{
    // Traced cases: "%i" gives two arguments, "--icon" and the icon; "%c" gives the name; "%k"
    // gives the entry path; "%%" gives "%". "%d %N %m" become empty arguments, and because there
    // is no file code the photo is appended last. Runs of spaces separate words only once. Inside
    // double quotes, a backslash escapes a quote, dollar sign, backslash or backquote.
    const struct { const char* exec; std::optional<QStringList> expected; } cases[] = {
        {"gimp %U", QStringList{"gimp", "/p/a b.jpg"}},
        {"gimp  -n   %f", QStringList{"gimp", "-n", "/p/a b.jpg"}},
        {"\"/opt/My App/run\" --open=%f", QStringList{"/opt/My App/run", "--open=/p/a b.jpg"}},
        {"sh -c \"echo \\\"\\$HOME\\\" \\\\ \\`x\\`\"", QStringList{"sh", "-c", "echo \"$HOME\" \\ `x`", "/p/a b.jpg"}},
        {"viewer %F %i %c %k 100%%", QStringList{"viewer", "/p/a b.jpg", "--icon", "viewer-icon", "Viewer",
                                                 "/apps/v.desktop", "100%"}},
        {"viewer %d %N %m", QStringList{"viewer", "", "", "", "/p/a b.jpg"}},
        {"viewer", QStringList{"viewer", "/p/a b.jpg"}},  // no file code: the photo goes last
        {"viewer \"unclosed %f", std::nullopt},
        {"%f", std::nullopt},  // the photo is never run as the program
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(argumentsOf(c.exec), c.expected) << c.exec;
}

TEST(DesktopEntry, ReadsTheDesktopEntryGroupAndItsEscapes)
{
    TempFolder dir;
    // "\s" in a value stands for a space. The Exec in the later [Desktop Action New] group must
    // not replace the main one.
    const QString path = dir.write("v.desktop",
                                   "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\n"
                                   "Exec=viewer\\s--flag %f\nIcon=v\n[Desktop Action New]\nExec=other\n");
    const auto entry = ReadDesktopEntry(path);
    ASSERT_TRUE(entry);
    // Name[ja] is expected over the plain Name.
    EXPECT_EQ(entry->Name, "ビューア");
    EXPECT_EQ(entry->Exec, "viewer --flag %f");
    // An entry without an Exec key, or a missing file, yields no entry.
    EXPECT_FALSE(ReadDesktopEntry(dir.write("none.desktop", "[Desktop Entry]\nName=x\n")));
    EXPECT_FALSE(ReadDesktopEntry(dir.file("missing.desktop")));
}

// A photo whose name holds quotes, a semicolon and a command substitution
// reaches the program as exactly one argument, and nothing runs the
// substitution.
TEST(OpenInApplication, AHostileFileNameIsOneArgumentAndRunsNothing)
{
    FileOpsFixture f;
    const QString name = "a'b\"c;$(touch pwned) x.jpg";
    const QString photo = f.photo(name, false);
    // The script writes every argument after the first, each ended by a NUL, to a .part file and
    // then renames it. The output file therefore appears only once it is complete, which is what
    // the wait below polls for.
    const QString record = f.write("apps/record.sh", "#!/bin/sh\nout=\"$1\"\nshift\nprintf '%s\\0' \"$@\" > \"$out.part\"\n"
                                                     "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString out = f.file("apps/arguments");
    // %f is unquoted in Exec, so the photo's name must reach the script as one argument by itself,
    // without going through a shell.
    const QString entry = f.write("apps/record.desktop", ("[Desktop Entry]\nType=Application\nName=Record\nExec=\"" + record +
                                                          "\" \"" + out + "\" %f\n").toUtf8());
    f.display(name);
    f.state->ExternalAppPath[1] = entry;
    DesktopLauncher launcher;

    OpenInApplication(*f.state, 1, nullptr, launcher);

    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(out); }));
    const QList<QByteArray> arguments = ReadAll(out).split('\0');
    // One NUL-terminated argument splits into that argument and an empty remainder.
    ASSERT_EQ(arguments.size(), 2);  // one argument and the empty rest after its terminator
    EXPECT_EQ(QString::fromUtf8(arguments[0]), photo);
    QStringList pwned;
    // Both the fixture folder and the working folder are searched, because a shell running the
    // substitution would create "pwned" relative to its own folder.
    for (const QString& top : {f.path(), QDir::currentPath()}) {
        QDirIterator it(top, {"pwned"}, QDir::AllEntries | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) pwned << it.next();
    }
    EXPECT_TRUE(pwned.isEmpty()) << pwned.join(", ").toStdString();
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
}

// A Kvo file on display: the application gets the base photo after the
// question, the new window the Kvo file itself; a missing base photo stops it.
TEST(OpenInApplication, KvoFilesHandOverTheirBasePhoto)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.photo("a_jpg-001.kvo", false);
    f.photo("gone_jpg.kvo", false);
    f.state->ExternalAppPath[2] = f.write("apps/v.desktop", "[Desktop Entry]\nExec=viewer %f\n");
    RecordingLauncher launcher;
    f.display("a_jpg-001.kvo");

    // Answer 2 declines the question, so nothing starts; answer 1 goes on and passes the base
    // photo a.jpg instead of the Kvo file.
    f.dialogs.answers = {2};
    OpenInApplication(*f.state, 2, nullptr, launcher);
    EXPECT_TRUE(launcher.started.isEmpty());
    f.dialogs.answers = {1};
    OpenInApplication(*f.state, 2, nullptr, launcher);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0], (QStringList{"viewer", f.file("photos/a.jpg")}));
    EXPECT_EQ(f.dialogs.shown[0][3], "元画像ファイル「a.jpg」");

    int saves = 0;
    // The new window gets the Kvo file itself, and the save callback runs once first.
    OpenInNewWindow(*f.state, "/bin/Kuvolia", [&] { ++saves; }, launcher);
    EXPECT_EQ(launcher.started[1], (QStringList{"/bin/Kuvolia", f.file("photos/a_jpg-001.kvo")}));
    EXPECT_EQ(saves, 1);

    // gone_jpg.kvo has no base photo. Both calls show a message and start or open nothing, so
    // started stays at two.
    f.display("gone_jpg.kvo");
    f.dialogs.shown.clear();
    OpenInApplication(*f.state, 2, nullptr, launcher);
    OpenInDefaultProgram(*f.state, launcher);
    EXPECT_EQ(launcher.started.size(), 2);
    EXPECT_TRUE(launcher.opened.isEmpty());
    ASSERT_EQ(f.dialogs.shown.size(), 2);
    EXPECT_EQ(f.dialogs.shown[0][0], "現在表示中の写真は、書庫ファイル内の写真か");
}

// An empty slot opens the settings first; still empty afterwards, nothing starts.
TEST(OpenInApplication, AnEmptySlotAsksForTheApplicationFirst)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.display("a.jpg");
    RecordingLauncher launcher;
    int settings = 0;
    // Slot 3 is empty, so the settings callback runs once. The slot is still empty afterwards, so
    // nothing starts.
    OpenInApplication(*f.state, 3, [&] { ++settings; }, launcher);
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(launcher.started.isEmpty());

    // A filled slot whose entry file is missing shows a message without reopening the settings.
    f.state->ExternalAppPath[3] = f.file("apps/removed.desktop");
    OpenInApplication(*f.state, 3, [&] { ++settings; }, launcher);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(f.dialogs.shown.last(), (QStringList{"アプリケーションのショートカットが", "見つかりませんでした。"}));

    OpenInDefaultProgram(*f.state, launcher);
    EXPECT_EQ(launcher.opened, QStringList{f.file("photos/a.jpg")});
}

TEST(ExplorerFolder, AnArchivePathOpensTheFolderHoldingTheArchive)
{
    FileOpsFixture f;
    f.write("photos/trip.zip", "zip bytes");
    // trip.zip is a file, so a path through it resolves to the folder holding the archive. An
    // empty current folder falls back to DesktopFolder, and a path that does not exist gives an
    // empty string.
    f.state->CurrentFolder = f.file("photos/trip.zip/day1");
    EXPECT_EQ(ExplorerFolder(*f.state), f.file("photos"));
    f.state->CurrentFolder.clear();
    f.state->DesktopFolder = f.path();
    EXPECT_EQ(ExplorerFolder(*f.state), f.path());
    f.state->CurrentFolder = f.file("nowhere/at/all");
    EXPECT_EQ(ExplorerFolder(*f.state), QString());
}

// With no browser to open it, the default-program item says so, as the
// manual's item does.
TEST(OpenInApplication, TheDefaultProgramItemSaysWhenNothingOpens)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.display("a.jpg");
    RecordingLauncher launcher;
    // The open is still attempted with the photo's path; its failure adds the one message that
    // names that path.
    launcher.opens = false;
    OpenInDefaultProgram(*f.state, launcher);
    EXPECT_EQ(launcher.opened, QStringList{f.file("photos/a.jpg")});
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0], QStringList({"ページを開けませんでした。", f.file("photos/a.jpg")}));
}

// A slot shows the application's own name (Japanese first), not its file's.
TEST(OpenInApplication, SlotsShowTheApplicationsName)
{
    FileOpsFixture f;
    const struct {
        const char* file;
        const char* entry;
        const char* caption;
    } cases[] = {
        {"display-im6.q16.desktop", "[Desktop Entry]\nName=ImageMagick (display Q16)\nExec=display-im6.q16 %f\n",
         "ImageMagick (display Q16)"},
        {"recorder.desktop", "[Desktop Entry]\nName=Recorder\nName[ja]=録音機\nName[de]=Rekorder\nExec=rec %f\n", "録音機"},
        {"nameless.desktop", "[Desktop Entry]\nExec=x %f\n", "nameless"},
        {"gone.desktop", nullptr, "gone"},
    };
    // Without an entry file, or without a Name key, the caption is the file's base name without
    // ".desktop". An empty path gives a caption built from the slot number.
    for (const auto& c : cases) {
        const QString path = c.entry ? f.write(QString("apps/") + c.file, c.entry) : f.file(QString("apps/") + c.file);
        EXPECT_EQ(ApplicationCaption(path, 1), QString::fromUtf8(c.caption)) << c.file;
    }
    EXPECT_EQ(ApplicationCaption("", 2), "（アプリケーション２）");
}
