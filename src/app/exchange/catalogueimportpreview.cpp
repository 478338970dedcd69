/*
 * Builds the modal preview of a catalogue import from an ImportPlan: the file's name, the plan's
 * totals, a read-only table over an ImportPlanModel, a check box that narrows the table to rows
 * that need work, an advice line and the Import and Cancel buttons. The dialog only accepts or
 * rejects, and the caller acts on that result. Import is enabled only when the plan has new or
 * changed rows and no errors. Column widths are fitted once, at construction, from the headers and
 * a sample of rows.
 */
#include "exchange/catalogueimportpreview.h"

#include "exchange/importplanmodel.h"
#include "widgets/formparts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column widths are measured over this many rows, so that a file of ten thousand
// rows opens at once.
constexpr int kMeasuredRows = 300;
// Upper bound in pixels for a fitted column, so one long value cannot take the whole width; longer
// text is elided by the view.
constexpr int kWidestColumn = 360;

}  // namespace

// The model is parented to the dialog and keeps the plan by reference, so the plan passed in must
// outlive this dialog.
CatalogueImportPreview::CatalogueImportPreview(const ImportPlan &plan, const QString &fileName, QWidget *parent)
    : QDialog(parent), m_model(new ImportPlanModel(plan, this))
{
    setObjectName(QStringLiteral("catalogueImportPreview"));
    setWindowTitle(QStringLiteral("Импорт в справочник «%1»").arg(catalogueCaption(plan.catalogue)));
    setFont(tahoma(13));
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    // Only the file's name is shown, with the full path in the tooltip.
    auto *file = new QLabel(QStringLiteral("Файл: %1").arg(QFileInfo(fileName).fileName()), this);
    file->setToolTip(fileName);
    layout->addWidget(file);

    // The totals come from the plan; the added sentence says that catalogue records absent from
    // the file are left as they are.
    lblTotals = new QLabel(importTotalsText(plan)
                               + QStringLiteral(". Записи справочника, которых нет в файле, "
                                                "не меняются."),
                           this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    lblTotals->setWordWrap(true);
    layout->addWidget(lblTotals);

    grdPreview = new QTableView(this);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setModel(m_model);
    grdPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setWordWrap(false);
    grdPreview->verticalHeader()->hide();
    // The row numbers are hidden, but the vertical header still sets row height: the font's height
    // plus 8 pixels of padding.
    grdPreview->verticalHeader()->setDefaultSectionSize(grdPreview->fontMetrics().height() + 8);
    // fitColumns leaves the last column alone, so this stretch lets it take whatever width
    // remains.
    grdPreview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPreview, 1);

    chbx_only_work = new QCheckBox(QStringLiteral("Показать только новые, измененные и строки с ошибками"), this);
    chbx_only_work->setObjectName(QStringLiteral("chbx_only_work"));
    // Each toggle rebuilds the model's shown rows with a model reset, which refreshes the view;
    // the columns are not fitted again.
    connect(chbx_only_work, &QCheckBox::toggled, m_model, &ImportPlanModel::setOnlyWork);
    layout->addWidget(chbx_only_work);

    lblAdvice = new QLabel(this);
    lblAdvice->setObjectName(QStringLiteral("lblAdvice"));
    lblAdvice->setWordWrap(true);
    // Work means at least one New or Changed row; for example, 0 new and 2 changed gives true.
    const bool work = plan.count(ImportRow::Status::New) + plan.count(ImportRow::Status::Changed) > 0;
    // Errors take precedence: a file with errors and changes still gets the red error advice, and
    // the other two texts are never shown together with it.
    if (plan.hasErrors()) {
        lblAdvice->setText(
            QStringLiteral("В файле есть строки с ошибками. Исправьте их в файле и загрузите его "
                           "снова: пока ошибки есть, в справочник ничего не записывается."));
        lblAdvice->setStyleSheet(QStringLiteral("color: #a00000;"));
    } else if (!work) {
        lblAdvice->setText(QStringLiteral("Файл совпадает со справочником: записывать нечего."));
    } else {
        lblAdvice->setText(
            QStringLiteral("«Импортировать» запишет все новые и измененные строки сразу; если "
                           "запись не удастся, справочник останется прежним."));
    }
    layout->addWidget(lblAdvice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnImport = new QPushButton(QStringLiteral("Импортировать"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    // Enabled only with work and no errors; it is made the default button only when enabled.
    btnImport->setEnabled(work && !plan.hasErrors());
    btnImport->setDefault(btnImport->isEnabled());
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The caller compares exec's result with QDialog::Accepted to decide whether to write.
    connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after the model is set, so headers and rows can be measured.
    fitColumns();
    resize(1060, 600);
}

void CatalogueImportPreview::fitColumns()
{
    const QFontMetrics metrics = grdPreview->fontMetrics();
    const QFontMetrics header = grdPreview->horizontalHeader()->fontMetrics();
    // At most 300 rows are measured, so with 10000 rows only the first 300 shown rows count and a
    // wider value further down is elided.
    const int rows = std::min(m_model->rowCount(), kMeasuredRows);
    for (int column = 0; column < m_model->columnCount() - 1; ++column) {
        // Header text gets 24 pixels of padding and cells 16, then the cap applies: a header of 80
        // gives 104, a cell of 200 raises it to 216, and a cell of 400 would give 416, cut to 360.
        int width = header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + 24;
        for (int row = 0; row < rows; ++row)
            width = std::max(width, metrics.horizontalAdvance(m_model->index(row, column).data().toString()) + 16);
        grdPreview->setColumnWidth(column, std::min(width, kWidestColumn));
    }
}
