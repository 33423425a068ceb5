// libFuzzer target of the favourites files: the input is cut into the three
// files at the first two 0xFF 0x00 pairs, loaded as the window loads them,
// every folder's favourites loaded and sorted, and a folder made, renamed and
// deleted; the folder file's depth order must survive what the store does.
#include "FuzzInput.h"

#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

bool depthOrdered(const QStringList& folders)
{
    for (qsizetype i = 1; i < folders.size(); ++i)
        if (FavoritePath::Depth(folders[i]) < FavoritePath::Depth(folders[i - 1])) return false;
    return true;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory: the store syncs every file it saves, which on a disk would
    // hold each run to a few a second.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/kuvolia-fuzz-XXXXXX")
                                                        : QDir::tempPath() + QStringLiteral("/kuvolia-fuzz-XXXXXX"));
    const QString program = dir.path();
    const QByteArray input = FuzzBytes(data, size);
    const QByteArray cut("\xff\x00", 2);
    const qsizetype first = input.indexOf(cut), second = first < 0 ? -1 : input.indexOf(cut, first + 2);
    for (const QString& name : QDir(program).entryList(QDir::Files)) QFile::remove(program + u'/' + name);
    put(program + "/OkiniF.dat", first < 0 ? input : input.left(first));
    put(program + "/Okini.dat", first < 0 ? QByteArray() : input.mid(first + 2, second < 0 ? -1 : second - first - 2));
    put(program + "/Okini2.dat", second < 0 ? QByteArray() : input.mid(second + 2));

    FavoriteStore store(program);
    store.Load();
    if (store.FavoriteKeys.size() != store.FavoritePaths.size()) std::abort();
    const bool ordered = depthOrdered(store.FavoriteFolders);
    const int sortKey = size > 0 ? 1 + data[0] % 2 : 1;  // the Exif key reads photos: left out
    store.LoadFolder(QString(), sortKey, size > 1 ? data[1] % 2 : 1);
    for (const QString& folder : store.FavoriteFolders) {
        store.LoadFolder(folder, sortKey, 1);
        if (store.Entries.size() > size_t(FavoriteStore::MaxFavoritesPerFolder)) std::abort();
        FavoritePath::PreviousFolder(store.FavoriteFolders, folder);
    }
    const QString parent = store.FavoriteFolders.value(0);
    QString made, renamed;
    if (store.MakeFolder(parent, QStringLiteral("新しいフォルダ"), FavoriteStore::MakeOrigin::NewFolderButton, &made)) {
        if (ordered && !depthOrdered(store.FavoriteFolders)) std::abort();
        if (store.RenameFolder(made, QStringLiteral("名前"), &renamed) && ordered && !depthOrdered(store.FavoriteFolders))
            std::abort();
        store.DeleteFolder(renamed, FavoriteStore::DeleteOrigin::AddDialog, 0, nullptr);
    }
    return 0;
}
