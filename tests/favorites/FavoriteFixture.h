#pragma once
// A temporary program folder holding favourites files, written and read
// back as the bytes on disk.

#include "favorites/FavoriteFiles.h"
#include "favorites/FavoriteStore.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <QFileInfo>

struct FavoriteFixture {
    TempFolder program;
    ScriptedDialogs dialogs;

    // Writes the file as the program does (CP932, CR LF).
    void write(const QString& name, const QStringList& lines) const { program.write(name, TextFile::LinesBytes(lines)); }
    QStringList lines(const QString& name) const { return TextFile::ReadLines(program.file(name)); }
    QByteArray bytes(const QString& name) const { return ReadAll(program.file(name)); }

    void files(const QStringList& folders, const QStringList& keys, const QStringList& paths) const
    {
        write(FavoriteFiles::FolderFile, folders);
        write(FavoriteFiles::KeyFile, keys);
        write(FavoriteFiles::PathFile, paths);
    }
    FavoriteStore loaded() const
    {
        FavoriteStore store(program.path());
        store.Load();
        return store;
    }
};
