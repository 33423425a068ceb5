#pragma once
// The number list of the Kvo save and renumber dialogs: "(Default)", then a
// row per number (existing, free below the highest, blank filler), and the
// file a row stands for.

#include <QString>
#include <QStringList>

struct KvoNumberList {
    QStringList Rows;      // row index = Kvo number; row 0 is "(Default)"
    int KvoListCount = 0;  // the last numbered row that is not a blank filler
    int StartRow = 0;      // the displayed Kvo file's number, 0 for a photo
};

// Rows of at least 20 numbered entries are listed; fillers are one blank.
inline constexpr int KvoListMinRows = 20;

// The base photo name whose Kvo files a dialog lists and writes: the
// displayed photo itself, or for a displayed Kvo file its base photo with
// the extension in lower case.
QString KvoBasePhotoName(const QString& displayedPhoto);

KvoNumberList BuildKvoNumberList(const QString& folder, const QString& displayedPhoto);

// A blank filler row stands for no file.
bool IsFillerRow(const QString& row);

// The name to write for number (0 = default) of the displayed file.
QString KvoTargetName(const QString& displayedPhoto, int number, bool upperCaseExtension);

// Line 2 of the row's file, for the comment preview; empty when there is none.
QString KvoPreviewComment(const QString& folder, const QString& displayedPhoto, int row);
