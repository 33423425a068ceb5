#pragma once
// The texts of the quality, effect and sharpness labels for the current modes.

#include <QString>

struct ModeLabelTexts {
    bool compact;             // the 640 layout shows only a one-letter mark
    QString qualityLetter;    // GashitsuModeSLbl: "S" fast, "Q" high quality
    int qualityLetterLeft;    // 130 in fast mode, 129 otherwise
    QString quality;          // GashitsuModeLbl
    bool dimmed;              // SharpLbl and KoukaLbl drawn grey in fast mode
    QString effect;           // KoukaLbl
    QString sharpness;        // SharpLbl
};

ModeLabelTexts ModeLabelsFor(int qualityMode, int globalEffect, int globalSharpness, bool compact);
QString EffectLabelText(int effect);
QString SharpnessLabelText(int sharpness);
