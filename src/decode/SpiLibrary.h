#pragma once
// One image plug-in (a "*.spi" shared library) loaded into this process:
// its description and file patterns, and pictures decoded through it. Only
// the plug-in worker process loads plug-ins (see PluginHost.h), so a plug-in
// that crashes or hangs costs that process, never the viewer.

#include "decode/SpiBitmap.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct SpiDescription {
    QString Path;
    QString Description;
    QStringList Patterns;     // one ";"-separated pattern list per entry
    QStringList FormatNames;  // the format name of each entry
};

// A plug-in file that was found but not loaded, and why, in the words the
// plug-in window shows.
struct SpiRefusal {
    QString Path;
    QString Reason;
};

class SpiLibrary {
public:
    ~SpiLibrary();
    SpiLibrary(const SpiLibrary&) = delete;
    SpiLibrary& operator=(const SpiLibrary&) = delete;

    // Loads the library and reads its information. Null, with error set, when
    // it cannot be loaded, lacks an entry point or is not an image plug-in
    // (an archive plug-in, say).
    static std::unique_ptr<SpiLibrary> Load(const QString& path, QString* error);

    const SpiDescription& Description() const { return description_; }

    // Whether the plug-in claims the file, by its name and its first bytes.
    bool Supports(const QByteArray& nativePath, const QByteArray& head) const;
    // Decodes the file and hands the checked picture to take while the
    // plug-in's blocks live; take's result is returned. False, with error
    // set and take not called, on any failure, a returned bitmap that does
    // not hold together included.
    using Taker = std::function<bool(const SpiBitmap::Reader&)>;
    // wholeSensor asks a RAW plug-in for every photosite, not the preview.
    bool Decode(const QByteArray& nativePath, const Taker& take, QString* error, bool wholeSensor = false) const;

private:
    struct Entries;
    SpiLibrary(void* handle, std::unique_ptr<Entries> entries);
    void* handle_ = nullptr;
    std::unique_ptr<Entries> entries_;
    SpiDescription description_;
};

// The first bytes of the file named by its bytes, as IsSupported gets them
// (zero-padded); empty when the file cannot be read.
QByteArray ReadSpiHead(const QByteArray& nativePath);
