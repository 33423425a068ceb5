/*
 * Turns the quality, effect and sharpness mode numbers into label texts. ModeLabelsFor gathers
 * them into one ModeLabelTexts, with the quality mode also choosing the one-letter mark, its left
 * position and whether the other labels are drawn grey.
 */
#include "app/ModeLabels.h"

QString EffectLabelText(int effect)
{
    // Any value outside 1..3, including 0, shows the normal text.
    switch (effect) {
    case 1: return QStringLiteral("クローム");
    case 2: return QStringLiteral("セピア");
    case 3: return QStringLiteral(" 白黒");
    default: return QStringLiteral("ノーマル");
    }
}

QString SharpnessLabelText(int sharpness)
{
    // Cases match the Sharpness radio values in MenuChoices; 0 and any unlisted value show the
    // none text.
    switch (sharpness) {
    case 4: return QStringLiteral("かなり強");
    case 6: return QStringLiteral("だいぶ強");
    case 8: return QStringLiteral(" 強め");
    case 10: return QStringLiteral("やや強め");
    case 12: return QStringLiteral(" 普通");
    case 16: return QStringLiteral(" 弱め");
    default: return QStringLiteral(" なし");
    }
}

ModeLabelTexts ModeLabelsFor(int qualityMode, int globalEffect, int globalSharpness, bool compact)
{
    // Only mode 1 counts as fast; any other value reads as high quality.
    const bool fast = qualityMode == 1;
    ModeLabelTexts t;
    t.compact = compact;
    t.qualityLetter = fast ? QStringLiteral("S") : QStringLiteral("Q");
    t.qualityLetterLeft = fast ? 130 : 129;
    t.quality = fast ? QStringLiteral("【高速】") : QStringLiteral("【高画質】");
    t.dimmed = fast;
    t.effect = EffectLabelText(globalEffect);
    t.sharpness = SharpnessLabelText(globalSharpness);
    return t;
}
