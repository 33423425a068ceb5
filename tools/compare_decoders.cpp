// Compares what the viewer decodes with a reference decoder, file by file,
// over a folder of photos (its sub-folders included), and prints one line
// per format: files tried, files the viewer shows, files the reference
// reads, and files where both read and the pixels agree.
//
//   compare_decoders FOLDER [--list]
//
// The viewer's side is its own decoding with the plug-ins beside this
// program, turned upright as the view shows it, colours as decoded (colour
// management off, since the reference does none). The reference is
// ImageMagick (`convert FILE[0] -auto-orient`, laid on white, 8 bits), and
// djxl for JPEG XL (package libjxl-tools).
// Agreeing means the same size, a mean difference of at most 1.5 levels
// and 99 % of the samples within 8 levels. --list adds a line for every
// file that is not shown or does not agree.
#include "app/PluginServices.h"
#include "decode/ColourManagement.h"
#include "decode/Decoders.h"
#include "display/CameraOrientation.h"
#include "folders/ExtensionList.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

struct Tally {
    int Tried = 0, Shown = 0, ReferenceRead = 0, BothRead = 0, Agree = 0;
    double WorstMean = 0;
};

struct Difference {
    bool SameSize = false;
    double Mean = 0, WithinEight = 0;
    bool Agrees() const { return SameSize && Mean <= 1.5 && WithinEight >= 0.99; }
};

// A binary PPM (P6, 8 bits) as a B,G,R Dib; empty when it is none.
Dib ReadPpm(const QByteArray& bytes)
{
    QList<QByteArray> fields;  // P6, width, height, maxval
    qsizetype at = 0;
    while (fields.size() < 4 && at < bytes.size()) {
        while (at < bytes.size() && std::isspace(uchar(bytes[at]))) ++at;
        if (at < bytes.size() && bytes[at] == '#') {  // a comment (a GIF's, say) runs to the line's end
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < bytes.size() && !std::isspace(uchar(bytes[at]))) ++at;
        fields.append(bytes.mid(start, at - start));
    }
    ++at;  // the one white-space byte before the rows
    if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "255") return {};
    const int width = fields[1].toInt(), height = fields[2].toInt();
    if (width <= 0 || height <= 0 || bytes.size() - at < qint64(width) * height * 3) return {};
    Dib dib(width, height);
    const auto* rgb = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.Row(y);
        for (int x = 0; x < width; ++x, rgb += 3) row[x * 3] = rgb[2], row[x * 3 + 1] = rgb[1], row[x * 3 + 2] = rgb[0];
    }
    return dib;
}

// The picture the reference reads: ImageMagick, or libjxl's own djxl for
// JPEG XL, which ImageMagick 6 does not read. Empty when it reads none.
Dib ReferenceDecode(const QString& path, const QString& scratch)
{
    QFile::remove(scratch);
    QProcess reference;
    if (QFileInfo(path).suffix().compare(QStringLiteral("jxl"), Qt::CaseInsensitive) == 0)
        reference.start(QStringLiteral("djxl"), {path, scratch});
    else
        reference.start(QStringLiteral("convert"),
                        {QStringLiteral("-quiet"), path + QStringLiteral("[0]"), QStringLiteral("-auto-orient"),
                         QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-alpha"),
                         QStringLiteral("remove"), QStringLiteral("-alpha"), QStringLiteral("off"),
                         QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:") + scratch});
    if (!reference.waitForFinished(60000) || reference.exitCode() != 0) {
        reference.kill();
        return {};
    }
    QFile out(scratch);
    return out.open(QIODevice::ReadOnly) ? ReadPpm(out.readAll()) : Dib();
}

// A turn of the rotation codes: 1 right 90, 2 180, 255 left 90.
Dib Turned(const Dib& in, uint8_t rotation)
{
    if (rotation == 0) return in;
    const bool quarter = rotation != 2;
    Dib out(quarter ? in.Height() : in.Width(), quarter ? in.Width() : in.Height());
    for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x) {
            int tx = x, ty = y;
            if (rotation == 1) tx = in.Height() - 1 - y, ty = x;
            if (rotation == 2) tx = in.Width() - 1 - x, ty = in.Height() - 1 - y;
            if (rotation == 255) tx = y, ty = in.Width() - 1 - x;
            std::copy_n(in.Row(y) + x * 3, 3, out.Row(ty) + tx * 3);
        }
    return out;
}

// What the view shows of the photo (before any user edit), or nothing.
Dib ViewerDecode(const QString& path)
{
    Dib dib;
    if (!DecodePhoto(path, ExtensionList::PhotoExtension(QFileInfo(path).fileName()), dib, InstalledPluginRouting()))
        return {};
    const CameraOrientation::Transform turn = CameraOrientation::TransformOf(CameraOrientation::OfPhotoFile(path));
    if (turn.Mirror) CameraOrientation::MirrorHorizontally(dib);
    return Turned(dib, turn.Rotation);
}

Difference Compare(const Dib& a, const Dib& b)
{
    Difference d;
    d.SameSize = a.Width() == b.Width() && a.Height() == b.Height();
    if (!d.SameSize) return d;
    qint64 sum = 0, within = 0;
    const qint64 samples = qint64(a.Width()) * a.Height() * 3;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 3; ++x) {
            const int diff = std::abs(int(a.Row(y)[x]) - int(b.Row(y)[x]));
            sum += diff;
            within += diff <= 8;
        }
    d.Mean = double(sum) / double(samples);
    d.WithinEight = double(within) / double(samples);
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !QFileInfo(args.first()).isDir()) {
        std::fprintf(stderr, "usage: compare_decoders FOLDER [--list]\n");
        return 2;
    }
    const bool list = args.contains(QStringLiteral("--list"));
    InstallPluginServices(app.applicationDirPath(), app.applicationDirPath());
    ColourManagement::SetEnabled(false);
    QTemporaryDir temporary;
    const QString scratch = temporary.filePath(QStringLiteral("reference.ppm"));
    QMap<QString, Tally> formats;
    QDirIterator it(args.first(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString format = QFileInfo(path).suffix().toLower();
        Tally& t = formats[format.isEmpty() ? QStringLiteral("(none)") : format];
        ++t.Tried;
        const Dib ours = ViewerDecode(path), reference = ReferenceDecode(path, scratch);
        t.Shown += !ours.IsEmpty();
        t.ReferenceRead += !reference.IsEmpty();
        QByteArray verdict = ours.IsEmpty() ? "not shown" : QByteArray();
        if (!ours.IsEmpty() && !reference.IsEmpty()) {
            ++t.BothRead;
            const Difference d = Compare(ours, reference);
            t.Agree += d.Agrees();
            if (d.SameSize) t.WorstMean = std::max(t.WorstMean, d.Mean);
            if (!d.Agrees())
                verdict = d.SameSize ? QByteArray::number(d.Mean, 'f', 2) + " mean, " +
                                           QByteArray::number(d.WithinEight * 100, 'f', 1) + " % within 8"
                                     : QByteArray::number(ours.Width()) + "x" + QByteArray::number(ours.Height()) +
                                           " against " + QByteArray::number(reference.Width()) + "x" +
                                           QByteArray::number(reference.Height());
        }
        if (list && !verdict.isEmpty()) std::printf("  %s: %s\n", qPrintable(path), verdict.constData());
    }
    std::printf("%-8s %6s %6s %10s %10s %7s %10s\n", "format", "tried", "shown", "reference", "both read", "agree",
                "worst mean");
    Tally all;
    for (auto f = formats.cbegin(); f != formats.cend(); ++f) {
        const Tally& t = f.value();
        std::printf("%-8s %6d %6d %10d %10d %7d %10.2f\n", qPrintable(f.key()), t.Tried, t.Shown, t.ReferenceRead,
                    t.BothRead, t.Agree, t.WorstMean);
        all.Tried += t.Tried, all.Shown += t.Shown, all.ReferenceRead += t.ReferenceRead;
        all.BothRead += t.BothRead, all.Agree += t.Agree, all.WorstMean = std::max(all.WorstMean, t.WorstMean);
    }
    std::printf("%-8s %6d %6d %10d %10d %7d %10.2f\n", "all", all.Tried, all.Shown, all.ReferenceRead, all.BothRead,
                all.Agree, all.WorstMean);
    RemovePluginServices();
    return 0;
}
