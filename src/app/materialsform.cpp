/*
 * Builds the materials catalogue window: a grid over the window's own list of material types, a
 * navigator, six entry fields and a context menu. Inserting a record, editing it through the
 * navigator, editing a grid cell and Ctrl+Delete each write through the context's ZQ_exe statement
 * and then reopen lists so the grid shows the change. Insert and navigator edit also reopen the
 * context's shared ZQ_type_materials list, so other windows reading it see the change. Database
 * errors are caught and shown as messages. The window owns its list as a member, so the destructor
 * deletes the widgets that read it first.
 */
#include "materialsform.h"

#include "cataloguelayout.h"
#include "cataloguemenu.h"
#include "cataloguemessages.h"
#include "catalogues.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/statements.h"
#include "dberrorreport.h"
#include "dialogs.h"
#include "appcontext.h"
#include "numbers.h"
#include "widgets/keyfilter.h"
#include "widgets/navigator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace catalogue_layout;
using namespace catalogue_messages;

namespace {

const QString kId = schema::id;
const QString kName = schema::fmaterial_name;

const QList<DataGrid::Column> kColumns = {
    {kId, QStringLiteral("ID"), 0},
    {kName, QStringLiteral("Наименование"), 472},
    {schema::fmaterial_sign, QStringLiteral("Обозн."), 84},
    {schema::fmaterial_price_n, QStringLiteral("Расцен. шт."), 0},
    {schema::fmaterial_price_m2, QStringLiteral("Расцен.кв.м"), 113},
    {schema::fmaterial_price_m, QStringLiteral("Расцен. п.м."), 0},
    {schema::fmaterial_comment, QStringLiteral("Примеч."), 0},
};

}  // namespace

MaterialsForm::MaterialsForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      ZQ_type_materials(context.data().db, QStringLiteral("ZQ_type_materials"), statements::kMaterialsByName),
      m_context(context)
{
    setObjectName(QStringLiteral("f_materials"));
    setWindowTitle(QStringLiteral("Материалы"));
    setWindowFont(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);

    grpMaterials = new QGroupBox(QStringLiteral("Виды материалов"), this);
    grpMaterials->setObjectName(QStringLiteral("grpMaterials"));
    auto *gridBox = new QVBoxLayout(grpMaterials);
    gridBox->setContentsMargins(4, 4, 4, 4);
    dbgrdh1 = new DataGrid(grpMaterials);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    setColumns(dbgrdh1, kColumns);
    dbgrdh1->setList(&ZQ_type_materials);
    // The first two columns, ID and name, are frozen.
    dbgrdh1->setFrozenColumns(2);
    dbgrdh1->setEditable(true);
    DataGrid::Behaviour behaviour;
    behaviour.search = &m_search;
    behaviour.sortRemembers = &m_search;
    // Search text and remembered sort both live in this window's m_search, and searching uses the
    // remembered column; the paints window searches the current column instead.
    behaviour.searchColumn = DataGrid::SearchColumn::Remembered;
    behaviour.afterEsc = DataGrid::AfterEsc::SearchEmpty;
    dbgrdh1->setBehaviour(behaviour);
    PopupMenu1 =
        new CatalogueMenu(context.dialogs(), context.data().ZQ_exe, Catalogue::Materials, ZQ_type_materials, this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A delete from the menu reopens both the shared list and the window's own list.
    PopupMenu1->setReopenedAfterDelete({&context.data().ZQ_type_materials, &ZQ_type_materials});
    dbgrdh1->setPopupMenu(PopupMenu1);
    gridBox->addWidget(dbgrdh1);
    layout->addWidget(grpMaterials, 1);

    DBNavigator1 = addNavigator(&ZQ_type_materials, this);
    layout->addWidget(DBNavigator1, 0, Qt::AlignHCenter);

    QGridLayout *fieldsGrid = nullptr;
    grpFields = addFieldsGroup(this, &fieldsGrid);
    e_material_name = addField(fieldsGrid, 0, "e_material_name", QStringLiteral("Наименование"));
    e_material_sign = addField(fieldsGrid, 1, "e_material_sign", QStringLiteral("Обозначение"));
    e_material_price_n =
        addField(fieldsGrid, 2, "e_material_price_n", QStringLiteral("Расценка за шт."), QStringLiteral("0"));
    e_material_price_m2 =
        addField(fieldsGrid, 3, "e_material_price_m2", QStringLiteral("Расценка за м2"), QStringLiteral("0"));
    e_material_price_m =
        addField(fieldsGrid, 4, "e_material_price_m", QStringLiteral("Расценка за м."), QStringLiteral("0"));
    e_material_comment = addField(fieldsGrid, 5, "e_material_comment", QStringLiteral("Примечания"));
    // The name field gets five stretch shares, the comment three, the sign two and each price one.
    for (const auto &[column, stretch] : {std::pair{0, 5}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 3}})
        fieldsGrid->setColumnStretch(column, stretch);
    // Only the three price fields get the key filter; name, sign and comment take any key.
    for (QLineEdit *price : {e_material_price_n, e_material_price_m2, e_material_price_m})
        KeyFilter::install(price, &Klava);
    layout->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &MaterialsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &MaterialsForm::DBNavigator1EditClick);
    connect(PopupMenu1, &CatalogueMenu::viewRequested, this, &MaterialsForm::viewClick);
    connect(dbgrdh1, &DataGrid::cellEdited, this, &MaterialsForm::dbgrdh1CellEdited);
    connect(dbgrdh1, &DataGrid::keyDown, this, &MaterialsForm::dbgrdh1KeyDown);

    placeCentred(this, 1109, 487);

    // The list is opened while the window is built, before it is first shown.
    openAtStart(ZQ_type_materials);
}

// The grid and the navigator read the window's own list until they are gone,
// so they go before the list does.
MaterialsForm::~MaterialsForm()
{
    // The grid is a child of grpMaterials, so deleting the group deletes the grid with it.
    delete grpMaterials;
    delete DBNavigator1;
}

void MaterialsForm::showCatalogue()
{
    showWithOwnList(this, ZQ_type_materials, dbgrdh1, m_context.dialogs());
}

PricedItemFields MaterialsForm::fields() const
{
    return {e_material_name->text(),     e_material_sign->text(),    e_material_price_n->text(),
            e_material_price_m2->text(), e_material_price_m->text(), e_material_comment->text()};
}

void MaterialsForm::DBNavigator1InsertClick()
{
    List &shared = m_context.data().ZQ_type_materials;
    try {
        // If addMaterial throws, the lists are not reopened and the error is shown.
        addMaterial(m_context.data().ZQ_exe, fields());
        const QString name = trim32(e_material_name->text());
        // The shared list comes first. Each list is reopened, moved to its last record, then
        // searched for the new name by prefix.
        for (List *list : {&shared, &ZQ_type_materials}) {
            list->reopen();
            list->last();
            list->locate(kName, name, List::Match::Prefix);
        }
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void MaterialsForm::DBNavigator1EditClick()
{
    Dialogs &dialogs = m_context.dialogs();
    // The current flag and id are read before any check, and the update is built from the fields
    // first. So when nothing changed the "no change" message wins even if no record is current:
    // unchanged fields with no current record show kNoChangeData, not kNoRecord.
    const bool current = ZQ_type_materials.hasCurrent();
    const qint64 id = ZQ_type_materials.integer(kId);
    const RecordUpdate update = materialUpdate(id, fields());
    if (update.isEmpty()) {
        dialogs.message(kNoChangeData);
        return;
    }
    if (!current) {
        dialogs.message(kNoRecord);
        return;
    }
    List &shared = m_context.data().ZQ_type_materials;
    const QString idText = QString::number(id);
    try {
        // Whether the change is run or declined, both lists are reopened and put back on the same
        // id; the paints window returns early on a decline instead.
        if (dialogs.question(kChangeCaption, kChangeQuestion))
            update.run(m_context.data().ZQ_exe);
        else
            dialogs.message(kChangeCancelled);
        shared.reopen();
        shared.locate(kId, idText, List::Match::Exact);
        ZQ_type_materials.reopen();
        // The window's own list goes to its last record before it is located by id, so the search
        // starts from there.
        ZQ_type_materials.last();
        ZQ_type_materials.locate(kId, idText, List::Match::Exact);
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
}

void MaterialsForm::viewClick()
{
    // Without a current record the fields keep their text and only the message is shown.
    if (!ZQ_type_materials.hasCurrent()) {
        m_context.dialogs().message(kNoRecord);
        return;
    }
    viewRecord(ZQ_type_materials);
}

void MaterialsForm::viewRecord(const List &list)
{
    const struct
    {
        QLineEdit *edit;
        const QString &field;
    } fields[] = {
        {e_material_name, schema::fmaterial_name},       {e_material_sign, schema::fmaterial_sign},
        {e_material_price_n, schema::fmaterial_price_n}, {e_material_price_m2, schema::fmaterial_price_m2},
        {e_material_price_m, schema::fmaterial_price_m}, {e_material_comment, schema::fmaterial_comment},
    };
    // Each field of the current record is trimmed with trim32 and written to its edit, in the
    // table's order.
    for (const auto &f : fields)
        f.edit->setText(trim32(list.text(f.field)));
}

void MaterialsForm::dbgrdh1CellEdited(int row, const QString &field, const QString &text)
{
    try {
        // The id comes from the edited row, not the current record. After the reopen, locating
        // that id puts the cursor back on the edited row.
        const QString idText = ZQ_type_materials.text(row, kId);
        updateCatalogueCell(m_context.data().ZQ_exe, Catalogue::Materials, idText.toLongLong(), field, text);
        ZQ_type_materials.reopen();
        ZQ_type_materials.locate(kId, idText, List::Match::Exact);
    } catch (const CellEditError &refused) {
        m_context.dialogs().message(refused.message());
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void MaterialsForm::dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+Delete does nothing here.
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier)
        deleteFromGrid(m_context.dialogs(), m_context.data().ZQ_exe, Catalogue::Materials, ZQ_type_materials);
}
