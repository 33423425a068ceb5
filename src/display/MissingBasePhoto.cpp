/*
 * Builds the fixed text lines and title for the dialogs about a Kvo file whose photo is missing,
 * with the given file name placed among them.
 */
#include "display/MissingBasePhoto.h"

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
