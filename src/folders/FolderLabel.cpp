#include "folders/FolderLabel.h"

#include <QStringList>

namespace {

const QString Ellipsis = QStringLiteral("…");

// Whether path is folder or lies below it, without regard to case. An unset
// role matches nothing.
bool startsWithFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive)) return false;
    return path.size() == folder.size() || folder.endsWith(u'/') || path.at(folder.size()) == u'/';
}

// The text split into characters as the user sees them counted: a
// surrogate pair stays one character.
QStringList characters(const QString& text)
{
    QStringList result;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        result.append(text.mid(i, length));
        i += length;
    }
    return result;
}

}  // namespace

QString FolderDisplayPath(const QString& path, const FolderLabelRoles& roles)
{
    const struct {
        const QString& folder;
        QString name;
    } replacements[] = {
        {roles.PicturesFolder, QStringLiteral("マイ ピクチャ")},
        {roles.DocumentsFolder, QStringLiteral("マイ ドキュメント")},
        {roles.DesktopFolder, QStringLiteral("デスクトップ")},
    };
    for (const auto& r : replacements)
        if (startsWithFolder(path, r.folder)) return r.name + path.mid(r.folder.size());
    return path;
}

FolderLabelLines FolderLabelText(const QString& path, int width, const FolderLabelRoles& roles,
                                 const TextWidthFunction& textWidth)
{
    const QStringList chars = characters(FolderDisplayPath(path, roles));
    const int available = width != 0 ? width / 2 : roles.FolderPnlWidth - 47;

    FolderLabelLines lines;
    qsizetype first = 0;
    while (first < chars.size() && textWidth(lines.Line1 + chars[first]) <= available)
        lines.Line1 += chars[first++];

    // Line 2 holds the end of the rest; "…" marks what had to go.
    for (qsizetype last = chars.size() - 1; last >= first; --last) {
        if (textWidth(Ellipsis + chars[last] + lines.Line2) > available - 8) {
            lines.Line2.prepend(Ellipsis);
            break;
        }
        lines.Line2.prepend(chars[last]);
    }
    if (lines.Line1.isEmpty()) lines.Line1 = QStringLiteral("（未設定）");
    if (lines.Line2.isEmpty()) lines.Line2 = QStringLiteral(" ");
    return lines;
}
