#pragma once
// Connects the photo list and thumbnail making to ZIP folders: archive
// folders are listed and their members extracted below the state's
// TempFolder, as long as UnzipAvailable says so.

struct ViewerState;

// The hooks read the state at each call; it must outlive them.
void InstallArchiveServices(const ViewerState& state);
void RemoveArchiveServices();
