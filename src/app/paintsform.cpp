/*
 * Builds the paints catalogue window over the context's shared ZQ_type_paints list rather than a
 * list of its own: a read-only grid, a navigator, six entry fields and the shared pm3 menu. Insert
 * and navigator edit write through ZQ_exe and reopen that shared list. The menu's view action
 * copies the current paint into the fields. The window filters events of the piece-price field and
 * cleans its text when focus leaves it.
 */
#include "paintsform.h"

#include "cataloguelayout.h"
#include "cataloguemenu.h"
#include "cataloguemessages.h"
#include "catalogues.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "db/names.h"
#include "dberrorreport.h"
#include "dialogs.h"
#include "appcontext.h"
#include "numbers.h"
#include "widgets/keyfilter.h"
#include "widgets/navigator.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace catalogue_layout;
using namespace catalogue_messages;

namespace {

const QString kId = schema::id;

const QList<DataGrid::Column> kColumns = {
    {kId, QStringLiteral("ID"), 42},
    {schema::fpaint_name, QStringLiteral("Наименование"), 263},
    {schema::fpaint_sign, QStringLiteral("Обозначение"), 112},
    {schema::fpaint_price_n, QStringLiteral("Расценка за шт."), 116},
    {schema::fpaint_price_m2, QStringLiteral("Расценка за кв.м"), 0},
    {schema::fpaint_price_m, QStringLiteral("Расценка за п.м."), 0},
    {schema::fpaint_comment, QStringLiteral("Примечания"), 167},
};

}  // namespace

PaintsForm::PaintsForm(AppContext &context, QWidget *parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("f_paints"));
    setWindowTitle(QStringLiteral("Лакокрасочные материалы"));
    setWindowFont(this);
    List &paints = context.data().ZQ_type_paints;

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
    setColumns(DBGrid1, kColumns);
    DBGrid1->setList(&paints);
    // The grid is read-only, unlike the materials grid, so paints change only through the entry
    // fields and the navigator.
    DBGrid1->setEditable(false);
    DataGrid::Behaviour behaviour;
    behaviour.search = &m_search;
    // Search text stays in this window's m_search, but sort clicks are remembered in the context's
    // mainSearch, and searching uses the current column.
    behaviour.sortRemembers = &context.mainSearch;
    behaviour.searchColumn = DataGrid::SearchColumn::Current;
    behaviour.afterEsc = DataGrid::AfterEsc::SearchEmpty;
    DBGrid1->setBehaviour(behaviour);
    // pm3 belongs to the context, so its view action reaches this window through the connection
    // below.
    DBGrid1->setPopupMenu(context.pm3);
    inside->addWidget(DBGrid1, 1);

    DBNavigator1 = addNavigator(&paints, grpPaints);
    inside->addWidget(DBNavigator1, 0, Qt::AlignHCenter);

    QGridLayout *fieldsGrid = nullptr;
    // Unlike the materials window, the fields group sits inside grpPaints, under the navigator.
    grpFields = addFieldsGroup(grpPaints, &fieldsGrid);
    e_paint_name = addField(fieldsGrid, 0, "e_paint_name", QStringLiteral("Наименование"));
    e_paint_sign = addField(fieldsGrid, 1, "e_paint_sign", QStringLiteral("Обозначение"));
    e_paint_price_n =
        addField(fieldsGrid, 2, "e_paint_price_n", QStringLiteral("Расценка за шт."), QStringLiteral("0"));
    e_paint_price_m2 =
        addField(fieldsGrid, 3, "e_paint_price_m2", QStringLiteral("Расценка за м2"), QStringLiteral("0"));
    e_paint_price_m = addField(fieldsGrid, 4, "e_paint_price_m", QStringLiteral("Расценка за м."), QStringLiteral("0"));
    e_paint_comment = addField(fieldsGrid, 5, "e_paint_comment", QStringLiteral("Примечания"));
    for (const auto &[column, stretch] : {std::pair{0, 4}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 3}})
        fieldsGrid->setColumnStretch(column, stretch);
    for (QLineEdit *price : {e_paint_price_n, e_paint_price_m2, e_paint_price_m})
        KeyFilter::install(price, &Klava);
    // Only the piece price is cleaned on leaving; the square-metre and running-metre prices keep
    // what was typed.
    e_paint_price_n->installEventFilter(this);
    inside->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &PaintsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &PaintsForm::DBNavigator1EditClick);
    connect(context.pm3, &CatalogueMenu::viewRequested, this, &PaintsForm::pm3ViewClick);

    placeCentred(this, 964, 512);
}

void PaintsForm::showCatalogue()
{
    show();
    raise();
    activateWindow();
}

bool PaintsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event always goes on to the base filter, so leaving the field is never swallowed.
    if (watched == e_paint_price_n && leavesField(event))
        e_paint_price_nExit();
    return QWidget::eventFilter(watched, event);
}

void PaintsForm::e_paint_price_nExit()
{
    e_paint_price_n->setText(cleanDecimalField(e_paint_price_n->text()));
}

PricedItemFields PaintsForm::fields() const
{
    return {e_paint_name->text(),     e_paint_sign->text(),    e_paint_price_n->text(),
            e_paint_price_m2->text(), e_paint_price_m->text(), e_paint_comment->text()};
}

void PaintsForm::DBNavigator1InsertClick()
{
    List &paints = m_context.data().ZQ_type_paints;
    try {
        addPaint(m_context.data().ZQ_exe, fields());
        // The shared list is reopened and left on its last record; it is not searched for the new
        // paint.
        paints.reopen();
        paints.last();
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void PaintsForm::DBNavigator1EditClick()
{
    Dialogs &dialogs = m_context.dialogs();
    List &paints = m_context.data().ZQ_type_paints;
    const bool current = paints.hasCurrent();
    // The id is read before the checks, so when nothing changed kNoChangeData is shown even with
    // no current record.
    const qint64 id = paints.integer(kId);
    const RecordUpdate update = paintUpdate(id, fields());
    if (update.isEmpty()) {
        dialogs.message(kNoChangeData);
        return;
    }
    if (!current) {
        dialogs.message(kNoRecord);
        return;
    }
    // A declined change returns before any reopen, so the list keeps its position.
    if (!dialogs.question(kChangeCaption, kChangeQuestion)) {
        dialogs.message(kChangeCancelled);
        return;
    }
    try {
        update.run(m_context.data().ZQ_exe);
        paints.reopen();
        // Locating by id after the reopen puts the cursor back on the edited paint.
        paints.locate(kId, QString::number(id), List::Match::Exact);
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
}

void PaintsForm::pm3ViewClick()
{
    const List &paints = m_context.data().ZQ_type_paints;
    const struct
    {
        QLineEdit *edit;
        const QString &field;
    } fields[] = {
        {e_paint_name, schema::fpaint_name},       {e_paint_sign, schema::fpaint_sign},
        {e_paint_price_n, schema::fpaint_price_n}, {e_paint_price_m2, schema::fpaint_price_m2},
        {e_paint_comment, schema::fpaint_comment}, {e_paint_price_m, schema::fpaint_price_m},
    };
    // Each field of the current shared record is trimmed and written to its edit; the table's
    // order has no effect on the result.
    for (const auto &f : fields)
        f.edit->setText(trim32(paints.text(f.field)));
}
