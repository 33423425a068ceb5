#pragma once
// The file extensions that count as photos: the built-in formats first, then
// whatever the Susie plug-in host adds when the main window is first shown.

#include <QSet>
#include <QString>
#include <QStringList>

// Which built-in formats a plug-in also claims; the decoder then prefers it.
struct PluginFormats {
    bool PluginJpeg = false;
    bool PluginBmp = false;
    bool PluginTiff = false;
};

class ExtensionList {
public:
    static constexpr int MaxCount = 1000;
    static constexpr int MaxLength = 5;  // dot included
    static constexpr int BuiltInCount = 7;

    ExtensionList() { Reset(); }

    // Back to the built-in entries only.
    void Reset();

    // Appends the extensions of one plug-in's file-type list, such as
    // "*.pic;*.mag". Plug-ins are added in load order; the list stops growing
    // at MaxCount. Returns the built-in formats the patterns name.
    PluginFormats AddPluginPatterns(const QString& fileTypes);

    int ExtensionCount() const { return int(entries_.size()); }
    // 1-based, like every list of the program.
    const QString& at(int n) const { return entries_.at(n - 1); }
    // ext as PhotoExtension gives it.
    bool Contains(const QString& ext) const { return lookup_.contains(ext); }
    // Whether a file name's extension is in the list; the list builder calls
    // it for every file of a folder, so it avoids allocating.
    bool ContainsExtensionOf(QStringView fileName) const;

    // The extension of a file name as the list compares it: from the last
    // dot, lower case, cut to MaxLength characters; empty when there is none.
    static QString PhotoExtension(const QString& fileName);

private:
    void append(const QString& ext);

    QStringList entries_;
    QSet<QString> lookup_;
};

// The program's one list, read by the photo list builder.
ExtensionList& PhotoExtensions();
