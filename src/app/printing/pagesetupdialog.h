#pragma once

#include "reporttemplate.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

// "Параметры страницы": the paper, its orientation and the margins of a
// document's sheet. OK stays disabled while the margins leave too little room.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(const ReportPageSetup &page, QWidget *parent = nullptr);

    ReportPageSetup page() const;
    void setPage(const ReportPageSetup &page);

    QComboBox *paperBox;
    QRadioButton *portraitButton, *landscapeButton;
    QDoubleSpinBox *marginLeft, *marginTop, *marginRight, *marginBottom;
    QLabel *problem;
    QDialogButtonBox *buttons;

private:
    void check();
};
