/*
 * Checks a name typed for a photo and renames the photo together with its Kvo companion files as
 * one unit. RenamePhotoWithCompanions runs the helpers in a fixed order: it refuses bad text,
 * completes the extension, asks about an extension change, refuses a name already present in any
 * letter case and checks every new name's byte length, and only then renames. Every rename goes
 * through RenamePhotoFile into one RenameJournal. When a companion's rename fails, the journal
 * undoes all of them, the photo's included, and rolledBackLines tells the user what happened.
 */
#include "fileops/RenamePhoto.h"

#include "app/ViewerState.h"
#include "fileops/PhotoFiles.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The refusal message quotes this whole set, not just the character that was found.
const QString ForbiddenCharacters = QStringLiteral("\\/:*?\"<>|");
// The longest file name the file systems we write to accept, in bytes.
constexpr int MaxNameBytes = 255;

// The extension taken from the last ".", dot included: "a.b.jpg" gives ".jpg", and a name without
// "." gives empty.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Counted in bytes of the local file-name encoding, not characters. Under UTF-8, 90 Japanese
// characters of 3 bytes each come to 270 bytes and are refused.
bool tooLong(const QString& name) { return QFile::encodeName(name).size() > MaxNameBytes; }

QStringList tooLongLines()
{
    return {QStringLiteral("入力されたファイル名は長すぎますので、"),
            QStringLiteral("変更できませんでした。"),
            QStringLiteral("（Kuvo形式ファイルの名前も含めて、255バイトまでです）")};
}

// An empty unrestored list means every rename was undone, and the short message says so. Otherwise
// the message lists at most the first 10 unrestored paths, by file name only.
QStringList rolledBackLines(const QString& kvoName, const QStringList& unrestored)
{
    QStringList lines{QStringLiteral("Kuvo形式ファイル「") + kvoName + QStringLiteral("」の"),
                      QStringLiteral("名前を変更できませんでしたので、"),
                      QStringLiteral("写真のファイル名も元に戻しました。")};
    if (unrestored.isEmpty()) return lines;
    lines = {QStringLiteral("Kuvo形式ファイル「") + kvoName + QStringLiteral("」の"),
             QStringLiteral("名前を変更できず、次のファイルは元の名前に戻せませんでした。")};
    for (const QString& path : unrestored.mid(0, 10)) lines << QFileInfo(path).fileName();
    return lines;
}

}  // namespace

QStringList RejectedNameLines(const QString& typed)
{
    // Checked in this order (forbidden characters, then control characters below 0x20 and 0x7F,
    // then "." and ".."), so only the first problem found is reported.
    for (const QChar c : ForbiddenCharacters) {
        if (!typed.contains(c)) continue;
        return {QStringLiteral("ファイル名に「") + ForbiddenCharacters +
                QStringLiteral("」の文字は使用できません。")};
    }
    for (const QChar c : typed) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) continue;
        return {QStringLiteral("ファイル名に制御文字は使用できません。")};
    }
    if (typed == u"." || typed == u"..")
        return {QStringLiteral("ファイル名に「") + typed + QStringLiteral("」は使用できません。")};
    return {};
}

QString CompletedNewName(const QString& oldName, const QString& typed)
{
    // Text containing any "." is used as typed. For "IMG_1.jpg", "trip" becomes "trip.jpg", but
    // "trip.v2" stays "trip.v2".
    return typed.contains(u'.') ? typed : typed + extensionOf(oldName);
}

bool ExtensionChangeNeedsQuestion(const QString& oldName, const QString& newName)
{
    // Example: "a.jpeg" to "a.JPG" compares ".jpe" with ".jpg", which is the exempt pair, so no
    // question is asked.
    const QString a = extensionOf(oldName).left(4).toLower();
    const QString b = extensionOf(newName).left(4).toLower();
    if (a == b) return false;
    const bool jpegPair = (a == u".jpg" && b == u".jpe") || (a == u".jpe" && b == u".jpg");
    return !jpegPair;
}

QStringList ExtensionQuestionLines(const QString& newName)
{
    return {QStringLiteral("拡張子を「") + extensionOf(newName) + QStringLiteral("」に変更します。"),
            QStringLiteral("よろしいですか？")};
}

QString RenamedKvoName(const QString& kvoName, const QString& newPhotoName)
{
    // Suppose KvoToPhotoName gives "IMG_1.jpg" (9 characters) for "IMG_1_jpg-003.kvo". Then tail
    // is "-003.kvo", and the new photo name "trip.jpg" yields "trip" + "_" + "jpg" + tail.
    const QString tail = kvoName.mid(QFileInfo(KvoToPhotoName(kvoName)).fileName().size());
    return withoutExtension(newPhotoName) + u'_' + extensionOf(newPhotoName).mid(1) + tail;
}

QString RenamePhotoWithCompanions(ViewerState& s, const QString& name, const QString& typed)
{
    // Empty or refused text renames nothing and shows no message here.
    if (typed.isEmpty() || !RejectedNameLines(typed).isEmpty()) return {};
    const QString newName = CompletedNewName(name, typed);
    const QString folder = s.DisplayedFolder;
    const QString oldPath = folder + u'/' + name;
    const QString newPath = folder + u'/' + newName;
    if (oldPath == newPath) return {};
    if (ExtensionChangeNeedsQuestion(name, newName) && AskConfirm(ExtensionQuestionLines(newName)) != 1)
        return {};
    // The file system would find a file under a name that differs only in case.
    if (!FindFileNoCase(folder, newName).isEmpty()) {
        ShowMessageLines({QStringLiteral("入力されたファイル名は、すでに存在して"),
                          QStringLiteral("いますので、変更できませんでした。")});
        return {};
    }
    const QStringList companions = CollectKvoFiles(oldPath);
    bool anyTooLong = tooLong(newName);
    // Every companion's future name is checked before anything is renamed. A Kvo name that is too
    // long therefore stops the whole rename up front instead of forcing a rollback.
    for (const QString& k : companions) anyTooLong = anyTooLong || tooLong(RenamedKvoName(QFileInfo(k).fileName(), newName));
    if (anyTooLong) {
        ShowMessageLines(tooLongLines());
        return {};
    }

    RenameJournal journal;
    // The photo is renamed first and with report on. If it fails, the user has been told and
    // nothing else has changed.
    if (!RenamePhotoFile(s, oldPath, newPath, true, &journal)) return {};
    s.IgnoreNextFolderChange = true;
    for (const QString& k : companions) {
        const QString kvoName = QFileInfo(k).fileName();
        // Companions are renamed without report. A failure is reported through rolledBackLines
        // after Undo, which also reverses the photo's rename recorded in the same journal.
        if (RenamePhotoFile(s, k, folder + u'/' + RenamedKvoName(kvoName, newName), false, &journal)) continue;
        journal.Undo();
        ShowMessageLines(rolledBackLines(kvoName, journal.Unrestored()));
        return {};
    }
    return newName;
}
