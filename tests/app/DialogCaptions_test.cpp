// Every dialog's captions as drawn: each label and button caption is seen
// whole in the CJK font, which is wider than the one the dialogs were laid
// out for.
#include "app/ViewerState.h"
#include "app/forms/Kakunin.h"
#include "app/forms/Print.h"
#include "app/forms/Select.h"
#include "display/forms/Bairitsu.h"
#include "display/forms/Sharp.h"
#include "fileops/forms/AppSet.h"
#include "fileops/forms/Folder.h"
#include "fileops/forms/Rename.h"
#include "kvo/forms/PhotoSave.h"
#include "layout/forms/SizeInput.h"
#include "slideshow/forms/Slide.h"
#include "support/CaptionProbe.h"
#include "transfer/forms/Tensou.h"
#include "transfer/forms/TensouSet.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

// Shows each dialog in turn and fails once for every caption the probe reports as cut.
TEST(DialogCaptions, EveryDialogShowsItsCaptionsWhole)
{
    // Passed to the forms that are built from the viewer's settings.
    ViewerState state;
    // One caption line shared by the three message dialogs.
    const QStringList lines{QStringLiteral("写真名を変更後、再度「決定」なさってください。")};
    // Each dialog is made only when its turn comes, so one dialog at a time exists, is shown,
    // probed and destroyed.
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [&] { return std::make_unique<TPrintForm>(lines); },
        [&] { return std::make_unique<TKakuninForm>(lines); },
        [&] {
            // The transfer's overwrite question, the one use of the choice dialog.
            return std::make_unique<TSelectForm>(lines, QStringList{QStringLiteral("いいえ"), QStringLiteral("上書き"),
                                                                     QStringLiteral("全ていいえ"),
                                                                     QStringLiteral("全て上書き")});
        },
        [&] { return std::make_unique<TSharpForm>(8); },
        [&] { return std::make_unique<TBairitsuForm>(5000, 4000, 27); },
        [&] { return std::make_unique<TSizeInputForm>(state); },
        [&] { return std::make_unique<TSlideForm>(state, nullptr); },
        [&] { return std::make_unique<TPhotoSaveForm>(ExportChoices{}, false); },
        [&] { return std::make_unique<TRenameForm>(QStringLiteral("IMG_0001.JPG")); },
        [&] { return std::make_unique<TAppSetForm>(std::array<QString, 4>{}, FolderPlaces{}); },
        [&] { return std::make_unique<TTensouForm>(TTensouForm::Options{}, false); },
        [&] {
            // Two empty four-entry arrays and an empty string are enough to build the form with
            // its captions.
            return std::make_unique<TTensouSetForm>(std::array<QString, 4>{}, std::array<QString, 4>{}, QString());
        },
        [&] { return std::make_unique<TMakeFolderForm>(); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<QDialog> dialog = make();
        // The title identifies which dialog a cut caption belongs to.
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        // Lets the shown dialog lay itself out before its captions are measured.
        QApplication::processEvents();
        // Each cut caption is reported as a separate failure, so the loop goes on to the remaining
        // dialogs.
        for (const std::string& cut : CaptionProbe::CutCaptions(dialog.get())) ADD_FAILURE() << cut;
        dialog->hide();
    }
}
