// Archive folders in the folder tree: the sub-folders of an archive folder
// and the archives right inside it become children of its node.
#include "folders/ArchiveFolders.h"
#include "folders/FolderTree.h"

void FillArchiveNode(FolderNode* node, const QString& archivePath, const FolderFillContext& context)
{
    const ArchiveNodeContents contents =
        ListArchiveNode({context.TempFolder, context.UnzipAvailable}, archivePath);
    for (const QString& child : contents.Children) {
        if (child.endsWith(u'/'))
            node->AddChild(child.chopped(1));  // a/b/ is one child "a/b"
        else
            node->AddChild(child, true);
    }
    if (contents.InsideArchive) node->Archive = false;
}
