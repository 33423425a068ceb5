#include "platform/forms/Fonts.h"

namespace {

QFont MakeFont(const char* family, QFont::StyleHint hint, int pixelSize, bool bold)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(hint);
    return font;
}

}  // namespace

QFont UiFont(int pixelSize, bool bold)
{
    return MakeFont("Noto Sans CJK JP", QFont::SansSerif, pixelSize, bold);
}

QFont UiMonoFont(int pixelSize, bool bold)
{
    return MakeFont("Noto Sans Mono CJK JP", QFont::Monospace, pixelSize, bold);
}
