#pragma once

#include "appfixture.h"
#include "catalogues/cataloguemenu.h"
#include "catalogues/catalogues.h"
#include "db/list.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// One catalogue window as the window tests drive it: the controls every catalogue
// window has, its lists and the columns its edit fields fill, so that one test
// body runs over the three windows with their differences as data rows.
struct CatalogueWindow
{
    QWidget *window;
    QGroupBox *gridGroup;
    DataGrid *grid;
    Navigator *navigator;
    QGroupBox *fieldsGroup;
    QList<QWidget *> edits;  // left to right: line edits and combo boxes
    List *working;           // the list the grid and the navigator show
    List *shared;            // the main window's list of the catalogue
    List *own;               // the window's own list; null when it has none
    CatalogueMenu *menu;     // the menu its grid carries
    QString table;
    QStringList columns;  // the columns the edit fields fill, in their order
    QString ownStatement;

    // Puts the texts into the fields; a box selects the item of that text, or takes
    // the text typed when there is none.
    void setFields(const QStringList &texts) const
    {
        for (int i = 0; i < edits.size(); ++i) {
            if (auto *combo = qobject_cast<QComboBox *>(edits.at(i))) {
                const int item = combo->findText(texts.value(i), Qt::MatchExactly);
                if (item >= 0)
                    combo->setCurrentIndex(item);
                else
                    combo->setEditText(texts.value(i));
            } else {
                static_cast<QLineEdit *>(edits.at(i))->setText(texts.value(i));
            }
        }
    }

    QStringList fieldTexts() const
    {
        QStringList texts;
        for (QWidget *edit : edits) {
            if (auto *combo = qobject_cast<QComboBox *>(edit))
                texts << combo->currentText();
            else
                texts << static_cast<QLineEdit *>(edit)->text();
        }
        return texts;
    }

    void clickInsert() const { QTest::mouseClick(navigator->button(4), Qt::LeftButton); }
    void clickEdit() const { QTest::mouseClick(navigator->button(5), Qt::LeftButton); }

    // A record written behind the lists' backs, named to sort last: it shows up
    // only in a list that was reopened.
    void insertBehindTheLists(AppFixture &app) const
    {
        QSqlQuery(app.data.db.connection())
            .exec("insert into " + table + " (" + columns.first() + ") values ('Я последний')");
    }
};

inline CatalogueWindow catalogueWindow(AppFixture &app, Catalogue catalogue)
{
    AppWindows &w = *app.windows;
    switch (catalogue) {
    case Catalogue::Materials: {
        MaterialsForm &f = w.f_materials;
        return {&f,
                f.grpMaterials,
                f.dbgrdh1,
                f.DBNavigator1,
                f.grpFields,
                {f.e_material_name, f.e_material_sign, f.e_material_price_n, f.e_material_price_m2,
                 f.e_material_price_m, f.e_material_comment},
                &f.ZQ_type_materials,
                &app.data.materials,
                &f.ZQ_type_materials,
                f.PopupMenu1,
                "ttype_materials",
                {"fmaterial_name", "fmaterial_sign", "fmaterial_price_n", "fmaterial_price_m2", "fmaterial_price_m",
                 "fmaterial_comment"},
                "select * from ttype_materials order by fmaterial_name"};
    }
    case Catalogue::Paints: {
        PaintsForm &f = w.f_paints;
        return {&f,
                f.grpPaints,
                f.DBGrid1,
                f.DBNavigator1,
                f.grpFields,
                {f.e_paint_name, f.e_paint_sign, f.e_paint_price_n, f.e_paint_price_m2, f.e_paint_price_m,
                 f.e_paint_comment},
                &app.data.paints,
                &app.data.paints,
                nullptr,
                app.main().context().pm3,
                "ttype_paints",
                {"fpaint_name", "fpaint_sign", "fpaint_price_n", "fpaint_price_m2", "fpaint_price_m", "fpaint_comment"},
                {}};
    }
    case Catalogue::Products:
        break;
    }
    ProductsForm &f = w.f_products;
    return {
        &f,
        f.grpProducts,
        f.dbgrdh1,
        f.DBNavigator1,
        f.grpFields,
        {f.e_product_name, f.e_product_sign, f.cbb_mat, f.cbb_paint, f.e_product_comment},
        &f.ZQ_type_products,
        &app.data.products,
        &f.ZQ_type_products,
        f.PopupMenu1,
        "ttype_products",
        {"fproduct_name", "fproduct_sign", "fproduct_type_price_mat", "fproduct_type_price_paint", "fproduct_comment"},
        "select * from ttype_products order by fproduct_name"};
}

Q_DECLARE_METATYPE(Catalogue)
