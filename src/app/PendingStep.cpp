/*
 * Counts the pending photo as the one on view for the step alone, then restores the displayed
 * name.
 */
#include "app/PendingStep.h"

#include "app/ViewerState.h"

Strip::Step PhotoStepPast(ViewerState& s, const QString& pending, bool next, bool shift)
{
    const QString shown = s.DisplayedPhoto;
    if (!pending.isEmpty()) s.DisplayedPhoto = pending;
    const Strip::Step step = next ? Strip::NextPhotoStep(s, shift) : Strip::PreviousPhotoStep(s, shift);
    s.DisplayedPhoto = shown;
    return step;
}
