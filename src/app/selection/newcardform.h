#pragma once

#include "widgets/datagrid.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class List;
class AppContext;
class MaterialsForm;
class PaintsForm;
class ProductsForm;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The selection window: a product type with its quantity and sizes, a material with
// a price type and a paint with a painting method are chosen, each confirmed by its
// own "Выбрано" box, and added to the project as one priced line. Its grids show the
// main window's shared product, materials and paints lists and move their cursors.
// Enter walks the focus from the product grid to the add button, so a whole line can
// be composed from the keyboard.
class NewCardForm : public QWidget
{
    Q_OBJECT
public:
    explicit NewCardForm(AppContext &context, QWidget *parent = nullptr);
    ~NewCardForm() override;

    // The catalogue windows that the three "Справочник" buttons show; they are
    // created after this window.
    void setCatalogueWindows(ProductsForm *products, MaterialsForm *materials, PaintsForm *paints);

    // "Открыть подбор": the three lists back to their full queries ordered by name,
    // the three "Выбрано" boxes cleared, the window shown in front, the columns
    // fitted and the focus on the product grid. Everything else keeps its value.
    void openSelection();

    // Empties the list of products added in this session.
    void clearAddedProducts();

    // The add's price type and painting method: the box's item when its text is the
    // item's own, no item for a text typed into the box.
    static std::optional<int> chosenItem(const QComboBox *box);

    QGroupBox *grpProducts;
    QPushButton *BitBtn3;
    QLabel *lblQuantity, *lblLength, *lblWidth, *lblThick;
    QLineEdit *e_quntity, *e_length, *e_width, *e_thick;
    QCheckBox *chbx_product;
    DataGrid *dbgrdh1;

    QGroupBox *grpMaterials;
    QPushButton *BitBtn4;
    QLabel *lblPriceType;
    QComboBox *cbb3;
    QCheckBox *chbx_material, *chbx_fltr_mat;
    DataGrid *dbgrdh2;

    QGroupBox *grpPaints;
    QPushButton *BitBtn2;
    QLabel *lblMethod;
    QComboBox *cbb1;
    QCheckBox *chbx_paint, *chbx_fltr_paint;
    DataGrid *dbgrdh3;

    QGroupBox *grpAdd;
    QPushButton *BitBtn1;
    QLabel *lblAdded;
    QListWidget *ListBox1;

    // One type-ahead text and one remembered column for the three grids.
    SearchFamily selectionSearch;

public slots:
    void dbgrdh1CellClick();
    void dbgrdh1KeyPress(QChar c);
    void dbgrdh1KeyDown(int key);
    void dbgrdh1Exit();
    void dbgrdh2CellClick();
    void dbgrdh2KeyPress(QChar c);
    void dbgrdh3KeyPress(QChar c);
    void chbx_productClick();
    void chbx_fltr_matClick();
    void chbx_fltr_paintClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildProducts();
    void buildMaterials();
    void buildPaints();
    void buildAdd();
    void setUpKeyboard();

    void takeProductDefaults();
    enum class FilterVariant {
        Click,
        Enter
    };
    void applyProductFilters(FilterVariant variant);
    void clearFilterBox(QCheckBox *box, List &list, const QString &statement);
    void takePlywoodThickness();
    void fieldExit(QLineEdit *field);
    void focusChanged(QWidget *old, QWidget *now);
    // Runs a command; a failure of the database or a malformed filter list goes to
    // the general error report and ends the command.
    void reporting(const std::function<void()> &command);

    AppContext &m_context;
    ProductsForm *m_products = nullptr;
    MaterialsForm *m_materials = nullptr;
    PaintsForm *m_paints = nullptr;
    QHash<QObject *, QWidget *> m_enterMoves;
    bool m_testingSizes = false;
};
