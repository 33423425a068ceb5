#include "platform/forms/Fonts.h"

QFont UiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont UiMonoFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::Monospace);
    return font;
}
