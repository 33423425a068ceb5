#pragma once
// A program folder with a thumbnail cache and photo folder 1 ("Pics") for
// the thumbnail tests, and helpers that write real photo files into it.

#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

class ThumbFixture : public TempFolder {
public:
    ThumbFixture()
    {
        state.ThumbnailFolder = file("Thumbnail");
        state.PhotoFolderPath[1] = file("photos/Pics");
        state.PhotoFolderNo = 1;
        state.CurrentFolder = state.PhotoFolderPath[1];
        QDir().mkpath(state.PhotoFolderPath[1]);
        for (const char* n : {"01", "02", "03"}) QDir().mkpath(state.ThumbnailFolder + "/" + n);
    }

    // A JPEG of the synthetic photo below the program folder.
    QString jpeg(const QString& relative, int width, int height, int quality = 90) const
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).path());
        JpegCodec::EncodeToFile(path, SyntheticPhoto(width, height), quality);
        return path;
    }
    QString bmp(const QString& relative, const Dib& picture) const
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).path());
        picture.SaveBmp(path);
        return path;
    }

    // Puts names into the photo list as entries 1..n.
    void list(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i) state.PhotoList[i + 1].Name = names[i];
        state.PhotoCount = int(names.size());
    }

    ViewerState state;
};

// Uniform colour picture.
inline Dib Solid(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    Dib dib(width, height);
    dib.Fill(red, green, blue);
    return dib;
}

// Colour of a pixel as 0xRRGGBB.
inline uint32_t Rgb(const Dib& dib, int x, int y)
{
    const uint8_t* p = dib.Row(y) + x * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline bool ColumnIsBlack(const Dib& dib, int x)
{
    for (int y = 0; y < dib.Height(); ++y)
        if (Rgb(dib, x, y) != 0) return false;
    return true;
}
