#include "kvo/forms/KvoListPanel.h"

#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/PanelControls.h"

#include <QDialog>
#include <QTextLayout>

namespace {

// The width the memo wraps at: its own, less its frame and the document's
// margins. No scroll bar takes from it, so typing never narrows the lines,
// and the count holds before the memo is first shown.
int MemoTextWidth(const QPlainTextEdit* memo)
{
    const int margin = int(memo->document()->documentMargin()) * 2;
    return std::max(10, memo->width() - 2 * memo->frameWidth() - margin);
}

// Calls line(start, length) for every wrapped line of every paragraph until it returns false.
template <class Visit>
void ForEachWrappedLine(const QPlainTextEdit* memo, Visit line)
{
    const QStringList paragraphs = memo->toPlainText().split(u'\n');
    const int width = MemoTextWidth(memo);
    int offset = 0;
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, memo->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            any = true;
            if (!line(offset + l.textStart(), l.textLength())) {
                layout.endLayout();
                return;
            }
        }
        layout.endLayout();
        if (!any && !line(offset, 0)) return;
        offset += int(paragraph.size()) + 1;
    }
}

}  // namespace

int WrappedLineCount(const QPlainTextEdit* memo)
{
    int count = 0;
    ForEachWrappedLine(memo, [&](int, int) { return ++count, true; });
    return count;
}

QString FirstWrappedLines(const QPlainTextEdit* memo, int lines)
{
    int end = 0, seen = 0;
    ForEachWrappedLine(memo, [&](int start, int length) {
        end = start + length;
        return ++seen < lines;
    });
    QString kept = memo->toPlainText().left(end);
    while (kept.endsWith(u'\n')) kept.chop(1);
    return kept;
}

void KvoListControls::Build(QDialog* dialog)
{
    using namespace DialogLook;
    Label(dialog, "FileNameCaptionLbl", QStringLiteral("編集中ファイル…"), {10, 8, 110, 16});
    FileNameLbl = Label(dialog, "FileNameLbl", QString(), {120, 8, 340, 16});
    BangouLst = new QListWidget(dialog);
    BangouLst->setObjectName(QStringLiteral("BangouLst"));
    BangouLst->setFont(UiMonoFont(16));
    BangouLst->setGeometry(10, 30, 110, 250);
    CommentPnl = PanelControls::Panel(dialog, "CommentPnl", PanelControls::CaptionColour);
    CommentPnl->setGeometry(130, 30, 200, 18);
    CommentPnl->setToolTip(QStringLiteral("キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。"));
    Label(CommentPnl, "CommentPnlLbl", QStringLiteral("コメント"), {4, 1, 120, 16});
    CommentMemo = new QPlainTextEdit(dialog);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    CommentMemo->setFont(UiMonoFont(12));
    CommentMemo->setGeometry(130, 48, 200, 110);
    CommentMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CommentMemo->setStyleSheet(QStringLiteral("color: black; background: white"));
    // The whole 200 pixels take text: a line holds 16 full-width or 33
    // half-width characters, so eight lines hold the promised 127 (255).
    // The white box on the green dialog needs no frame; the caret and the
    // wheel scroll what lies below the box.
    CommentMemo->setFrameShape(QFrame::NoFrame);
    CommentMemo->document()->setDocumentMargin(0);
    CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommentMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void KvoListControls::Fill(const QString& folder, const QString& displayedPhoto)
{
    List = BuildKvoNumberList(folder, displayedPhoto);
    BangouLst->clear();
    BangouLst->addItems(List.Rows);
    const bool listed = List.StartRow < List.Rows.size() && !IsFillerRow(List.Rows[List.StartRow]);
    BangouLst->setCurrentRow(listed ? List.StartRow : -1);
    if (!listed) BangouLst->clearSelection();
}

int KvoListControls::ChosenRow() const
{
    const int row = BangouLst->currentRow();
    if (row < 0 || !BangouLst->currentItem() || !BangouLst->currentItem()->isSelected()) return -1;
    return IsFillerRow(List.Rows.value(row)) ? -1 : row;
}

void KvoListControls::Preview(const QString& folder, const QString& displayedPhoto, int row)
{
    CommentMemo->clear();
    if (row < 0 || IsFillerRow(List.Rows.value(row))) return;
    CommentMemo->setPlainText(KvoPreviewComment(folder, displayedPhoto, row));
}
