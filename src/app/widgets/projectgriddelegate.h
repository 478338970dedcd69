#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the project grid's button cells and makes the editors of the three cell
// kinds. In an editor Enter stores the text and Esc takes it back, the cell
// staying open either way; Tab and Shift+Tab ask the grid to move on.
class ProjectGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ProjectGridDelegate(QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    // An editor was made for the current cell (before the view shows it).
    void editorOpened(QWidget *editor) const;
    // Tab (forward) or Shift+Tab was pressed in an editor.
    void tabPressed(bool forward) const;
    // The ellipsis button of a button cell's editor was pressed.
    void ellipsisClicked(int column) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    static void selectAll(QWidget *editor);

    QAbstractItemView *m_view;
};
