// Every file of the user's that the viewer writes is killed mid-write at
// each system call of the write in turn; a reader must then find the old
// file or the new one, whole.
#include "app/Settings.h"
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "kvo/KvoFile.h"
#include "platform/Dib.h"
#include "platform/FileMove.h"
#include "support/Fixtures.h"
#include "support/KilledWriter.h"
#include "support/PhotoFixtures.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Puts the folder back to holding only `files` (name -> contents); what a
// killed writer left beside them goes.
void Reset(const TempFolder& dir, const QList<std::pair<QString, QByteArray>>& files)
{
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
}

struct WriteCase {
    const char* name;
    QString path;                    // the file being replaced
    std::function<void()> prepare;   // the old state
    std::function<bool()> write;     // the viewer's own writer
};

void ExpectEveryKillLeavesAWholeFile(const WriteCase& c)
{
    const KilledWriter::Sweep sweep = KilledWriter::KillEverywhere(c.path, c.prepare, c.write);
    std::printf("%-30s %3d stops: old file after %d kills, new after %d, %d runs ended first\n",
                c.name, sweep.Stops, sweep.KilledOld, sweep.KilledNew, sweep.EndedFirst);
    EXPECT_TRUE(sweep.Failures.isEmpty()) << c.name << ":\n" << sweep.Failures.toStdString();
    EXPECT_GT(sweep.Stops, 2) << c.name;
    // Kills before the replacement find the old file, kills after it the new
    // one: both must have happened, or the kills missed the write.
    EXPECT_GT(sweep.KilledOld, 0) << c.name;
    EXPECT_GT(sweep.KilledNew, 0) << c.name;
    // Only the last few stops (the exit) may be missed by a shorter run.
    EXPECT_LE(sweep.EndedFirst, 8) << c.name;
}

TEST(KilledWrites, AWriterThatTruncatesInPlaceIsCaughtTorn)
{
    if (!KilledWriter::CountStops([] { return true; }))
        GTEST_SKIP() << "this machine does not let a process trace its own child (ptrace), so writes cannot be stopped part-way";
    // The harness itself: a plain truncate-and-write leaves a short file.
    TempFolder dir;
    const QString path = dir.file("plain.dat");
    const QByteArray old(3000, 'o');
    auto prepare = [&] { Reset(dir, {{"plain.dat", old}}); };
    auto write = [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        file.write(QByteArray(1000, 'a'));
        file.flush();
        file.write(QByteArray(1000, 'b'));
        return file.flush();
    };
    const KilledWriter::Sweep sweep = KilledWriter::KillEverywhere(path, prepare, write);
    EXPECT_TRUE(sweep.Failures.contains("0 bytes")) << sweep.Failures.toStdString();
    EXPECT_TRUE(sweep.Failures.contains("1000 bytes")) << sweep.Failures.toStdString();
}

TEST(KilledWrites, EveryFileOfTheUsersIsOldOrNewAfterAKill)
{
    if (!KilledWriter::CountStops([] { return true; }))
        GTEST_SKIP() << "this machine does not let a process trace its own child (ptrace), so writes cannot be stopped part-way";
    TempFolder dir;
    const QByteArray photo = JpegCodec::Encode(SyntheticPhoto(160, 120, 4), 85);
    std::vector<WriteCase> cases;

    {
        Settings old, edited;
        edited.PhotoFolderPath[1] = QStringLiteral("/home/user/写真");
        edited.SlideIntervalSeconds = 9;
        const QByteArray oldBytes = [&] {
            TempFolder scratch;
            SettingsFile::Save(scratch.file("s"), old);
            return ReadAll(scratch.file("s"));
        }();
        const QString path = dir.file(SettingsFile::FileName);
        cases.push_back({"settings", path,
                         [&dir, oldBytes] { Reset(dir, {{SettingsFile::FileName, oldBytes}}); },
                         [path, edited] { return SettingsFile::Save(path, edited); }});
    }
    {
        const QString path = dir.file("photo_JPG.kvo");
        cases.push_back({"kvo file", path,
                         [&dir] { Reset(dir, {{"photo_JPG.kvo", "100\r\nold comment\r\n0\r\n0\r\n"}}); },
                         [path, &dir] {
                             ViewerState v;
                             v.DisplayedFolder = v.CurrentFolder = dir.path();
                             v.DisplayedPhoto = QStringLiteral("photo.JPG");
                             v.ImageWidth = 1600;
                             v.ViewWidth = 800;
                             v.ZoomScale = 1.0;
                             v.ZoomActive = true;
                             v.PhotoRotation = 2;
                             v.PhotoComment = QStringLiteral("新しいコメント");
                             return WriteKvoFile(v, path);
                         }});
    }
    {
        const QString cachePath = dir.file("cache/IMG_0001_JPG.bmp");
        const QString path = ThumbRotationPath(cachePath);
        cases.push_back({"rotation file", path,
                         [&dir] { Reset(dir, {{"cache/IMG_0001_JPG.dat", "100\r\n1\r\n"}}); },
                         [cachePath] { return RememberThumbRotation(cachePath, 255); }});
    }
    {
        const QString path = dir.file("cache/IMG_0002_JPG.bmp");
        const QByteArray oldThumbnail = SyntheticPhoto(80, 60, 7).ToBmpData();
        cases.push_back({"cache thumbnail", path,
                         [&dir, photo, oldThumbnail] {
                             Reset(dir, {{"IMG_0002.JPG", photo}});
                             dir.write("cache/IMG_0002_JPG.bmp", oldThumbnail);
                         },
                         [path, &dir] {
                             ThumbnailRequest request;
                             request.PhotoPath = dir.file("IMG_0002.JPG");
                             request.CachePath = path;
                             request.ShowBusyCursor = false;
                             Dib thumbnail;
                             return MakeThumbnailOf(request, thumbnail).Saved;
                         }});
    }
    {
        const QString path = dir.file("saved.jpg");
        cases.push_back({"photo saved as JPEG", path,
                         [&dir, photo] { Reset(dir, {{"saved.jpg", photo}}); },
                         [path] { return JpegCodec::EncodeToFile(path, SyntheticPhoto(90, 70, 2), 70); }});
    }
    {
        const QString path = dir.file("saved.bmp");
        cases.push_back({"photo saved as BMP", path,
                         [&dir] { Reset(dir, {{"saved.bmp", SyntheticPhoto(30, 20, 1).ToBmpData()}}); },
                         [path] { return SyntheticPhoto(64, 48, 3).SaveBmp(path); }});
    }
    {
        const QString path = dir.file("new.dat");
        cases.push_back({"file written where none was", path, [&dir] { Reset(dir, {}); },
                         [path] { return SettingsFile::Save(path, Settings()); }});
    }

    // A photo copied from a camera: the copy either has its name and is
    // whole, or is not there at all (the card keeps the photo).
    for (const bool durable : {false, true}) {
        const QString path = dir.file("pc/IMG_0003.JPG");
        cases.push_back({durable ? "photo copied, synced" : "photo copied from a camera", path,
                         [&dir, photo] {
                             Reset(dir, {{"card/IMG_0003.JPG", photo}});
                             QDir().mkpath(dir.file("pc"));
                         },
                         [path, &dir, durable] { return CopyFileVerified(dir.file("card/IMG_0003.JPG"), path, durable); }});
    }

    for (const WriteCase& c : cases) ExpectEveryKillLeavesAWholeFile(c);
}

}  // namespace
