/*
 * Builds the shared picker window and carries a choice back into the project table. The
 * constructor lays out a hint label, a "Снять фильтр" button and a grid bound to the picker's own
 * list, then sizes the window to fit its columns. openForRow narrows that list by the row's
 * product type and remembers the row. Enter, a double click or the button then act on that list,
 * and choose writes the current record's name into the remembered row and asks for a reprice.
 * Until openForRow succeeds once, a choice writes into row 0.
 */
#include "selection/pickerform.h"

#include "db/dberror.h"
#include "db/idlist.h"
#include "db/maindata.h"
#include "db/names.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"
#include "main/appcontext.h"
#include "catalogues/pickers.h"
#include "pricing/projectcolumns.h"
#include "widgets/formparts.h"
#include "widgets/projectgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Any kind other than Materials gets the paints text. For example, Materials with product "Стол"
// and list "3;x" gives the materials text with «Стол» and «3;x» filled in.
QString badFilterMessage(FilterKind kind, const QString &product, const QString &filterList)
{
    const QString text = kind == FilterKind::Materials
                             ? QStringLiteral(
                                 "Фильтр материалов изделия «%1» не является списком номеров через запятую: «%2». "
                                 "Исправьте его в справочнике изделий.")
                             : QStringLiteral(
                                 "Фильтр красок изделия «%1» не является списком номеров через запятую: «%2». "
                                 "Исправьте его в справочнике изделий.");
    return text.arg(product, filterList);
}

}  // namespace

PickerForm::PickerForm(AppContext &context, const Kind &kind, const QList<DataGrid::Column> &columns, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      m_context(context),
      m_kind(kind),
      m_list(context.data().db, QString::fromLatin1(kind.listName), kind.initialStatement)
{
    // The window font is set before the widgets are made, so they take it as their default.
    setFont(tahoma(13));

    Label1 = new QLabel(QStringLiteral("Выбор по нажатию Enter"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(tahoma(13));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(palette);

    Button1 = new QPushButton(QStringLiteral("Снять фильтр"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumWidth(Button1->sizeHint().width() + 24);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The titles are set smaller than the cells so that each fits its column's width.
    DBGrid1->horizontalHeader()->setFont(tahoma(11));
    // The columns are fitted against the smaller header font set just above, so that font has to
    // be in place first.
    DBGrid1->setColumns(fittedToTitles(columns, DBGrid1->horizontalHeader()->font()));
    DBGrid1->setList(&m_list);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch(1);
    top->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(Button1, &QPushButton::clicked, this, &PickerForm::Button1Click);
    connect(DBGrid1, &DataGrid::keyDown, this, &PickerForm::DBGrid1KeyDown);
    connect(DBGrid1, &DataGrid::doubleClicked, this, &PickerForm::DBGrid1DblClick);

    // Wide enough for every column without a horizontal scroll bar.
    int gridWidth = DBGrid1->verticalHeader()->width() + 2 * DBGrid1->frameWidth()
                    + DBGrid1->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columns.size(); ++column)
        gridWidth += DBGrid1->widthAt(column);
    // For example, with columns 100 and 200 wide, a 30-pixel row header, a 1-pixel frame and a
    // 17-pixel scroll bar, the grid needs 30+2+17+300 = 349 pixels and the window 361 with the
    // 6-pixel margins, at a fixed height of 420.
    resize(gridWidth + layout->contentsMargins().left() + layout->contentsMargins().right(), 420);
    centreOnScreen(this);
}

void PickerForm::openForRow(int row)
{
    List &products = m_context.data().products;
    // Declared outside the try so that the handler for a malformed list can quote the text it
    // failed on.
    QString filterList;
    try {
        const QString product = m_context.project()->cell(ProjectColumn::ProductName, row);
        filterList = lineFilterList(products, product, m_kind.catalogue);
        filterPickerList(m_list, m_kind.catalogue, filterList);
    } catch (const IdListError &) {
        // The report names the record the main product list is on at the moment of failure.
        m_context.dialogs().message(
            badFilterMessage(m_kind.catalogue, products.text(schema::fproduct_name), filterList));
        return;
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
        return;
    }
    // The target changes only after the list was filtered without error, so a failed open leaves
    // the previous target.
    m_targetRow = row;
    show();
    raise();
    activateWindow();
}

void PickerForm::Button1Click()
{
    try {
        // An empty filter list lifts the narrowing but leaves the target row as it was, so a later
        // choice still goes to the same line.
        filterPickerList(m_list, m_kind.catalogue, QString());
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void PickerForm::DBGrid1KeyDown(int key)
{
    // Both the main Return key and the keypad Enter key choose.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        choose(true);
}

void PickerForm::DBGrid1DblClick()
{
    // Materials stay open after a double click and paints close, as each subclass sets in its
    // Kind.
    choose(!m_kind.staysOpenAfterDoubleClick);
}

void PickerForm::choose(bool close)
{
    // An empty list gives an empty name.
    const QString name = m_list.text(m_kind.nameField);
    ProjectGrid &project = *m_context.project();
    // Any kind other than Materials goes to the paint column.
    if (m_kind.catalogue == FilterKind::Materials)
        assignMaterial(project, m_targetRow, name);
    else
        assignPaint(project, m_targetRow, name);
    // The reprice is requested after the name is written, so pricing sees the new value.
    emit m_context.repriceRequested();
    if (close)
        hide();
}
