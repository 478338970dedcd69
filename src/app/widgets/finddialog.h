#pragma once

#include <QDialog>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// A grid's find-text dialog: a tool window beside the grid that moves the
// grid's cursor to the next record containing the text, in the current column
// or in all columns, and says so when no record does.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(DataGrid *grid);

    // Shows the dialog in front with its text selected for a new search.
    void showForSearch();

private:
    void findNext();

    DataGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_scope;
    QCheckBox *m_matchCase;
    QLabel *m_result;
};
