/*
 * Keeps the photo extensions twice: as an ordered list for 1-based access and as a set for
 * lookups. Reset reloads the seven built-ins, and AddPluginPatterns appends plug-in extensions
 * after them. Lookups lower-case a file's extension the same way PhotoExtension does.
 */
#include "folders/ExtensionList.h"

namespace {

const char* const builtInExtensions[ExtensionList::BuiltInCount] = {
    ".kvo", ".jpg", ".jpe", ".jpeg", ".bmp", ".tif", ".tiff"};

}  // namespace

void ExtensionList::Reset()
{
    entries_.clear();
    lookup_.clear();
    for (const char* ext : builtInExtensions) append(QString::fromLatin1(ext));
}

void ExtensionList::append(const QString& ext)
{
    entries_.append(ext);
    lookup_.insert(ext);
}

PluginFormats ExtensionList::AddPluginPatterns(const QString& fileTypes)
{
    PluginFormats formats;
    for (const QString& pattern : fileTypes.split(u';')) {
        // The count is checked before each pattern, so the list never grows past MaxCount and the
        // remaining patterns are dropped.
        if (ExtensionCount() >= MaxCount) break;
        // "*.pic" -> ".pic". An empty pattern would make every file without
        // an extension a photo, so it adds nothing.
        const QString ext = pattern.mid(1).toLower().left(MaxLength);
        if (ext.isEmpty()) continue;
        // A duplicate such as a plug-in's ".jpg" is appended to entries_ again, while the set
        // keeps only one copy.
        append(ext);
        if (ext == u".jpg") formats.PluginJpeg = true;
        if (ext == u".bmp") formats.PluginBmp = true;
        if (ext == u".tif") formats.PluginTiff = true;
    }
    return formats;
}

QString ExtensionList::PhotoExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return {};
    return fileName.mid(dot).toLower().left(MaxLength);
}

bool ExtensionList::ContainsExtensionOf(QStringView fileName) const
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return false;
    const QStringView ext = fileName.mid(dot).left(MaxLength);
    char16_t lower[MaxLength];
    for (qsizetype i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i].unicode();
        // A non-ASCII character falls back to PhotoExtension's full lower-casing, which allocates.
        if (c >= 0x80) return Contains(PhotoExtension(fileName.toString()));  // rare: full case mapping
        // ASCII lower-casing adds 32 to A to Z, so ".JPG" becomes ".jpg" in the stack buffer.
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    // fromRawData wraps the stack buffer without copying it, so the string must not outlive this
    // lookup.
    return Contains(QString::fromRawData(reinterpret_cast<const QChar*>(lower), ext.size()));
}

ExtensionList& PhotoExtensions()
{
    // A function-local static is built on the first call and holds the built-in entries from then
    // on.
    static ExtensionList list;
    return list;
}
