#pragma once
// Moving a photo into another folder by dropping it on the folder tree: the
// photo with all its Kvo files and cache files, the questions for a Kvo file
// on display, and the list and display brought up to date afterwards.

#include <QString>
#include <QStringList>

struct ViewerState;
struct FolderNode;
class FileOpsView;
class FolderTreeModel;

// Moves the photo at source into the folder of node (nullptr: dropped
// beside the nodes, nothing happens). Refuses archive members, folders
// inside archives, the photo's own folder and a folder holding a file of
// that name (whatever its case). displayed: the source is the photo on view.
bool MoveToTreeNode(ViewerState& state, FileOpsView& view, const FolderTreeModel& model,
                    const FolderNode* node, const QString& source, bool displayed);

// Moves the photo and every Kvo file of it to destination (a photo path);
// the display and the list follow.
void MovePhotoWithKvo(ViewerState& state, FileOpsView& view, const QString& source,
                      const QString& destination, bool displayed);

// The view image dropped on node.
void DropViewImage(ViewerState& state, FileOpsView& view, const FolderTreeModel& model,
                   const FolderNode* node);
// The strip cell showing list entry `entry` dropped on node.
void DropStripEntry(ViewerState& state, FileOpsView& view, const FolderTreeModel& model,
                    const FolderNode* node, int entry);

// The question before a Kvo file's base photo moves with all its Kvo files;
// onView: the Kvo file is the one on display (else the one being dragged).
QStringList MoveKvoQuestionLines(const QString& kvoName, bool onView);
