/*
 * Lets the user pick a paper size from a fixed list or a custom size, the orientation and four
 * margins, and keeps OK enabled only while the content area is at least 30 mm each way. The
 * constructor fills the widgets through setPage before connecting the change signals, then runs
 * check once. page reads the widgets back into a ReportPageSetup.
 */
#include "printing/pagesetupdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct Paper
{
    const char *name;
    double width;  // mm, as the sheet lies in portrait
    double height;
};

// setPage matches a page's size against this list with a tolerance of half a millimetre.
constexpr Paper kPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
    {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// The least room the margins must leave for the page's content.
constexpr double kLeastContentMm = 30;

QString millimetres(double mm)
{
    // Whole sizes show no decimals and others show one, so 210 gives "210" and 215.9 gives 215.9
    // with the locale's decimal sign.
    return QLocale().toString(mm, 'f', mm == std::round(mm) ? 0 : 1);
}

QString paperCaption(const QString &name, double width, double height)
{
    return QStringLiteral("%1 (%2 × %3 мм)").arg(name, millimetres(width), millimetres(height));
}

// Margins span 0 to 100 mm in steps of 1 with 0.1 mm precision; the object name lets the field be
// found by name.
QDoubleSpinBox *marginBox(const char *name)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, 100);
    spin->setDecimals(1);
    spin->setSingleStep(1);
    spin->setSuffix(QStringLiteral(" мм"));
    return spin;
}

}  // namespace

PageSetupDialog::PageSetupDialog(const ReportPageSetup &page, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pageSetup"));
    setWindowTitle(QStringLiteral("Параметры страницы"));

    paperBox = new QComboBox;
    paperBox->setObjectName(QStringLiteral("pagePaper"));
    for (const Paper &paper : kPapers)
        paperBox->addItem(paperCaption(QLatin1String(paper.name), paper.width, paper.height),
                          QSizeF(paper.width, paper.height));

    portraitButton = new QRadioButton(QStringLiteral("Книжная"));
    portraitButton->setObjectName(QStringLiteral("pagePortrait"));
    landscapeButton = new QRadioButton(QStringLiteral("Альбомная"));
    landscapeButton->setObjectName(QStringLiteral("pageLandscape"));
    // The group, owned by the dialog, makes the two radio buttons exclusive.
    auto *orientation = new QButtonGroup(this);
    orientation->addButton(portraitButton);
    orientation->addButton(landscapeButton);

    marginLeft = marginBox("pageMarginLeft");
    marginTop = marginBox("pageMarginTop");
    marginRight = marginBox("pageMarginRight");
    marginBottom = marginBox("pageMarginBottom");

    auto *paperGroup = new QGroupBox(QStringLiteral("Бумага"));
    auto *paperForm = new QFormLayout(paperGroup);
    paperForm->addRow(QStringLiteral("Размер:"), paperBox);
    auto *turns = new QHBoxLayout;
    turns->addWidget(portraitButton);
    turns->addWidget(landscapeButton);
    turns->addStretch();
    paperForm->addRow(QStringLiteral("Ориентация:"), turns);

    auto *marginGroup = new QGroupBox(QStringLiteral("Поля"));
    auto *margins = new QGridLayout(marginGroup);
    margins->addWidget(new QLabel(QStringLiteral("Левое:")), 0, 0);
    margins->addWidget(marginLeft, 0, 1);
    margins->addWidget(new QLabel(QStringLiteral("Правое:")), 0, 2);
    margins->addWidget(marginRight, 0, 3);
    margins->addWidget(new QLabel(QStringLiteral("Верхнее:")), 1, 0);
    margins->addWidget(marginTop, 1, 1);
    margins->addWidget(new QLabel(QStringLiteral("Нижнее:")), 1, 2);
    margins->addWidget(marginBottom, 1, 3);

    problem = new QLabel;
    problem->setObjectName(QStringLiteral("pageProblem"));
    problem->setWordWrap(true);
    QPalette warning = problem->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    problem->setPalette(warning);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperGroup);
    layout->addWidget(marginGroup);
    layout->addWidget(problem);
    layout->addWidget(buttons);

    // The page is loaded before the connections are made, so filling the widgets does not run
    // check on half-set values; the explicit check below sets the warning and the OK state.
    setPage(page);
    connect(paperBox, &QComboBox::currentIndexChanged, this, &PageSetupDialog::check);
    // Only the portrait button is connected, because toggling either button of the exclusive pair
    // flips portrait too.
    connect(portraitButton, &QRadioButton::toggled, this, &PageSetupDialog::check);
    for (QDoubleSpinBox *spin : {marginLeft, marginTop, marginRight, marginBottom})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::check);
    check();
}

void PageSetupDialog::setPage(const ReportPageSetup &page)
{
    // Sizes are compared in portrait form, so a stored 297 × 210 page matches A4 (210 × 297).
    const double width = std::min(page.paperWidth, page.paperHeight);
    const double height = std::max(page.paperWidth, page.paperHeight);
    int index = -1;
    for (int i = 0; i < paperBox->count(); ++i) {
        const QSizeF size = paperBox->itemData(i).toSizeF();
        // The tolerance is half a millimetre, so a 216 × 279 page matches Letter (215.9 × 279.4).
        // With no break, the last match in the list wins.
        if (std::abs(size.width() - width) < 0.5 && std::abs(size.height() - height) < 0.5)
            index = i;
    }
    if (index < 0) {
        // Only one custom entry is kept: an earlier one is removed before the new size is
        // appended, so repeated setPage calls do not pile them up.
        const int custom = paperBox->findText(QStringLiteral("Особый"), Qt::MatchStartsWith);
        if (custom >= 0)
            paperBox->removeItem(custom);
        paperBox->addItem(paperCaption(QStringLiteral("Особый"), width, height), QSizeF(width, height));
        index = paperBox->count() - 1;
    }
    paperBox->setCurrentIndex(index);
    (page.landscape ? landscapeButton : portraitButton)->setChecked(true);
    marginLeft->setValue(page.marginLeft);
    marginTop->setValue(page.marginTop);
    marginRight->setValue(page.marginRight);
    marginBottom->setValue(page.marginBottom);
}

ReportPageSetup PageSetupDialog::page() const
{
    ReportPageSetup page;
    // The stored size is always in portrait form; the landscape flag carries the orientation, and
    // width and height are not swapped here.
    const QSizeF size = paperBox->currentData().toSizeF();
    page.paperWidth = size.width();
    page.paperHeight = size.height();
    page.landscape = landscapeButton->isChecked();
    page.marginLeft = marginLeft->value();
    page.marginTop = marginTop->value();
    page.marginRight = marginRight->value();
    page.marginBottom = marginBottom->value();
    return page;
}

void PageSetupDialog::check()
{
    const ReportPageSetup p = page();
    // Both content sizes must reach 30 mm. At 29.9 mm in either direction, the warning shows and
    // OK is disabled.
    const bool roomy = p.contentWidth() >= kLeastContentMm && p.contentHeight() >= kLeastContentMm;
    problem->setText(roomy ? QString()
                           : QStringLiteral("Поля оставляют слишком мало места: уменьшите их, "
                                            "чтобы на листе осталось не меньше %1 мм по ширине и высоте.")
                                 .arg(kLeastContentMm));
    // The label is hidden when it has no text, so it takes no room in the layout.
    problem->setVisible(!roomy);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(roomy);
}
