#pragma once
// A next/previous step taken while the photo asked for is still decoding:
// that photo counts as the one on view, so the step goes past it instead
// of asking for it again.

#include "thumbnails/Strip.h"

#include <QString>

struct ViewerState;

// pending: the name of the photo being decoded, empty when none is.
Strip::Step PhotoStepPast(ViewerState& state, const QString& pending, bool next, bool shift);
