/*
 * Points the photo list's and thumbnail maker's archive hooks at the archive-folder functions,
 * each call passing TempFolder and UnzipAvailable read from the installed ViewerState;
 * RemoveArchiveServices clears all three hooks.
 */
#include "app/ArchiveServices.h"

#include "app/ViewerState.h"
#include "folders/ArchiveFolders.h"
#include "folders/PhotoList.h"
#include "thumbnails/ThumbnailMaker.h"

void InstallArchiveServices(const ViewerState& state)
{
    // The lambdas keep this pointer, so each call sees the state as it is then.
    const ViewerState* s = &state;
    PhotoListHooks().ListArchiveFolder = [s](const QString& folder) {
        return ListArchiveFolder({s->TempFolder, s->UnzipAvailable}, folder);
    };
    ThumbnailHooks().ExtractArchiveMember = [s](const QString& path, QString& extracted, QString& folder) {
        return ExtractArchiveMember({s->TempFolder, s->UnzipAvailable}, path, extracted, folder);
    };
    ThumbnailHooks().DeleteTempTree = [](const QString& folder) { DeleteTempTree(folder); };
}

void RemoveArchiveServices()
{
    PhotoListHooks().ListArchiveFolder = nullptr;
    ThumbnailHooks().ExtractArchiveMember = nullptr;
    ThumbnailHooks().DeleteTempTree = nullptr;
}
