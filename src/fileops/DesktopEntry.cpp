/*
 * Reads the [Desktop Entry] group of a desktop file and turns its Exec line into a program and
 * arguments for opening one file. CommandForFile splits Exec with SplitExecLine, then passes each
 * piece through expandArgument. The fileUsed flag is shared across those calls and decides whether
 * the file must be appended at the end. The file path is always placed as a list element, never
 * parsed again.
 */
#include "fileops/DesktopEntry.h"

#include <QFile>
#include <QLocale>

namespace {

// The escapes of a desktop-entry string value: \s \n \t \r \\ (others stay).
QString unescapeValue(const QString& value)
{
    QString out;
    // Example: "a\sb" becomes "a b", "\q" stays "\q", and a backslash at the very end is kept as
    // is.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: out += c; out += next; break;
        }
    }
    return out;
}

// One argument with its field codes put in; fileUsed tells whether a file code was.
QStringList expandArgument(const QString& argument, const DesktopEntry& entry, const QString& entryPath,
                           const QString& file, bool& fileUsed)
{
    // A field code standing alone may become several arguments or none.
    if (argument == u"%i") return entry.Icon.isEmpty() ? QStringList{} : QStringList{"--icon", entry.Icon};
    // A field code standing alone yields exactly one argument, the file path.
    if (argument == u"%F" || argument == u"%U" || argument == u"%f" || argument == u"%u") {
        fileUsed = true;
        return {file};
    }
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A "%" at the very end of an argument is kept literally.
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            out += argument[i];
            continue;
        }
        // Example: "--open=%f" with file "/p/a.jpg" gives "--open=/p/a.jpg".
        switch (argument[++i].unicode()) {
        case 'f': case 'F': case 'u': case 'U': out += file; fileUsed = true; break;
        case 'c': out += entry.Name; break;
        case 'k': out += entryPath; break;
        case '%': out += u'%'; break;
        default: break;  // %i inside an argument, %d %D %n %N %v %m: dropped
        }
    }
    return {out};
}

}  // namespace

std::optional<DesktopEntry> ReadDesktopEntry(const QString& path)
{
    QFile file(path);
    // An unreadable file yields nothing.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    DesktopEntry entry;
    QString japaneseName;
    bool inGroup = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        // Trimming also drops a carriage return left over from CRLF line endings.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the entry group, so keys under it are ignored.
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inGroup || line.startsWith(u'#') || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        // A key that appears twice keeps its last value.
        if (key == u"Exec") entry.Exec = value;
        else if (key == u"Name") entry.Name = value;
        else if (key == u"Name[ja]") japaneseName = value;
        else if (key == u"Icon") entry.Icon = value;
    }
    // Name[ja] wins over Name whichever line comes first.
    if (!japaneseName.isEmpty()) entry.Name = japaneseName;
    if (entry.Exec.isEmpty()) return std::nullopt;
    return entry;
}

std::optional<QStringList> SplitExecLine(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            // Opening a quote starts an argument, so "" yields an empty argument, and ab"c d"
            // yields "abc d".
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // Example: `a "b c" d` gives a, "b c", d, while `a "b` gives nothing.
    if (quoted) return std::nullopt;
    if (inArgument) arguments << current;
    return arguments;
}

std::optional<LaunchCommand> CommandForFile(const DesktopEntry& entry, const QString& entryPath, const QString& file)
{
    const std::optional<QStringList> split = SplitExecLine(entry.Exec);
    if (!split || split->isEmpty()) return std::nullopt;
    bool fileUsed = false;
    QStringList expanded;
    for (const QString& argument : *split) {
        expanded << expandArgument(argument, entry, entryPath, file, fileUsed);
        // The photo is never the program that runs.
        if (fileUsed && expanded.size() <= 1) return std::nullopt;
    }
    // The program is the first element left after expansion; a leading %i with no icon drops out,
    // and the next argument becomes the program.
    if (expanded.isEmpty() || expanded.first().isEmpty()) return std::nullopt;
    // Example: Exec "viewer --full" gives program viewer with the arguments --full and /p/a.jpg.
    if (!fileUsed) expanded << file;
    return LaunchCommand{expanded.first(), expanded.mid(1)};
}
