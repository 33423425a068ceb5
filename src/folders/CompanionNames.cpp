/*
 * Builds the name from the last dot, for example "a.b.JPG" gives "a.b_jpg.kvo".
 */
#include "folders/CompanionNames.h"

QString DefaultCompanionName(const QString& photoName)
{
    const qsizetype dot = photoName.lastIndexOf(u'.');
    if (dot < 0) return {};
    return photoName.left(dot) + u'_' + photoName.mid(dot + 1).toLower() + QStringLiteral(".kvo");
}
