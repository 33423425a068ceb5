#pragma once
// A photo folder on disk with its thumbnail cache and a private trash, the
// shared state pointing at it, and a view that records what the commands
// asked of the window.

#include "TrashFixture.h"
#include "app/ViewerState.h"
#include "fileops/FileCommands.h"
#include "folders/PhotoList.h"
#include "support/Fixtures.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDir>
#include <QDirIterator>
#include <memory>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "[" << list.join(", ").toStdString() << "]";
}

class RecordingView : public FileOpsView {
public:
    explicit RecordingView(ViewerState& state) : s_(state) {}
    void BlankView() override { calls << "blank"; }
    void DrawStrip(int, bool) override { calls << "strip"; }
    void OpenPhoto(int index) override { calls << "open " + s_.PhotoList[size_t(index)].Name; }
    void ShowFileNameLabels(const QString& name) override { calls << "labels " + name; }
    QString AskNewPhotoName(const QString& name) override
    {
        calls << "rename dialog " + name;
        return typed;
    }
    int AskSaveEditsBeforeMove(int displayedIndex) override
    {
        calls << "ask save";
        return displayedIndex;
    }
    int ShowRenumberDialog() override
    {
        calls << "renumber";
        return renumberResult;
    }

    QString typed;
    int renumberResult = 2;
    QStringList calls;

private:
    ViewerState& s_;
};

class FileOpsFixture : public TrashFixture {
public:
    FileOpsFixture() : state(std::make_unique<ViewerState>()), view(*state)
    {
        QDir().mkpath(file("photos"));
        state->ThumbnailFolder = file("program/Thumbnail");
        state->PhotoFolderPath[1] = state->FolderLastPath[1] = file("photos");
        state->PhotoFolderNo = 1;
        state->CurrentFolder = file("photos");
    }

    // A photo (any bytes) and optionally its cache picture and rotation file.
    QString photo(const QString& relative, bool cached = true)
    {
        const QString path = write("photos/" + relative, "bytes of " + relative.toUtf8());
        if (cached) {
            const QFileInfo info(path);
            const QString picture = ThumbCachePath(*state, 1, info.path(), info.fileName());
            write(QDir(this->path()).relativeFilePath(picture), "thumb");
            write(QDir(this->path()).relativeFilePath(ThumbRotationPath(picture)), "1");
        }
        return path;
    }

    // Lists the folder and shows the named entry as the displayed photo.
    void display(const QString& name)
    {
        BuildPhotoList(*state);
        for (int p = 1; p <= state->PhotoCount; ++p) {
            if (state->PhotoList[size_t(p)].Name != name) continue;
            state->CurrentPhoto = state->DisplayedIndex = p;
        }
        state->DisplayedPhoto = name;
        state->DisplayedFolder = state->CurrentFolder;
        state->DisplayedFolderNo = state->PhotoFolderNo;
    }

    // Every file below the photo folder, the cache and the trash, relative
    // to the temporary folder, sorted.
    QStringList tree() const
    {
        QStringList files;
        for (const char* top : {"photos", "program", "data/Trash/files"}) {
            QDirIterator it(file(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) files << QDir(path()).relativeFilePath(it.next());
        }
        files.sort();
        return files;
    }

    QStringList listed() const
    {
        QStringList names;
        for (int p = 1; p <= state->PhotoCount; ++p) names << state->PhotoList[size_t(p)].Name;
        return names;
    }

    std::unique_ptr<ViewerState> state;
    RecordingView view;
    ScriptedDialogs dialogs;
};
