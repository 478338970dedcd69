#pragma once

#include "catalogues/cataloguetransfer.h"

#include <QDialog>

class ImportPlanModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

// The preview of a catalogue import, shown before anything is written: every row
// of the file with what the import does with it, the totals, and the import
// command, which is open only when the file has no errors and something to write.
class CatalogueImportPreview : public QDialog
{
    Q_OBJECT
public:
    CatalogueImportPreview(const ImportPlan &plan, const QString &fileName, QWidget *parent = nullptr);

    QLabel *lblTotals;
    QLabel *lblAdvice;
    QTableView *grdPreview;
    QCheckBox *chbx_only_work;
    QPushButton *btnImport;
    QPushButton *btnCancel;

    ImportPlanModel *model() const { return m_model; }

private:
    void fitColumns();

    ImportPlanModel *m_model;
};
