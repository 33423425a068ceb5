/*
 * Supplies the message lines and the dialog title for a Kvo file whose base photo is missing. It
 * also provides the two actions that follow the user's answer: relocating the Kvo companions
 * beside a picked photo, or moving the Kvo file to the trash.
 */
#include "fileops/MissingBasePhoto.h"

#include "fileops/Trash.h"
#include "kvo/KvoNames.h"

#include <QFile>
#include <QFileInfo>

QStringList MissingBasePhotoLines(const QString& basePhotoName)
{
    return {QStringLiteral("元の画像ファイル"), basePhotoName, QStringLiteral("が存在しません。"),
            QStringLiteral("元の画像ファイルのある場所を指定しますか？")};
}

QString BasePhotoDialogTitle(const QString& kvoName)
{
    return QStringLiteral("「") + kvoName + QStringLiteral("」の元画像ファイルを指定");
}

QStringList RecycleKvoLines(const QString& kvoName)
{
    return {QStringLiteral("Kuvo形式ファイル"), kvoName, QStringLiteral("をごみ箱へ移動しますか？")};
}

QString RelocateKvoCompanions(const QString& kvoPath, const QString& pickedPhotoPath)
{
    // Nothing moves for a path that is not a Kvo file or when no photo was picked.
    if (!IsKvoName(kvoPath) || pickedPhotoPath.isEmpty()) return {};
    const QString baseName = QFileInfo(KvoToPhotoName(kvoPath)).fileName();
    QString moved;
    for (const QString& companion : CollectKvoFiles(kvoPath)) {
        const QString target = RelocatedKvoPath(companion, baseName, pickedPhotoPath);
        // Names compare without regard to case, so a target under another case
        // is taken as well; QFile::rename alone would only refuse the exact name.
        const QFileInfo targetInfo(target);
        if (!FindFileNoCase(targetInfo.path(), targetInfo.fileName()).isEmpty()) continue;
        // Only the companion that is kvoPath itself sets the result; a failed rename is skipped
        // without a message and the loop goes on.
        if (QFile::rename(companion, target) && companion == kvoPath) moved = target;
    }
    return moved;
}

bool RecycleKvoFile(const QString& kvoPath) { return MoveToTrash(kvoPath); }
