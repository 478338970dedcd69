/*
 * Paints and edits project grid cells following each column's ProjectGridColumn description. A
 * button cell's text is painted in a narrowed rectangle, and an ellipsis push button is drawn
 * beside it by the view's style; other cells paint as usual. createEditor builds an editable
 * combo, an EllipsisEdit or a plain line edit, gives it the column's font and background, installs
 * the view as its event filter and announces it through editorOpened, which the grid uses to track
 * the open editor. The delegate's own eventFilter turns Tab into tabPressed and makes Enter and
 * Esc store or restore the text without closing the editor.
 */
#include "projectgriddelegate.h"

#include "ellipsisedit.h"
#include "projectgridcolumn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

using Kind = ProjectGrid::CellKind;

ProjectGridDelegate::ProjectGridDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view)
{}

void ProjectGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (ProjectGridColumn::at(index.column()).kind != Kind::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text ends one pixel left of the button, so it never runs under it.
    const QRect button = EllipsisEdit::buttonRect(option.rect);
    QStyleOptionViewItem text = option;
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton face;
    face.rect = button;
    face.text = EllipsisEdit::kEllipsis;
    // A painted face only, always enabled and raised; presses reach the editor's real button, not
    // this one.
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    face.palette = m_view->palette();
    face.fontMetrics = m_view->fontMetrics();
    // Saved and restored so the font change does not carry into later cell painting.
    painter->save();
    painter->setFont(m_view->font());
    m_view->style()->drawControl(QStyle::CE_PushButton, &face, painter, m_view);
    painter->restore();
}

QWidget *ProjectGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &index) const
{
    const int column = index.column();
    const ProjectGridColumn &info = ProjectGridColumn::at(column);
    QWidget *editor = nullptr;
    QLineEdit *line = nullptr;
    if (info.kind == Kind::Combo) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setFrame(false);
        combo->addItems(info.items);
        combo->setMaxVisibleItems(8);
        // NoInsert keeps typed text out of the item list while it is still accepted as the cell
        // value.
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto *completer = new QCompleter(combo->model(), combo);
        // Inline completion fills in the rest of a matching item while typing, ignoring case.
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        combo->setCompleter(completer);
        line = combo->lineEdit();
        editor = combo;
    } else {
        if (info.kind == Kind::Button) {
            auto *edit = new EllipsisEdit(parent);
            connect(edit, &EllipsisEdit::ellipsisClicked, this, [this, column] { emit ellipsisClicked(column); });
            line = edit;
        } else {
            line = new QLineEdit(parent);
        }
        line->setFrame(false);
        editor = line;
    }
    // The editor takes the same font and background as the cell's painting, so opening it does not
    // change the look.
    editor->setFont(ProjectGridColumn::cellFont(column));
    const QColor background = ProjectGridColumn::cellBackground(column);
    if (background.isValid()) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, background);
        editor->setPalette(palette);
    }
    // For a combo both the combo and its inner line edit are handled; for other kinds both entries
    // are the same widget. The grid's eventFilter then reports clicks in the editor, and the
    // editor shows no context menu of its own.
    for (QWidget *w : {editor, static_cast<QWidget *>(line)}) {
        w->setContextMenuPolicy(Qt::NoContextMenu);
        w->installEventFilter(m_view);
    }
    // Emitted before returning, so the grid knows the editor before the view shows it or fills it.
    emit editorOpened(editor);
    return editor;
}

void ProjectGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Done only when the text differs, so a refresh with the same value keeps the caret and
        // selection; findText gives -1 for a text that is not an item, and setEditText shows it
        // anyway.
        if (combo->currentText() != text) {
            combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        }
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (line->text() != text) {
            line->setText(text);
            line->selectAll();
        }
    }
}

void ProjectGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // An editable combo's current text is what was typed, so values outside the items are stored
    // too.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void ProjectGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &) const
{
    // The editor covers the whole cell, with no margin.
    editor->setGeometry(option.rect);
}

bool ProjectGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Consumed so the base class does not act on Tab; the grid moves the cursor instead.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit tabPressed(key == Qt::Key_Tab);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // commitData stores the text without closing the editor; selecting all lets the next
            // key replace it.
            emit commitData(editor);
            selectAll(editor);
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Reloads the model's value into the editor, dropping what was typed; the editor's
            // cell is the view's current cell.
            setEditorData(editor, m_view->currentIndex());
            selectAll(editor);
            return true;
        }
    }
    // All other events get the base class's editor handling.
    return QStyledItemDelegate::eventFilter(object, event);
}

void ProjectGridDelegate::selectAll(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->lineEdit()->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
}
