// Archive folders in the folder tree. Opening .zip files is not built yet:
// an archive node has no children, so selecting it lists nothing below it.
#include "folders/FolderTree.h"

void FillArchiveNode(FolderNode* node, const QString& archivePath, const FolderFillContext& context)
{
    Q_UNUSED(node);
    Q_UNUSED(archivePath);
    Q_UNUSED(context);
}
