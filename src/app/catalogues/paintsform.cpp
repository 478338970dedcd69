/*
 * Builds the paints catalogue window, which has no list of its own. The editor gets nullptr, the
 * navigator drives the editor's workingList, and the grid carries the context's shared menu pm3.
 * Navigator Insert and Edit and pm3's Просмотр each forward to the editor. An event filter on the
 * price-per-piece field tidies its text each time the field is left. The window opens no list at
 * construction and needs no destructor to order deletes, because the list it shows is not one of
 * its members.
 */
#include "catalogues/paintsform.h"

#include "main/appcontext.h"
#include "catalogues/cataloguelayout.h"
#include "catalogues/cataloguemenu.h"
#include "db/maindata.h"
#include "db/names.h"
#include "text/numbers.h"
#include "widgets/keyfilter.h"
#include "widgets/navigator.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace catalogue_layout;

namespace {

using enum CatalogueEditor::ListRole;

// No list of its own: the grid is the main window's paints list, read-only. Add
// leaves the cursor on the last record; a declined change reopens nothing.
// Built at first use: its item lists come from tables of the core whose own
// initialisation has no order relative to this file's.
const CatalogueEditor::Kind &paintsKind()
{
    // Because editableGrid is false, no cellEdited or keyDown slot is connected for this grid.
    static const CatalogueEditor::Kind kind{
        .catalogue = Catalogue::Paints,
        .columnWidths = {42, 263, 112, 116, 0, 0, 167},
        .frozenColumns = 0,
        .editableGrid = false,
        .searchColumn = DataGrid::SearchColumn::Current,
        .sortSetsMainSearch = true,
        .fields = CatalogueEditor::pricedItemFields(Catalogue::Paints,
                                                    {"e_paint_name", "e_paint_sign", "e_paint_price_n",
                                                     "e_paint_price_m2", "e_paint_price_m", "e_paint_comment"},
                                                    4),
        .afterAdd = {{Shared, true}},
        .addFindsName = false,
        .afterChange = {{Shared, false}},
        .changeDeclinedReopens = false,
        .afterMenuDelete = {},
    };
    return kind;
}

}  // namespace

// nullptr means there is no own list, so the after-add and after-change steps in paintsKind name
// only Shared lists.
PaintsForm::PaintsForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_editor(context, paintsKind(), nullptr)
{
    setObjectName(QStringLiteral("f_paints"));
    setWindowTitle(catalogueTable(Catalogue::Paints).caption);
    setWindowFont(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    grpPaints = new QGroupBox(QStringLiteral("Виды лака/краски"), this);
    grpPaints->setObjectName(QStringLiteral("grpPaints"));
    layout->addWidget(grpPaints);
    auto *inside = new QVBoxLayout(grpPaints);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->setSpacing(4);

    DBGrid1 = new DataGrid(grpPaints);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_editor.setUpGrid(DBGrid1);
    // pm3 belongs to the context. Connecting its viewRequested signal below means Просмотр fills
    // this window's fields whenever pm3 triggers it, wherever that menu is shown.
    DBGrid1->setPopupMenu(context.pm3);
    inside->addWidget(DBGrid1, 1);

    DBNavigator1 = addNavigator(&m_editor.workingList(), grpPaints);
    inside->addWidget(DBNavigator1, 0, Qt::AlignHCenter);

    QGridLayout *fieldsGrid = nullptr;
    grpFields = addFieldsGroup(grpPaints, &fieldsGrid);
    m_editor.addFields(fieldsGrid);
    e_paint_name = m_editor.lineEdit(schema::fpaint_name);
    e_paint_sign = m_editor.lineEdit(schema::fpaint_sign);
    e_paint_price_n = m_editor.lineEdit(schema::fpaint_price_n);
    e_paint_price_m2 = m_editor.lineEdit(schema::fpaint_price_m2);
    e_paint_price_m = m_editor.lineEdit(schema::fpaint_price_m);
    e_paint_comment = m_editor.lineEdit(schema::fpaint_comment);
    // Only this field is watched, so eventFilter reacts to nothing else.
    e_paint_price_n->installEventFilter(this);
    inside->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &PaintsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &PaintsForm::DBNavigator1EditClick);
    connect(context.pm3, &CatalogueMenu::viewRequested, this, &PaintsForm::pm3ViewClick);

    placeCentred(this, 964, 512);
}

void PaintsForm::showCatalogue()
{
    m_editor.showWindow(this, DBGrid1);
}

bool PaintsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == e_paint_price_n && leavesField(event))
        e_paint_price_nExit();
    // The event is passed on and never consumed, so the field still loses focus as usual.
    return QWidget::eventFilter(watched, event);
}

void PaintsForm::e_paint_price_nExit()
{
    // The field is rewritten on every exit, whether or not its text changed.
    e_paint_price_n->setText(cleanDecimalField(e_paint_price_n->text()));
}

void PaintsForm::DBNavigator1InsertClick()
{
    m_editor.insertClick();
}

void PaintsForm::DBNavigator1EditClick()
{
    m_editor.editClick();
}

void PaintsForm::pm3ViewClick()
{
    m_editor.viewClick();
}
