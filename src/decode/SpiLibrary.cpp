#include "decode/SpiLibrary.h"

#include "platform/TextFile.h"
#include "plugins/SusiePlugin.h"

#include <QFile>

#include <cstdio>
#include <dlfcn.h>

struct SpiLibrary::Entries {
    SpiGetPluginInfoFn getPluginInfo = nullptr;
    SpiIsSupportedFn isSupported = nullptr;
    SpiGetPictureInfoFn getPictureInfo = nullptr;
    SpiGetPictureFn getPicture = nullptr;
};

namespace {

// Plug-in texts are CP932 by tradition; UTF-8 ones are taken as they are.
QString PluginInfo(SpiGetPluginInfoFn get, int infono)
{
    char buffer[1024] = {};
    const int32_t n = get(infono, buffer, int32_t(sizeof buffer));
    buffer[sizeof buffer - 1] = '\0';  // the count returned is not trusted
    if (n <= 0) return {};
    return TextFile::Decode(QByteArray(buffer, qsizetype(qstrnlen(buffer, sizeof buffer))));
}

int32_t NeverStop(int32_t, int32_t, intptr_t) { return 0; }

// Why the file cannot be a library of this system, judged by its first
// bytes; empty when it may be one.
QString NotALibrary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("ファイルを読めません");
    const QByteArray head = file.read(4);
    if (head.startsWith("MZ")) return QStringLiteral("Windows用のプラグインです（このシステムでは使用できません）");
    if (head != QByteArrayLiteral("\x7f" "ELF")) return QStringLiteral("プラグインのファイルではありません");
    return {};
}

template <typename Fn>
Fn Symbol(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

bool Refuse(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

}  // namespace

SpiLibrary::SpiLibrary(void* handle, std::unique_ptr<Entries> entries)
    : handle_(handle), entries_(std::move(entries))
{
}

SpiLibrary::~SpiLibrary()
{
    if (handle_) dlclose(handle_);
}

std::unique_ptr<SpiLibrary> SpiLibrary::Load(const QString& path, QString* error)
{
    // Most "*.spi" files met in the wild are Windows libraries: say so
    // rather than pass on the loader's words about a bad ELF header.
    if (const QString kind = NotALibrary(path); !kind.isEmpty()) {
        Refuse(error, kind);
        return nullptr;
    }
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Refuse(error, QStringLiteral("読み込めません（%1）").arg(QString::fromLocal8Bit(dlerror())));
        return nullptr;
    }
    auto entries = std::make_unique<Entries>();
    entries->getPluginInfo = Symbol<SpiGetPluginInfoFn>(handle, "GetPluginInfo");
    entries->isSupported = Symbol<SpiIsSupportedFn>(handle, "IsSupported");
    entries->getPictureInfo = Symbol<SpiGetPictureInfoFn>(handle, "GetPictureInfo");
    entries->getPicture = Symbol<SpiGetPictureFn>(handle, "GetPicture");
    std::unique_ptr<SpiLibrary> library(new SpiLibrary(handle, std::move(entries)));
    const Entries& e = *library->entries_;
    if (!e.getPluginInfo || !e.isSupported || !e.getPictureInfo || !e.getPicture) {
        Refuse(error, QStringLiteral("Susieプラグインの関数がありません"));
        return nullptr;
    }
    const QString version = PluginInfo(e.getPluginInfo, 0);
    if (version.size() == 4 && version[2] == u'A') {
        Refuse(error, QStringLiteral("書庫用のプラグインです（画像用のみ使用します）"));
        return nullptr;
    }
    if (version.size() != 4 || version[2] != u'I') {
        Refuse(error, QStringLiteral("画像用のプラグインではありません（バージョン「%1」）").arg(version));
        return nullptr;
    }
    SpiDescription& d = library->description_;
    d.Path = path;
    d.Description = PluginInfo(e.getPluginInfo, 1);
    // Entries come in pairs until the first empty pattern list; a plug-in
    // that never stops is cut off.
    for (int n = 0; n < 64; ++n) {
        const QString patterns = PluginInfo(e.getPluginInfo, 2 * n + 2);
        if (patterns.isEmpty()) break;
        d.Patterns << patterns;
        d.FormatNames << PluginInfo(e.getPluginInfo, 2 * n + 3);
    }
    return library;
}

bool SpiLibrary::Supports(const QByteArray& nativePath, const QByteArray& head) const
{
    if (head.size() < SPI_HEAD_SIZE) return false;
    return entries_->isSupported(nativePath.constData(), head.constData()) != 0;
}

bool SpiLibrary::Decode(const QByteArray& nativePath, const Taker& take, QString* error, bool wholeSensor) const
{
    SpiHandle info = nullptr, bits = nullptr;
    const uint32_t flag = SPI_INPUT_FILE | (wholeSensor ? SPI_WHOLE_SENSOR : 0u);
    const int32_t result = entries_->getPicture(nativePath.constData(), 0, flag, &info,
                                                &bits, NeverStop, 0);
    if (result != SPI_SUCCESS) {
        // What a failing plug-in left in the handles is not known to be
        // memory of its own: it is left alone.
        return Refuse(error, QStringLiteral("Plug-in error %1").arg(result));
    }
    SpiBitmap::Reader reader;
    const bool ok = reader.Open(static_cast<const uint8_t*>(SpiLock(info)), SpiSize(info),
                                static_cast<const uint8_t*>(SpiLock(bits)), SpiSize(bits), error) &&
                    take(reader);
    SpiFree(info);
    if (bits != info) SpiFree(bits);
    return ok;
}

QByteArray ReadSpiHead(const QByteArray& nativePath)
{
    std::FILE* file = std::fopen(nativePath.constData(), "rb");
    if (!file) return {};
    QByteArray head(SPI_HEAD_SIZE, '\0');
    std::fread(head.data(), 1, size_t(head.size()), file);
    std::fclose(file);
    return head;
}
