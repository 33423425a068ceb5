// The Kvo save and renumber dialogs as drawn: their explanations and
// buttons were laid out for narrower glyphs than the CJK font has.
#include "app/ViewerState.h"
#include "kvo/forms/KvoRename.h"
#include "kvo/forms/KvoSave.h"
#include "support/CaptionProbe.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(KvoDialogCaptions, EveryCaptionIsSeenWhole)
{
    TempFolder photos;
    ViewerState state;
    state.DisplayedFolder = photos.path();
    state.DisplayedPhoto = QStringLiteral("IMG_0001.JPG");
    TKvoSaveForm save(state, {});
    TKvoRenameForm rename(state, {});
    for (QDialog* dialog : {static_cast<QDialog*>(&save), static_cast<QDialog*>(&rename)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        QApplication::processEvents();
        for (const std::string& cut : CaptionProbe::CutCaptions(dialog)) ADD_FAILURE() << cut;
        dialog->hide();
    }
}
