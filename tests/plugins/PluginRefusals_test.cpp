// Plug-in files that could not be loaded are not left out silently: the
// plug-in window lists them greyed, each with its reason.
#include "app/PluginServices.h"
#include "display/forms/Susie.h"
#include "fileops/OtherApps.h"
#include "support/Fixtures.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString BuildDir = QStringLiteral(KUVOLIA_BUILD_DIR);

class NoLauncher : public Launcher {
public:
    bool StartDetached(const QString&, const QStringList&) override { return false; }
    bool OpenWithDefault(const QString&) override { return false; }
};

QString Cell(const TSusieForm& form, int row, int column)
{
    const QTableWidgetItem* item = form.PluginGrid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

TEST(PluginRefusals, StartUpKeepsTheRefusedFilesWithTheirReasons)
{
    TempFolder program, extra;
    extra.write("ifwin.spi", QByteArray("MZ\x90\0", 4) + QByteArray(60, '\0'));
    qputenv("KUVOLIA_SPI_PATH", extra.path().toUtf8());
    InstallPluginServices(program.path(), BuildDir);
    qunsetenv("KUVOLIA_SPI_PATH");
    const QList<SpiRefusal> refused = RefusedPlugins();
    const bool pngLoaded = std::any_of(LoadedPlugins().begin(), LoadedPlugins().end(), [](const SpiDescription& d) {
        return QFileInfo(d.Path).fileName() == "kvpng.spi";
    });
    RemovePluginServices();
    EXPECT_TRUE(pngLoaded);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].Path, extra.file("ifwin.spi"));
    EXPECT_EQ(refused[0].Reason.toStdString(), "Windows用のプラグインです（このシステムでは使用できません）");
}

TEST(PluginRefusals, TheWindowListsThemGreyedBelowTheLoadedOnes)
{
    TempFolder program;
    NoLauncher launcher;
    const QList<SpiDescription> loaded{{"/p/kvpng.spi", "PNG", {"*.png"}, {"PNG"}}};
    const QList<SpiRefusal> refused{{"/p/ifwin.spi", "Windows用のプラグインです（このシステムでは使用できません）"},
                                    {"/p/hangs.spi", "応答がないため、読み込みを中止しました"}};
    TSusieForm form(loaded, program.path(), launcher);
    form.ListRefused(refused);
    EXPECT_EQ(Cell(form, 0, 0), "kvpng.spi");
    EXPECT_EQ(Cell(form, 1, 0), "ifwin.spi");
    EXPECT_EQ(Cell(form, 1, 1), "（読み込めません）Windows用のプラグインです（このシステムでは使用できません）");
    EXPECT_EQ(Cell(form, 2, 0), "hangs.spi");
    EXPECT_EQ(Cell(form, 2, 1), "（読み込めません）応答がないため、読み込みを中止しました");
    EXPECT_EQ(Cell(form, 3, 0), "");
    EXPECT_EQ(form.PluginGrid->rowCount(), 14);  // as many rows as without them
    const QColor loadedInk = form.PluginGrid->item(0, 0)->foreground().color();
    const QColor refusedInk = form.PluginGrid->item(1, 0)->foreground().color();
    EXPECT_GT(refusedInk.lightness(), loadedInk.lightness() + 60);
    EXPECT_EQ(form.PluginGrid->item(1, 0)->toolTip(), "/p/ifwin.spi");
    EXPECT_EQ(form.PluginGrid->columnSpan(1, 1), 3);  // the reason has the room of three columns
    EXPECT_EQ(form.PluginGrid->columnSpan(0, 1), 1);

    // Many refusals still leave empty rows below.
    QList<SpiRefusal> many;
    for (int i = 0; i < 20; ++i) many.append({QStringLiteral("/p/%1.spi").arg(i), "プラグインのファイルではありません"});
    TSusieForm crowded({}, program.path(), launcher);
    crowded.ListRefused(many);
    EXPECT_EQ(crowded.PluginGrid->rowCount(), 22);
    EXPECT_EQ(Cell(crowded, 19, 0), "19.spi");
}
