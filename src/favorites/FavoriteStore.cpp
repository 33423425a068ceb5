/*
 * Holds the favourite folders, keys and photo paths that FavoriteFiles loads, builds the sorted
 * entries of one folder, and applies each change to those lists. Every change edits the lists in
 * memory first and then saves the files it touched. When a save fails, SaveOrSay shows a message
 * and reloads, so the lists match the disk again. Keys and paths are line-parallel: removals
 * delete the same line from both, while renames and moves touch only the keys. Each entry's Line
 * records where it was read, so later edits can find its key line quickly.
 */
#include "favorites/FavoriteStore.h"

#include "favorites/FavoritePaths.h"
#include "favorites/FolderKeys.h"
#include "fileops/FolderRename.h"
#include "folders/DateKeys.h"
#include "platform/DialogService.h"
#include "platform/TextFile.h"

#include <QCollator>
#include <QDir>
#include <algorithm>

namespace {

using namespace FavoritePath;

const QString RightClickHint = QStringLiteral("お気に入りのサムネイルの上で「右クリック」すると");
const QString CanSelect = QStringLiteral("その写真を選択することができます。");

void sayNotSaved()
{
    ShowMessageLines({QStringLiteral("お気に入りのファイルを保存できませんでした。"),
                      QStringLiteral("ディスクの空きと書き込みの許可を確かめてください。")});
}

// Sorts entries in place as a stable exchange sort would: equal entries
// keep their file order.
void sortEntries(std::vector<FavoriteEntry>& entries, int sortKey, int ascending)
{
    // Case-insensitive and not numeric, so "img10" sorts before "img2".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<QString> exif;
    if (sortKey == 3) {
        // Computed once for every entry before sorting, carried along by index.
        for (FavoriteEntry& e : entries) exif.push_back(ExifDateKey(e.PhotoPath));
    }
    // The sort works on indices rather than entries, so the Exif keys, which are indexed by
    // original position, stay matched; the entries are then moved into the sorted order.
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    auto before = [&](int a, int b) {
        const FavoriteEntry &x = entries[a], &y = entries[b];
        int c = 0;
        // Equal times or Exif keys fall back to the name. Descending only flips the comparison, so
        // entries equal on both still keep their file order.
        if (sortKey == 2) c = x.TimeStamp.compare(y.TimeStamp);
        else if (sortKey == 3) c = exif[a].compare(exif[b]);
        if (c == 0) c = collator.compare(x.Name, y.Name);
        return ascending == 1 ? c < 0 : c > 0;
    };
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<FavoriteEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

// The line of `key` in keys: `hint` when it still holds it, else the first.
int lineOfKey(const QStringList& keys, const QString& key, int hint)
{
    // The hint is the line the entry was read from. If earlier edits shifted the lines, indexOf
    // returns the first match instead, or -1 when the key is gone.
    if (hint >= 0 && hint < keys.size() && keys[hint] == key) return hint;
    return int(keys.indexOf(key));
}

}  // namespace

QStringList RejectedFavoriteNameLines(const QString& name)
{
    // Only a backslash is refused; an empty name gives no lines.
    if (!name.contains(Separator)) return {};
    return {QStringLiteral("お気に入り写真名に「\\」は使用できません。"),
            QStringLiteral("「\\」はお気に入りフォルダの区切りに使われるため、"),
            QStringLiteral("写真が別のフォルダに入ってしまいます。")};
}

QString CountInQuestion(int n)
{
    QString digits = QString::number(n);
    // Each digit is moved into the full-width range: 3 becomes U+FF13. Numbers of 10 and above
    // stay in ASCII digits.
    if (n < 10)
        for (QChar& c : digits) c = QChar(c.unicode() - u'0' + 0xFF10);
    return QStringLiteral("選択した") + digits + QStringLiteral("枚の写真をお気に入りから外します。");
}

void FavoriteStore::Load()
{
    FavoriteFiles::LoadReport report;
    FavoriteFiles::Lists lists = FavoriteFiles::Load(programFolder_, &report);
    FavoriteFolders = std::move(lists.Folders);
    FavoriteKeys = std::move(lists.Keys);
    FavoritePaths = std::move(lists.Paths);
    // The message appears only when the side file was newly written, so the same mismatch is not
    // reported at every start.
    if (report.UnpairedSaved) ShowMessageLines(FavoriteFiles::UnpairedLinesMessage(report.UnpairedLines));
}

void FavoriteStore::LoadFolder(const QString& folder, int sortKey, int ascending)
{
    Entries.clear();
    // Asks for one more key than the limit, so an excess can be detected without collecting every
    // key.
    std::vector<FolderKey> keys = KeysInFolder(FavoriteKeys, folder, MaxFavoritesPerFolder + 1);
    if (int(keys.size()) > MaxFavoritesPerFolder) {
        ShowMessageLines({QStringLiteral("フォルダ内に300枚以上の写真があります。"),
                          QStringLiteral("300枚まで読み込めます。")});
        keys.resize(MaxFavoritesPerFolder);
    }
    std::vector<int> lines;
    for (const FolderKey& k : keys) lines.push_back(k.Line);
    // The code below takes paths[i] as the photo path of keys[i].
    const QStringList paths = FavoritePaths.Pick(lines);
    for (size_t i = 0; i < keys.size(); ++i) {
        FavoriteEntry entry;
        entry.Name = NameOf(keys[i].Key);
        entry.PhotoPath = paths[qsizetype(i)];
        entry.TimeStamp = FileDateKey(entry.PhotoPath);
        entry.Line = keys[i].Line;
        Entries.push_back(std::move(entry));
    }
    sortEntries(Entries, sortKey, ascending);
}

int FavoriteStore::SelectedCount() const
{
    return int(std::count_if(Entries.begin(), Entries.end(), [](const FavoriteEntry& e) { return e.Selected; }));
}

bool FavoriteStore::SaveOrSay(bool saved)
{
    if (saved) return true;
    sayNotSaved();
    Load();  // what is on disk stays what is shown
    return false;
}

bool FavoriteStore::SaveFoldersOrSay() { return SaveOrSay(FavoriteFiles::SaveFolders(programFolder_, FavoriteFolders)); }
bool FavoriteStore::SaveKeysOrSay() { return SaveOrSay(FavoriteFiles::SaveKeys(programFolder_, FavoriteKeys.All())); }

bool FavoriteStore::SavePairOrSay()
{
    return SaveOrSay(FavoriteFiles::SavePair(programFolder_, FavoriteKeys.All(), FavoritePaths.All()));
}

bool FavoriteStore::Add(const QString& key, const QString& photoPath)
{
    // A key that already exists is refused, so duplicates never come from this path.
    if (FavoriteKeys.contains(key)) return false;
    // Both lists grow together to stay line-parallel; if the save fails, SaveOrSay's reload drops
    // the append again.
    FavoriteKeys.Edit().append(key);
    FavoritePaths.Edit().append(photoPath);
    return SavePairOrSay();
}

bool FavoriteStore::RemoveSelected(const QString& folder,
                                   const std::function<void(const FavoriteEntry&)>& deleteCache)
{
    // Entries is not changed in this method, so these pointers stay valid through the save and the
    // cache calls.
    std::vector<const FavoriteEntry*> selected;
    for (const FavoriteEntry& e : Entries)
        if (e.Selected) selected.push_back(&e);
    if (selected.empty()) return false;
    const QStringList question =
        selected.size() == 1 ? QStringList{QStringLiteral("選択した写真「") + selected.front()->Name + QStringLiteral("」"),
                                           QStringLiteral("をお気に入りから外します。")}
                             : QStringList{CountInQuestion(int(selected.size()))};
    // Any answer other than 1 cancels, with nothing changed.
    if (AskConfirm(question) != 1) return false;
    QStringList& keys = FavoriteKeys.Edit();
    QStringList& paths = FavoritePaths.Edit();
    std::vector<int> lines;
    for (const FavoriteEntry* e : selected) {
        int line = lineOfKey(keys, Join(folder, e->Name), e->Line);
        // Duplicate keys: each selected entry takes its own line.
        while (line >= 0 && std::find(lines.begin(), lines.end(), line) != lines.end())
            line = int(keys.indexOf(Join(folder, e->Name), line + 1));
        if (line >= 0) lines.push_back(line);
    }
    std::sort(lines.rbegin(), lines.rend());
    for (int line : lines) {
        keys.removeAt(line);
        paths.removeAt(line);
    }
    if (!SavePairOrSay()) return false;
    // Caches are deleted only after a successful save, so after a failure the thumbnails of
    // favourites still on disk remain.
    if (deleteCache)
        for (const FavoriteEntry* e : selected) deleteCache(*e);
    return true;
}

bool FavoriteStore::RenameSelected(const QString& folder, const std::function<QString(const QString&)>& askName)
{
    bool renamed = false;
    // Each rename is saved at once. A failed save ends the loop, and the return value says whether
    // an earlier rename went through.
    for (const FavoriteEntry& e : Entries) {
        if (!e.Selected) continue;
        const QString name = askName(e.Name);
        if (name.isEmpty()) continue;
        const QString oldKey = Join(folder, e.Name), newKey = Join(folder, name);
        if (oldKey == newKey) continue;
        if (!RejectedFavoriteNameLines(name).isEmpty()) {
            ShowMessageLines(RejectedFavoriteNameLines(name));
            continue;
        }
        if (FavoriteKeys.contains(newKey)) {
            ShowMessageLines({QStringLiteral("入力されたお気に入り名は、すでに存在"),
                              QStringLiteral("していますので、変更できませんでした。")});
            continue;
        }
        const int line = lineOfKey(FavoriteKeys.All(), oldKey, e.Line);
        // A key that is no longer in the list skips this entry.
        if (line < 0) continue;
        FavoriteKeys.Edit()[line] = newKey;
        if (!SaveKeysOrSay()) return renamed;
        renamed = true;
    }
    return renamed;
}

bool FavoriteStore::Move(const QString& folder, int index, const QString& target)
{
    if (index < 0 || index >= int(Entries.size())) return false;
    const FavoriteEntry& e = Entries[index];
    const QString source = Join(folder, e.Name), moved = Join(target, e.Name);
    // A destination key that already exists means either the same folder or a name clash, and both
    // are refused. Only the key line changes, so the path file is not written.
    if (FavoriteKeys.contains(moved)) {
        if (moved == source) ShowMessageLines({QStringLiteral("移動元と移動先のフォルダが同じです。")});
        else
            ShowMessageLines({QStringLiteral("移動先に、すでに同名のお気に入りが存在"),
                              QStringLiteral("していますので、移動できませんでした。")});
        return false;
    }
    const int line = lineOfKey(FavoriteKeys.All(), source, e.Line);
    if (line < 0) return false;
    FavoriteKeys.Edit()[line] = moved;
    return SaveKeysOrSay();
}

bool FavoriteStore::MakeFolder(const QString& parent, const QString& name, MakeOrigin origin, QString* made)
{
    // An empty name is refused without a message.
    if (name.isEmpty()) return false;
    const QString path = Join(parent, name);
    if (FavoriteFolders.contains(path)) {
        if (origin == MakeOrigin::CreateDialog)
            ShowMessageLines({QStringLiteral("入力されたお気に入りフォルダ名は"), QStringLiteral("すでに存在しています。")});
        else
            ShowMessageLines({QStringLiteral("フォルダ名「新しいフォルダ」が"), QStringLiteral("すでに存在していますので"),
                              QStringLiteral("新しいフォルダは作成できません。")});
        return false;
    }
    // Before the first line at least as deep, so depth never decreases.
    const int depth = Depth(path);
    // Example: folders [a, b, a\x] and the new a\y at depth 1: the scan stops at index 2, giving
    // [a, b, a\y, a\x].
    qsizetype at = 0;
    while (at < FavoriteFolders.size() && Depth(FavoriteFolders[at]) < depth) ++at;
    FavoriteFolders.insert(at, path);
    if (!SaveFoldersOrSay()) return false;
    if (made) *made = path;
    return true;
}

bool FavoriteStore::RenameFolder(const QString& oldPath, const QString& typed, QString* renamed)
{
    const QStringList refusal = RejectedFolderNameLines(typed);
    if (!refusal.isEmpty()) {
        ShowMessageLines(refusal);
        return false;
    }
    const QString newPath = Join(FolderOf(oldPath), typed);
    // renamed is set to oldPath first, so an unchanged name returns true with the old path and
    // saves nothing.
    if (renamed) *renamed = oldPath;
    if (newPath == oldPath) return true;
    // An empty typed name also gets the already-exists message.
    if (typed.isEmpty() || FavoriteFolders.contains(newPath)) {
        ShowMessageLines({QStringLiteral("フォルダ名「") + typed + QStringLiteral("」は"),
                          QStringLiteral("すでに存在していますので、フォルダ名を変更できません。")});
        return false;
    }
    // Moved rewrites the folder and every folder below it. Keys change only when they lie strictly
    // below oldPath, because a key equal to oldPath would name a favourite, not the folder.
    for (QString& line : FavoriteFolders) line = Moved(line, oldPath, newPath);
    for (QString& key : FavoriteKeys.Edit())
        if (key.startsWith(oldPath + Separator)) key = newPath + key.mid(oldPath.size());
    // Folders and keys are saved together, so an interrupted write cannot leave keys naming a
    // folder that no longer exists.
    if (!SaveOrSay(FavoriteFiles::SaveFoldersAndKeys(programFolder_, FavoriteFolders, FavoriteKeys.All()))) return false;
    if (renamed) *renamed = newPath;
    return true;
}

bool FavoriteStore::DeleteFolder(const QString& path, DeleteOrigin origin, int loadedCount, QString* selectAfter)
{
    if (path.isEmpty()) return false;  // the root stays
    // From the window, the caller's loaded count decides; from the add dialog, a lookup of a
    // single key in the folder decides.
    const bool holdsFavorites =
        origin == DeleteOrigin::Window
            ? loadedCount > 0
            : !KeysInFolder(FavoriteKeys, path, 1).empty();
    if (holdsFavorites) {
        QStringList lines{QStringLiteral("お気に入り写真が「空のフォルダ」のみ削除できます。"),
                          QStringLiteral("お気に入り写真を全て外して空にしたい場合は")};
        if (origin == DeleteOrigin::Window)
            lines << QStringLiteral("「Ctrl+A」キーを押して全てを選択し")
                  << QStringLiteral("「メニュー」ボタンを押すことで外すことができます。");
        else
            lines << QStringLiteral("「お気に入りへの追加」ウィンドウを閉じ")
                  << QStringLiteral("メイン画面左の方にある「お気に入り」ボタンを押して")
                  << QStringLiteral("「お気に入り」ウィンドウを表示してください。");
        ShowMessageLines(lines);
        return false;
    }
    if (std::any_of(FavoriteFolders.begin(), FavoriteFolders.end(),
                    [&](const QString& f) { return f.startsWith(path + Separator); })) {
        ShowMessageLines({QStringLiteral("「サブフォルダが作られていないフォルダ」のみ"), QStringLiteral("削除できます。"),
                          QStringLiteral("このフォルダを削除するには、まず「サブフォルダ」を"),
                          QStringLiteral("削除してください。")});
        return false;
    }
    // Taken before the removal; PreviousFolder skips the folder itself in any case.
    const QString previous = PreviousFolder(FavoriteFolders, path);
    FavoriteFolders.removeAll(path);
    if (!SaveFoldersOrSay()) return false;
    if (selectAfter) *selectAfter = previous;
    return true;
}

bool FavoriteStore::RewritePhotoPaths(const QString& programFolder, const QString& oldPath, const QString& newPath)
{
    // Works on the file rather than on any store's lists, so it first finishes or drops an
    // interrupted write and then reads the committed paths file.
    FavoriteFiles::RecoverWrite(programFolder);
    QStringList paths = TextFile::ReadLines(QDir(programFolder).filePath(FavoriteFiles::PathFile));
    for (QString& p : paths)
        if (p == oldPath || p.startsWith(oldPath + u'/')) p = newPath + p.mid(oldPath.size());
    return FavoriteFiles::SavePaths(programFolder, paths);
}
