/*
 * Builds the number list that the Kvo save and renumber dialogs show, probing the folder for each
 * candidate name whatever its letter case. The list, the target name and the preview comment are
 * all derived through KvoBasePhotoName, so a dialog lists, writes and previews files of the same
 * base name.
 */
#include "kvo/KvoNumberList.h"

#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"

#include <QFileInfo>

namespace {

QString ThreeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')); }

bool NumberExists(const QString& folder, const QString& base, int n)
{
    return !FindFileNoCase(folder, KvoFileName(base, n)).isEmpty();
}

}  // namespace

QString KvoBasePhotoName(const QString& displayedPhoto)
{
    if (!IsKvoName(displayedPhoto)) return displayedPhoto;
    const QFileInfo base(KvoToPhotoName(displayedPhoto));
    const QString suffix = base.suffix();
    // For "dir/IMG_0001_JPG-002.kvo" the base is "IMG_0001.JPG", returned as "IMG_0001.jpg".
    return suffix.isEmpty() ? base.fileName() : base.completeBaseName() + u'.' + suffix.toLower();
}

KvoNumberList BuildKvoNumberList(const QString& folder, const QString& displayedPhoto)
{
    KvoNumberList list;
    list.Rows << QStringLiteral("(Default)");
    const QString base = KvoBasePhotoName(displayedPhoto).toLower();
    if (IsKvoName(displayedPhoto)) list.StartRow = KvoNumber(displayedPhoto);
    int highest = 0;
    // With files 1, 2 and 5, highest is 5. Rows 3 and 4 are listed as free, and 6 is missing at or
    // above 5, so the list ends with KvoListCount 5. With none of 1..19 present, highest stays 0
    // and no numbered row is added.
    for (int n = 1; n <= 19; ++n)
        if (NumberExists(folder, base, n)) highest = n;
    for (int n = 1; n <= MaxKvoNumber; ++n) {
        if (NumberExists(folder, base, n)) list.Rows << QStringLiteral("   ") + ThreeDigits(n);
        else if (n >= highest) break;
        else list.Rows << QStringLiteral("  空") + ThreeDigits(n);
        list.KvoListCount = n;
    }
    while (list.Rows.size() < KvoListMinRows + 1) list.Rows << QStringLiteral(" ");
    return list;
}

bool IsFillerRow(const QString& row) { return row == u" "; }

QString KvoTargetName(const QString& displayedPhoto, int number, bool upperCaseExtension)
{
    return KvoFileName(KvoBasePhotoName(displayedPhoto), number, upperCaseExtension);
}

QString KvoPreviewComment(const QString& folder, const QString& displayedPhoto, int row)
{
    const QString path = FindFileNoCase(folder, KvoFileName(KvoBasePhotoName(displayedPhoto).toLower(), row));
    KvoState stored;
    if (path.isEmpty() || !ReadKvoFile(path, stored)) return {};
    return stored.Comment;
}
