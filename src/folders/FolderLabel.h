#pragma once
// The two-line label of a photo folder in the folder panel: the beginning of
// the path on line 1, its end after "…" on line 2, with the user's special
// folders shown by their Japanese names.

#include <QString>
#include <functional>

struct FolderLabelRoles {
    QString DocumentsFolder;
    QString PicturesFolder;  // shown as "マイ ピクチャ"
    QString DesktopFolder;
    int FolderPnlWidth = 0;  // the available width is this − 47 when none is given
};

struct FolderLabelLines {
    QString Line1;  // "（未設定）" when the path is empty
    QString Line2;  // " " when everything fits on line 1
    // The two lines run together with "/", as one text.
    QString Joined() const { return Line1 + u'/' + Line2; }
};

// Pixel width of a text in the label's font.
using TextWidthFunction = std::function<int(const QString&)>;

// width: the label width to fill (each line gets half of it), or 0 for the
// folder panel's labels.
FolderLabelLines FolderLabelText(const QString& path, int width, const FolderLabelRoles& roles,
                                 const TextWidthFunction& textWidth);

// The path with a leading special folder replaced by its display name.
QString FolderDisplayPath(const QString& path, const FolderLabelRoles& roles);
