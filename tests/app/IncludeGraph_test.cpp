// The layering of the sources: logic files (outside any forms/ folder) never
// include a form, and no chain of includes among logic files leads back to
// where it started (a header and its .cpp count as one unit).
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString SourceRoot = QStringLiteral(KUVOLIA_SOURCE_DIR "/src/");

bool IsForm(const QString& path) { return path.contains(QLatin1String("forms/")); }

// "display/Zoom.cpp" and "display/Zoom.h" are the unit "display/Zoom".
QString UnitOf(const QString& path) { return path.left(path.lastIndexOf(u'.')); }

struct LogicGraph {
    QHash<QString, QSet<QString>> edges;  // unit -> units it includes
    QStringList formIncludes;             // "file -> form header"
};

LogicGraph ReadLogicGraph()
{
    static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    LogicGraph graph;
    QDirIterator it(SourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(SourceRoot.size());
        // Program entries and forms may include anything.
        if (IsForm(path) || path.endsWith(QLatin1String("main.cpp"))) continue;
        QFile file(SourceRoot + path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        graph.edges[UnitOf(path)];
        for (const QRegularExpressionMatch& m : include.globalMatch(text)) {
            const QString target = m.captured(1);
            if (!QFile::exists(SourceRoot + target)) continue;  // a test or system header
            if (IsForm(target)) graph.formIncludes << path + QStringLiteral(" -> ") + target;
            else if (UnitOf(target) != UnitOf(path)) graph.edges[UnitOf(path)].insert(UnitOf(target));
        }
    }
    return graph;
}

// The first cycle found by a depth-first walk, as "a -> b -> a"; empty when there is none.
QString FindCycle(const QHash<QString, QSet<QString>>& edges)
{
    QHash<QString, int> state;  // 1 on the walk's path, 2 done
    QStringList path;
    std::function<QString(const QString&)> visit = [&](const QString& unit) -> QString {
        state[unit] = 1;
        path << unit;
        for (const QString& next : edges.value(unit)) {
            if (state.value(next) == 1) return (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
            if (state.value(next) == 0) {
                if (QString cycle = visit(next); !cycle.isEmpty()) return cycle;
            }
        }
        path.removeLast();
        state[unit] = 2;
        return QString();
    };
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        if (state.value(it.key()) != 0) continue;
        if (QString cycle = visit(it.key()); !cycle.isEmpty()) return cycle;
    }
    return QString();
}

TEST(IncludeGraph, LogicNeverIncludesForms)
{
    const LogicGraph graph = ReadLogicGraph();
    ASSERT_GT(graph.edges.size(), 100) << "the sources were not found under " << qPrintable(SourceRoot);
    EXPECT_TRUE(graph.formIncludes.isEmpty()) << qPrintable(graph.formIncludes.join(u'\n'));
}

TEST(IncludeGraph, LogicUnitsIncludeNoCircle)
{
    const QString cycle = FindCycle(ReadLogicGraph().edges);
    EXPECT_TRUE(cycle.isEmpty()) << qPrintable(cycle);
}

TEST(IncludeGraph, CycleFinderSeesACircle)
{
    const QHash<QString, QSet<QString>> circle{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    const QString cycle = FindCycle(circle);
    EXPECT_TRUE(cycle.startsWith(u'a') || cycle.startsWith(u'b') || cycle.startsWith(u'c')) << qPrintable(cycle);
    EXPECT_EQ(cycle.count(QStringLiteral(" -> ")), 3) << qPrintable(cycle);
    EXPECT_TRUE(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"d", {"a", "c"}}}).isEmpty());
}

}  // namespace
