/*
 * Tests ProjectGrid, the 19-column table of a project: column titles, widths and cell kinds, row
 * handling, batched updates through UpdateScope, and how cell editors react to keys, focus
 * changes, clicks, ellipsis buttons and combo input. Rows are numbered with the title row as row
 * 0, so grid row r is model row r - 1, and cell() and setCell() take the column first. Tests that
 * depend on focus or real clicks put the grid in a GridWindow and wait until it is active; the
 * others use a bare grid. The signals cellExited, exited, cellClicked and buttonClicked are
 * watched with QSignalSpy or connected lambdas to check when they fire and with which arguments.
 */
#include "pricing/projectcolumns.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using Kind = ProjectGrid::CellKind;

// Sends each character as a separate key press carrying only text, so letters without a Qt::Key
// value still reach the widget one at a time, as typed by hand.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Column 0 of rows 1 and following.
QStringList productColumn(const ProjectGrid &grid)
{
    QStringList texts;
    // Starts at 1 to skip the title row.
    for (int row = 1; row < grid.rowCount(); ++row)
        texts.append(grid.cell(ProjectColumn::ProductName, row));
    return texts;
}

// A window with the grid and one other control, shown and active, so that focus
// and key events behave as on a desktop.
struct GridWindow
{
    // grid and other are created by their member initializers before this body runs; adding them
    // to the layout on window makes window their parent, so window deletes them when it is
    // destroyed. Showing and activating the window gives the grid real keyboard focus.
    GridWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(900, 300);
        window.show();
        window.activateWindow();
    }

    // qWaitForWindowActive returns false if the window is not activated within its timeout; every
    // test using GridWindow checks it before any step that needs focus.
    bool ready() { return QTest::qWaitForWindowActive(&window); }

    // Puts the cursor on a cell and the focus into the grid; the cell opens for typing.
    void enter(int column, int row)
    {
        grid->setFocus();
        grid->setCurrentCell(column, row);
    }

    QPoint centre(int column, int row) const
    {
        // Row 0 is the header, so a grid row maps to model row row - 1: centre(6, 3) is the middle
        // of model index row 2, column 6.
        return grid->visualRect(grid->model()->index(row - 1, column)).center();
    }

    QWidget window;
    ProjectGrid *grid = new ProjectGrid;
    QLineEdit *other = new QLineEdit;
};

}  // namespace

class TestProjectGrid : public QObject
{
    Q_OBJECT
private slots:
    void columns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<Kind>("kind");
        // One entry per column in grid order; the position in the array is the column number.
        const struct
        {
            const char *title;
            int width;
            bool readOnly;
            Kind kind;
        } columns[] = {
            {"Изделия", 258, true, Kind::Button},
            {"Обозн.", 101, false, Kind::Plain},
            {"Кол.(шт.)", 64, false, Kind::Plain},
            {"Дл.(м)", 64, false, Kind::Plain},
            {"Шир.(м)", 56, false, Kind::Plain},
            {"Тол.(м)", 52, false, Kind::Plain},
            {"Пл.(м2)", 63, true, Kind::Plain},
            {"Ц.(мат.)р.", 67, true, Kind::Plain},
            {"Ц.(окр.)р.", 68, true, Kind::Plain},
            {"Материал", 356, false, Kind::Button},
            {"мат.обозн.", 81, false, Kind::Plain},
            {"мат.тип расц.", 145, false, Kind::Combo},
            {"мат.расцен. р.", 101, true, Kind::Plain},
            {"краска", 306, false, Kind::Button},
            {"краска обозн.", 133, false, Kind::Plain},
            {"кр.расценка р.", 93, true, Kind::Plain},
            {"краска площадь м2", 137, true, Kind::Plain},
            {"Метод окр.", 207, false, Kind::Combo},
            {"кр.стоимость р.", 109, true, Kind::Plain},
        };
        int column = 0;
        for (const auto &c : columns) {
            // Each data row is named by its column number, e.g. "9" for Материал.
            QTest::addRow("%d", column) << column << QString::fromUtf8(c.title) << c.width << c.readOnly << c.kind;
            ++column;
        }
    }

    // The title row is the header and also row 0 of the table.
    void columns()
    {
        QFETCH(int, column);
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(bool, readOnly);
        QFETCH(Kind, kind);
        ProjectGrid grid;
        // All 19 columns exist whatever the data row.
        QCOMPARE(grid.model()->columnCount(), 19);
        // The title is both row 0 of the cells and the header text of the column.
        QCOMPARE(grid.cell(column, 0), title);
        QCOMPARE(grid.model()->headerData(column, Qt::Horizontal).toString(), title);
        QCOMPARE(grid.columnWidth(column), width);
        QCOMPARE(grid.isReadOnly(column), readOnly);
        // Model row 0 is the first data row; its cells are editable exactly when the column is not
        // read-only.
        QCOMPARE(bool(grid.model()->index(0, column).flags() & Qt::ItemIsEditable), !readOnly);
        QCOMPARE(grid.cellKind(column), kind);
        // Every column can be resized by the user.
        QCOMPARE(grid.horizontalHeader()->sectionResizeMode(column), QHeaderView::Interactive);
    }

    void freshTable()
    {
        ProjectGrid grid;
        // A fresh grid has the title row and one empty line.
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.rowHeight(0), 20);
        for (int column = 0; column < 19; ++column)
            QVERIFY(grid.cell(column, 1).isEmpty());
        grid.setCell(ProjectColumn::Quantity, 1, QStringLiteral("3"));
        // Grid row 1 is model row 0, and Quantity is column 2.
        QCOMPARE(grid.model()->index(0, 2).data().toString(), QStringLiteral("3"));
    }

    void deleteRow_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        // Each row gives the number of lines, the grid row deleted and the product names left.
        // Deleting row 0 or a row past the last line changes nothing, and deleting the only line
        // empties it instead of removing it, so one line remains.
        QTest::newRow("middle") << 5 << 3 << QStringList{"L1", "L2", "L4", "L5"};
        QTest::newRow("first") << 5 << 1 << QStringList{"L2", "L3", "L4", "L5"};
        QTest::newRow("last") << 5 << 5 << QStringList{"L1", "L2", "L3", "L4"};
        QTest::newRow("the only line is emptied") << 1 << 1 << QStringList{""};
        QTest::newRow("title row stays") << 3 << 0 << QStringList{"L1", "L2", "L3"};
        QTest::newRow("past the end") << 3 << 4 << QStringList{"L1", "L2", "L3"};
    }

    // Rows below move up with all their cells; the count drops by one.
    void deleteRow()
    {
        QFETCH(int, lines);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        ProjectGrid grid;
        // One more row than lines, for the title row.
        grid.setRowCount(lines + 1);
        for (int r = 1; r <= lines; ++r) {
            grid.setCell(ProjectColumn::ProductName, r, QStringLiteral("L%1").arg(r));
            // A second column is filled so the check below can show that whole rows move, not only
            // the product name.
            grid.setCell(ProjectColumn::PaintingCost, r, QStringLiteral("%1,00").arg(r));
        }
        grid.DeleteRow(row);
        QCOMPARE(productColumn(grid), left);
        // The expected cost is derived from the name left in the row: "L4" gives "4,00"; an
        // emptied line must have an empty cost too.
        for (int r = 1; r < grid.rowCount(); ++r)
            QCOMPARE(grid.cell(ProjectColumn::PaintingCost, r),
                     left[r - 1].isEmpty() ? QString() : left[r - 1].mid(1) + QStringLiteral(",00"));
        // The title row is never touched.
        QCOMPARE(grid.cell(ProjectColumn::ProductName, 0), QStringLiteral("Изделия"));
    }

    // The cursor keeps its row number when its row is deleted, without a cell exit.
    void deleteCurrentRow()
    {
        GridWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(6);
        for (int r = 1; r <= 5; ++r)
            w.grid->setCell(ProjectColumn::ProductSign, r, QStringLiteral("S%1").arg(r));
        // Cursor on column 1, row 3, with its editor open and focused.
        w.enter(1, 3);
        QSignalSpy exits(w.grid, &ProjectGrid::cellExited);
        QSignalSpy leaves(w.grid, &ProjectGrid::exited);
        // S4 moves up into row 3, so the cursor keeps row number 3 while its content changes.
        w.grid->DeleteRow(3);
        QCOMPARE(w.grid->currentRow(), 3);
        // Neither a cell exit nor a leaving of the grid is reported for a deletion.
        QCOMPARE(exits.count(), 0);
        QCOMPARE(leaves.count(), 0);
        QVERIFY(w.grid->hasFocus() || w.grid->isAncestorOf(QApplication::focusWidget()));
        auto *editor = qobject_cast<QLineEdit *>(w.grid->cellEditor());
        QVERIFY(editor);
        // The open editor shows the row that moved in, S4, not the deleted S3.
        QCOMPARE(editor->text(), QStringLiteral("S4"));
        // Row 4 now holds S5; deleting it below the cursor leaves the cursor on row 3 while the
        // count drops from 5 to 4.
        w.grid->DeleteRow(4);
        QCOMPARE(w.grid->currentRow(), 3);
        QCOMPARE(w.grid->rowCount(), 4);
    }

    void rowForNewLine_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        // An empty or blank product in row 1 means row 1 is reused and no row is added; a filled
        // row 1 makes the grid add row 2, giving 3 rows.
        QTest::newRow("empty row 1") << QString() << 1 << 2;
        QTest::newRow("blank row 1") << QStringLiteral("  ") << 1 << 2;
        QTest::newRow("line in row 1") << QStringLiteral("Ступень") << 2 << 3;
    }

    void rowForNewLine()
    {
        QFETCH(QString, product);
        QFETCH(int, row);
        QFETCH(int, rows);
        ProjectGrid grid;
        grid.setCell(ProjectColumn::ProductName, 1, product);
        QCOMPARE(grid.rowForNewLine(), row);
        QCOMPARE(grid.rowCount(), rows);
        // Row 1 keeps its text as set, blanks included.
        QCOMPARE(grid.cell(ProjectColumn::ProductName, 1), product);
    }

    void clearLeavesTitleAndOneEmptyRow()
    {
        ProjectGrid grid;
        grid.setRowCount(7);
        // Every cell of rows 1 to 6 is filled with "column/row".
        for (int r = 1; r < 7; ++r) {
            for (int column = 0; column < 19; ++column)
                grid.setCell(column, r, QStringLiteral("%1/%2").arg(column).arg(r));
        }
        grid.clear();
        QCOMPARE(grid.rowCount(), 2);
        for (int column = 0; column < 19; ++column) {
            QVERIFY(grid.cell(column, 1).isEmpty());
            // The title row keeps its titles after clear.
            QVERIFY(!grid.cell(column, 0).isEmpty());
        }
    }

    // Writes inside an update show together at its end; what is read is always current.
    void updateShowsWritesAtTheEnd()
    {
        ProjectGrid grid;
        grid.setRowCount(4);
        // Spies on the model's dataChanged to count how often views are told of changes.
        QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
        {
            // While updating exists, writes are held back from views; its destructor reports them.
            const ProjectGrid::UpdateScope updating(grid);
            grid.setCell(ProjectColumn::Area, 1, QStringLiteral("0,72"));
            grid.setCell(ProjectColumn::PaintingCost, 3, QStringLiteral("336,00"));
            // A read inside the scope already sees the written value.
            QCOMPARE(grid.cell(ProjectColumn::Area, 1), QStringLiteral("0,72"));
            QCOMPARE(changes.count(), 0);
        }
        // One signal covers the bounding rectangle of the writes: Area in grid row 1 is model
        // column 6, row 0, and PaintingCost in grid row 3 is model column 18, row 2.
        QCOMPARE(changes.count(), 1);
        const auto topLeft = changes[0][0].value<QModelIndex>();
        const auto bottomRight = changes[0][1].value<QModelIndex>();
        QCOMPARE(QPoint(topLeft.column(), topLeft.row()), QPoint(6, 0));
        QCOMPARE(QPoint(bottomRight.column(), bottomRight.row()), QPoint(18, 2));
    }

    // Typing into the open cell and leaving it: the text is stored before the exit
    // is reported, and the new cell is open for typing.
    void typingAndLeavingACell_data()
    {
        QTest::addColumn<int>("key");
        // The key pressed in the open cell and the cell the cursor must end on, starting from
        // column 2, row 2.
        QTest::addColumn<QPoint>("next");  // column, row
        QTest::newRow("Tab") << int(Qt::Key_Tab) << QPoint(3, 2);
        QTest::newRow("Down") << int(Qt::Key_Down) << QPoint(2, 3);
        QTest::newRow("Up") << int(Qt::Key_Up) << QPoint(2, 1);
    }

    void typingAndLeavingACell()
    {
        QFETCH(int, key);
        QFETCH(QPoint, next);
        GridWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(4);
        w.grid->setCell(ProjectColumn::Quantity, 2, QStringLiteral("1"));
        // Opening Quantity in row 2 gives a line editor showing the stored "1".
        w.enter(2, 2);
        auto *editor = qobject_cast<QLineEdit *>(w.grid->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));

        QStringList seen;
        // The lambda reads the cell while the exit is reported, so the recorded text shows whether
        // the edit was stored before the signal.
        connect(w.grid, &ProjectGrid::cellExited, w.grid, [&](int column, int row) {
            seen.append(QStringLiteral("%1,%2=%3").arg(column).arg(row).arg(w.grid->cell(column, row)));
        });
        QSignalSpy leaves(w.grid, &ProjectGrid::exited);
        QTest::keyClicks(editor, QStringLiteral("25"));
        // Typing alone stores nothing: the cell still holds "1" until it is left.
        QCOMPARE(w.grid->cell(ProjectColumn::Quantity, 2), QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key(key));
        // One exit, for the cell left, which already held "25", so the typed text replaced the
        // "1".
        QCOMPARE(seen, QStringList{QStringLiteral("2,2=25")});
        // Moving between cells is not a leaving of the grid.
        QCOMPARE(leaves.count(), 0);
        QCOMPARE(QPoint(w.grid->currentColumn(), w.grid->currentRow()), next);
        QVERIFY(w.grid->cellEditor());
        // The editor of the new cell has the focus, so typing can go on there.
        QCOMPARE(QApplication::focusWidget(), w.grid->cellEditor());
    }

    // Enter stores the text and Esc takes it back; neither leaves the cell.
    void enterAndEscapeKeepTheCell()
    {
        GridWindow w;
        QVERIFY(w.ready());
        // Width column, row 1.
        w.enter(4, 1);
        QSignalSpy exits(w.grid, &ProjectGrid::cellExited);
        auto *editor = qobject_cast<QLineEdit *>(w.grid->cellEditor());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("0,3"));
        // Return stores "0,3" without leaving the cell.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(w.grid->cell(ProjectColumn::Width, 1), QStringLiteral("0,3"));
        QTest::keyClicks(editor, QStringLiteral("9"));
        // Escape after typing "9" restores the editor to the last stored text and stores nothing.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), QStringLiteral("0,3"));
        QCOMPARE(w.grid->cell(ProjectColumn::Width, 1), QStringLiteral("0,3"));
        // The same editor stays open.
        QCOMPARE(w.grid->cellEditor(), editor);
        QCOMPARE(exits.count(), 0);
    }

    // The focus going to another control is one event: the typed text is stored
    // first, and there is no separate cell exit.
    void focusLeavingTheGrid()
    {
        GridWindow w;
        QVERIFY(w.ready());
        w.enter(3, 1);
        QStringList seen;
        // The lambda records the Length cell at the moment exited fires, to show the text was
        // stored first.
        connect(w.grid, &ProjectGrid::exited, w.grid, [&] { seen.append(w.grid->cell(ProjectColumn::Length, 1)); });
        QSignalSpy exits(w.grid, &ProjectGrid::cellExited);
        QTest::keyClicks(w.grid->cellEditor(), QStringLiteral("1,2"));
        // Moving focus to the line edit outside the grid emits exited once, with the cell already
        // holding "1,2".
        w.other->setFocus();
        QCOMPARE(seen, QStringList{QStringLiteral("1,2")});
        QCOMPARE(exits.count(), 0);
        // Coming back opens the cell again; moving inside the grid is no exit of it.
        w.grid->setFocus();
        QVERIFY(w.grid->cellEditor());
        // Tab moves to the next cell, which counts as a cell exit but not as leaving the grid, so
        // seen keeps one entry.
        QTest::keyClick(w.grid->cellEditor(), Qt::Key_Tab);
        QCOMPARE(seen.count(), 1);
        QCOMPARE(exits.count(), 1);
    }

    // A click on a cell reports the cell, counted with the title row, and moves the cursor there.
    void clickOnACell()
    {
        GridWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(6);
        QSignalSpy clicks(w.grid, &ProjectGrid::cellClicked);
        QSignalSpy exits(w.grid, &ProjectGrid::cellExited);
        // Column 6 row 3; the column is read-only, yet the click still moves the cursor there.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.centre(6, 3));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks[0], (QList<QVariant>{6, 3}));
        QCOMPARE(w.grid->currentRow(), 3);
        QCOMPARE(exits.count(), 1);
        // The exit reported is of the cell the cursor stood on before, column 0 of row 1.
        QCOMPARE(exits[0], (QList<QVariant>{0, 1}));
        // A click into the open editor of the current cell is a click on that cell too.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.centre(2, 4));
        // The second click, on column 2 row 4, moved the cursor there, reported the exit of column
        // 6 row 3 and opened the editor.
        QVERIFY(w.grid->cellEditor());
        QTest::mouseClick(w.grid->cellEditor(), Qt::LeftButton, {}, QPoint(5, 5));
        // The click inside the editor is the third cell click, again column 2 row 4, and adds no
        // exit.
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(clicks[2], (QList<QVariant>{2, 4}));
        QCOMPARE(exits.count(), 2);
    }

    void ellipsisButtons_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("current");  // pressed in the open editor of the current cell
        // Columns 0, 9 and 13 are the Button columns; the open-cell case is tried for material and
        // paint.
        QTest::newRow("product") << 0 << false;
        QTest::newRow("material") << 9 << false;
        QTest::newRow("paint") << 13 << false;
        QTest::newRow("material, open cell") << 9 << true;
        QTest::newRow("paint, open cell") << 13 << true;
    }

    void ellipsisButtons()
    {
        QFETCH(int, column);
        QFETCH(bool, current);
        GridWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(4);
        // Wide columns lie beyond the 900-pixel window, so the cell is scrolled into view before
        // its rectangle is used for a click.
        w.grid->scrollTo(w.grid->model()->index(1, column));
        QSignalSpy buttons(w.grid, &ProjectGrid::buttonClicked);
        if (current) {
            w.enter(column, 2);
            // In an open cell the button is a child of the editor with the object name "ellipsis".
            auto *button = w.grid->cellEditor()->findChild<QToolButton *>(QStringLiteral("ellipsis"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            const QRect cell = w.grid->visualRect(w.grid->model()->index(1, column));
            // A click five pixels inside the right edge of the cell counts as a button press and
            // makes row 2 current.
            QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
            // A click on the text of the cell is no button press.
            QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
        }
        QCOMPARE(buttons.count(), 1);
        // The button reports its column and grid row 2, which is model row 1.
        QCOMPARE(buttons[0], (QList<QVariant>{column, 2}));
        QCOMPARE(w.grid->currentRow(), 2);
    }

    // Combo cells offer their items, complete a typed beginning and take any text.
    void comboCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("items");
        // Items of the price-type column 11 and the painting-method column 17; unlike the products
        // window, the methods have no blank first item and no leading spaces.
        const QStringList priceTypes = {"", "за шт.", "за кв.м", "за пог.м"};
        const QStringList methods = {"Без покраски.", "Полностью.",      "Верх, торцы, вылеты.",
                                     "Верх.",         "Погонные метры.", "Штучно."};
        // A typed beginning is completed to the matching item, "за к" to "за кв.м"; a text
        // matching no item is stored as typed.
        QTest::newRow("price type completed") << 11 << "за к"
                                              << "за кв.м" << priceTypes;
        QTest::newRow("price type typed") << 11 << "по счёту"
                                          << "по счёту" << priceTypes;
        QTest::newRow("method completed") << 17 << "Пол"
                                          << "Полностью." << methods;
        QTest::newRow("method typed in full") << 17 << "Верх."
                                              << "Верх." << methods;
        QTest::newRow("method typed") << 17 << "Матовая"
                                      << "Матовая" << methods;
    }

    void comboCells()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        GridWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        w.enter(column, 1);
        auto *combo = qobject_cast<QComboBox *>(w.grid->cellEditor());
        QVERIFY(combo);
        QVERIFY(combo->isEditable());
        // The drop-down shows up to 8 items before it scrolls.
        QCOMPARE(combo->maxVisibleItems(), 8);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered.append(combo->itemText(i));
        QCOMPARE(offered, items);
        // Typed character by character so completion works on each partial text.
        typeText(combo, typed);
        // Tab leaves the cell, which stores its text.
        QTest::keyClick(combo, Qt::Key_Tab);
        QCOMPARE(w.grid->cell(column, 1), stored);
        // Typed texts are not added to the combo's items.
        QCOMPARE(combo->count(), items.count());
    }
};

QTEST_MAIN(TestProjectGrid)
#include "tst_projectgrid.moc"
