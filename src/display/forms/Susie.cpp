/*
 * Shows the loaded Susie plug-ins in a fixed-width, read-only table. ListRefused then adds grey
 * rows for the files that could not be loaded, placed under the loaded ones. Keyboard focus is
 * kept on TojiruBtn by the constructor, mouse presses and entry into the table. The other two
 * buttons open the program folder after a confirmation, or a local data page, through the
 * launcher. RunSusieForm builds the dialog, adds the refused files and runs it modally.
 */
#include "display/forms/Susie.h"

#include "fileops/OtherApps.h"
#include "fileops/forms/DesktopLauncher.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// The same widths set the columns and, added together, the table's width in FillGrid.
constexpr int ColumnWidths[] = {70, 299, 80, 160};
constexpr int RowHeight = 18;

}  // namespace

TSusieForm::TSusieForm(const QList<SpiDescription>& plugins, const QString& programFolder,
                       Launcher& launcher, QWidget* parent)
    : QDialog(parent), programFolder_(programFolder), launcher_(launcher)
{
    using namespace DialogLook;
    Apply(this, QStringLiteral("「Susieプラグイン」の設定"), 660, 512);
    const QString intro[] = {
        QStringLiteral("『Susieプラグイン』（定番ビューワーソフト「Susie」用の拡張ファイルです。他のいろいろなソフトで使用されていま"),
        QStringLiteral("す）を「Kuvolia」フォルダ（「Kuvolia」をインストールしたフォルダ）内にコピーして、「Kuvolia」を再起"),
        QStringLiteral("動してください。様々な拡張子の画像も読み込めるようになります。")};
    const char* introNames[] = {"SetsumeiLbl1", "SetsumeiLbl2", "SetsumeiLbl3"};
    for (int i = 0; i < 3; ++i) Label(this, introNames[i], intro[i], {12, 10 + 18 * i, 640, 18}, 11);
    FolderBtn = Button(this, "FolderBtn", QStringLiteral("「Kuvolia」フォルダを開く"), {12, 70, 250, 28});
    HomePageBtn = Button(this, "HomePageBtn", QStringLiteral("「Susieプラグイン」のダウンロード"), {272, 70, 270, 28});
    Label(this, "MidashiLbl", QStringLiteral("現在読み込まれているプラグイン"), {12, 110, 300, 18});

    PluginGrid = new QTableWidget(this);
    PluginGrid->setObjectName(QStringLiteral("PluginGrid"));
    PluginGrid->setGeometry(12, 130, 636, 290);
    FillGrid(plugins);

    Label(this, "ChuuiLbl1", QStringLiteral("「Kuvolia」は、1000個までプラグインが使用できます。"), {12, 428, 520, 18}, 11);
    Label(this, "ChuuiLbl2", QStringLiteral("※あまり多くのプラグインをお使いになると起動が遅くなることがあります。"),
          {12, 446, 520, 18}, 11);
    TojiruBtn = Button(this, "TojiruBtn", QStringLiteral("閉じる"), {558, 472, 90, 28});
    TojiruBtn->setDefault(true);
    connect(TojiruBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FolderBtn, &QPushButton::clicked, this, &TSusieForm::FolderBtnClick);
    connect(HomePageBtn, &QPushButton::clicked, this, &TSusieForm::HomePageBtnClick);
    TojiruBtn->setFocus();
}

void TSusieForm::FillGrid(const QList<SpiDescription>& plugins)
{
    QTableWidget* g = PluginGrid;
    g->setColumnCount(4);
    g->setHorizontalHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("説明"), QStringLiteral("拡張子"),
                                  QStringLiteral("ファイルタイプ")});
    // The header row counts as one of the rows: at least 12 plug-in rows + 3.
    g->setRowCount(int(std::max<qsizetype>(plugins.size(), 12)) + 3 - 1);
    for (int c = 0; c < 4; ++c) g->setColumnWidth(c, ColumnWidths[c]);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setHighlightSections(false);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(RowHeight);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table never takes focus. Together with the viewport filter, this keeps focus on
    // TojiruBtn.
    g->setFocusPolicy(Qt::NoFocus);
    g->setFont(UiFont(12));
    g->viewport()->installEventFilter(this);
    // Exactly the columns and the scroll bar: no blank column at the right.
    int width = 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
    for (int w : ColumnWidths) width += w;
    g->resize(width, g->height());
    // Marks the first row that ListRefused writes to.
    loadedCount_ = int(plugins.size());
    for (int k = 0; k < plugins.size(); ++k) {
        const SpiDescription& p = plugins[k];
        // Only the first pattern and the first format name are shown. value(0) gives an empty
        // string for an empty list.
        const QString cells[] = {QFileInfo(p.Path).fileName(), p.Description, p.Patterns.value(0),
                                 p.FormatNames.value(0)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            g->setItem(k, c, item);
        }
    }
}

void TSusieForm::ListRefused(const QList<SpiRefusal>& refused)
{
    QTableWidget* g = PluginGrid;
    const int first = loadedCount_;
    // The row count only grows. For example, 5 loaded plug-ins give 14 rows, and 10 refused files
    // then raise it to 5 + 10 + 2 = 17.
    g->setRowCount(std::max(g->rowCount(), first + int(refused.size()) + 2));
    const QColor grey(128, 128, 128);
    for (int k = 0; k < refused.size(); ++k) {
        const QString name = QFileInfo(refused[k].Path).fileName();
        const QString cells[] = {name, QStringLiteral("（読み込めません）") + refused[k].Reason};
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setForeground(grey);
            // The name cell's tooltip shows the full path, while the reason cell's tooltip repeats
            // its text.
            item->setToolTip(c == 0 ? refused[k].Path : cells[c]);
            g->setItem(first + k, c, item);
        }
        g->setSpan(first + k, 1, 1, 3);  // the reason takes the columns a plug-in's data would
    }
}

void TSusieForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}

void TSusieForm::mousePressEvent(QMouseEvent* event)
{
    // A press anywhere on the dialog itself hands focus back to TojiruBtn.
    QDialog::mousePressEvent(event);
    TojiruBtn->setFocus();
}

bool TSusieForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the table's viewport also moves focus to TojiruBtn. The event is still passed on.
    if (watched == PluginGrid->viewport() && event->type() == QEvent::Enter) TojiruBtn->setFocus();
    return QDialog::eventFilter(watched, event);
}

void TSusieForm::FolderBtnClick()
{
    const QStringList lines = {QStringLiteral("「Kuvolia」フォルダを開きます。"),
                               QStringLiteral("※フォルダ内のファイルを書き換えたりしないでください。"),
                               QStringLiteral("（書き換えると正常に動作しなくなることがあります）"),
                               QString(),
                               QStringLiteral("「Kuvolia」フォルダ内に、ダウンロードした"),
                               QStringLiteral("「Susieプラグイン」ファイルをコピーすればＯＫです。")};
    // The folder opens only when AskConfirm returns 1. Its path is the program folder with a
    // trailing slash.
    if (AskConfirm(lines) != 1) return;
    OpenFolderOrSay(launcher_, programFolder_ + u'/');
}

void TSusieForm::HomePageBtnClick()
{
    // The page is the Plugin.html data file located under the program folder.
    OpenPageOrSay(launcher_, ProgramFolders::FindDataFile(programFolder_, QStringLiteral("Plugin.html")));
}

void RunSusieForm(QWidget* parent, const QList<SpiDescription>& plugins, const QList<SpiRefusal>& refused,
                  const QString& programFolder)
{
    // A single static launcher serves every call. ListRefused runs after the constructor has set
    // loadedCount_, and the parent is redrawn after the dialog closes.
    static DesktopLauncher launcher;
    TSusieForm form(plugins, programFolder, launcher, parent);
    form.ListRefused(refused);
    form.exec();
    if (parent) parent->update();
}
