#pragma once
// What a key says when it needs a photo and none is displayed: the key map
// answers with it, and the zoom and rotation commands explain themselves
// with the same words.

#include <QStringList>

// A key's explanation when no photo is displayed; empty for keys that
// need none.
QStringList NoPhotoKeyLines(int key);
