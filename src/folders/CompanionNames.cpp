#include "folders/CompanionNames.h"

#include <QDirIterator>
#include <QFileInfo>

QString DefaultCompanionName(const QString& photoName)
{
    const qsizetype dot = photoName.lastIndexOf(u'.');
    if (dot < 0) return {};
    return photoName.left(dot) + u'_' + photoName.mid(dot + 1).toLower() + QStringLiteral(".kvo");
}

QString KvoBasePhotoPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.mid(dot).toLower() != u".kvo") return path;
    const QString stem = name.left(dot);
    const qsizetype underscore = stem.lastIndexOf(u'_');
    if (underscore < 0) return path;
    const QString rest = stem.mid(underscore + 1);
    const qsizetype dash = rest.lastIndexOf(u'-');
    const QString ext = dash < 0 ? rest : rest.left(dash);
    return folder + stem.left(underscore) + u'.' + ext;
}

QString ExistingPathIgnoringCase(const QString& path)
{
    if (QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    QDirIterator files(info.path(), QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        if (files.fileName().compare(name, Qt::CaseInsensitive) == 0) return files.filePath();
    }
    return path;
}
