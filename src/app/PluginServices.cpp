/*
 * Keeps the program's single plug-in host in a function-local static and wires it in. Install
 * finds the plug-in files, starts the host, turns their patterns into photo extensions and routing
 * flags, and sets the decoders' loader; Remove undoes these steps. LoadedPlugins and
 * RefusedPlugins return static empty lists while no host exists.
 */
#include "app/PluginServices.h"

#include "decode/Decoders.h"
#include "decode/PluginHost.h"
#include "folders/ExtensionList.h"
#include "thumbnails/ThumbnailMaker.h"

#include <memory>

namespace {

std::unique_ptr<PluginHost>& Host()
{
    static std::unique_ptr<PluginHost> host;
    return host;
}

void SetRouting(const PluginRouting& routing)
{
    SetPluginRouting(routing);
    ThumbnailHooks().Routing = routing;
}

}  // namespace

void InstallPluginServices(const QString& programFolder, const QString& executableFolder)
{
    // Install starts by removing, so a second call drops the old host and its extensions before
    // searching again.
    RemovePluginServices();
    const QStringList files =
        FindPluginFiles(PluginFolders(programFolder, executableFolder, qgetenv("KUVOLIA_SPI_PATH")));
    // With no files found, no host is made and routing stays cleared.
    if (files.isEmpty()) return;
    Host() = std::make_unique<PluginHost>(executableFolder + QStringLiteral("/KuvoliaSpiHost"), files);
    for (const SpiRefusal& refused : Host()->Refused())
        qWarning("Plug-in not loaded: %s: %s", qPrintable(refused.Path), qPrintable(refused.Reason));

    // Each plug-in's first pattern list makes photo extensions.
    PluginRouting routing;
    for (const SpiDescription& plugin : Host()->Plugins()) {
        if (plugin.Patterns.isEmpty()) continue;
        // The flags are OR-ed, so one plug-in claiming JPEG is enough to set PluginJpeg.
        const PluginFormats claimed = PhotoExtensions().AddPluginPatterns(plugin.Patterns.first());
        routing.PluginJpeg |= claimed.PluginJpeg;
        routing.PluginBmp |= claimed.PluginBmp;
        routing.PluginTiff |= claimed.PluginTiff;
    }
    SetRouting(routing);
    PluginHost* host = Host().get();
    // The loader holds the raw host pointer; Remove clears the loader before it resets Host().
    SetPluginLoader([host](const QString& path, Dib& out) { return host->Decode(path, out); });
}

void RemovePluginServices()
{
    if (!Host()) return;
    SetPluginLoader({});
    SetRouting({});
    PhotoExtensions().Reset();
    Host().reset();
}

const QList<SpiDescription>& LoadedPlugins()
{
    static const QList<SpiDescription> none;
    return Host() ? Host()->Plugins() : none;
}

const QList<SpiRefusal>& RefusedPlugins()
{
    static const QList<SpiRefusal> none;
    return Host() ? Host()->Refused() : none;
}
