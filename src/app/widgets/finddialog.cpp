/*
 * Builds a modeless tool window over a DataGrid with a text field, a scope choice, a case option
 * and a result line. Find next hands the three values to the grid's findNext and shows a not-found
 * message only when that fails. Close just hides the dialog, so its text and choices stay until
 * showForSearch brings it back.
 */
#include "finddialog.h"

#include "datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(DataGrid *grid)
    : QDialog(grid, Qt::Tool),
      m_grid(grid),
      m_text(new QLineEdit(this)),
      m_scope(new QComboBox(this)),
      m_matchCase(new QCheckBox(QStringLiteral("Учитывать регистр"), this)),
      m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(QStringLiteral("Поиск"));
    setModal(false);

    m_text->setObjectName(QStringLiteral("findText"));
    m_scope->setObjectName(QStringLiteral("findScope"));
    m_scope->addItems({QStringLiteral("в текущем столбце"), QStringLiteral("во всех столбцах")});
    m_matchCase->setObjectName(QStringLiteral("findCase"));
    m_result->setObjectName(QStringLiteral("findResult"));
    auto *next = new QPushButton(QStringLiteral("Найти далее"), this);
    next->setObjectName(QStringLiteral("findNext"));
    // As the default button, Enter in the text field runs the search.
    next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("findClose"));

    auto *form = new QVBoxLayout(this);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("Найти:"), this));
    textRow->addWidget(m_text, 1);
    form->addLayout(textRow);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(QStringLiteral("Искать"), this));
    scopeRow->addWidget(m_scope, 1);
    form->addLayout(scopeRow);
    form->addWidget(m_matchCase);
    form->addWidget(m_result);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    form->addLayout(buttons);

    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindDialog::showForSearch()
{
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    // Selecting the previous text lets a newly typed search replace it.
    m_text->selectAll();
}

void FindDialog::findNext()
{
    // Scope index 1 is the second item added above, all columns; index 0 is the current column.
    const bool found = m_grid->findNext(m_text->text(), m_scope->currentIndex() == 1, m_matchCase->isChecked());
    m_result->setText(found ? QString() : QStringLiteral("Текст не найден"));
}
