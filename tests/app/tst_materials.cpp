#include "appfixture.h"
#include "cataloguewindow.h"

// What only the materials window does; what the three catalogue windows share
// is tested in tst_cataloguewindows.
class TestMaterials : public QObject
{
    Q_OBJECT
private slots:
    void addPlacesCursorsByNamePrefix()
    {
        AppFixture app;
        const CatalogueWindow form = catalogueWindow(app, Catalogue::Materials);
        form.window->show();
        List &own = *form.own;
        List &shared = app.data.materials;
        // The shared list shows only two materials, as under a product's filter.
        shared.close();
        shared.setStatement("select * from ttype_materials where id in (1,2) order by fmaterial_name");
        shared.open();

        // A second "Фанера 21 мм": the cursor goes to the first record of that name.
        form.setFields({"Фанера 21 мм", "", "", "", "", ""});
        form.clickInsert();
        QCOMPARE(own.text("fmaterial_name"), QStringLiteral("Фанера 21 мм"));
        QCOMPARE(own.text(own.row() - 1, "fmaterial_name"), QStringLiteral("Фанера 18 мм"));
        QCOMPARE(shared.text("fmaterial_name"), QStringLiteral("Фанера 21 мм"));

        // A material outside the shared list's filter leaves its cursor on the last record.
        form.setFields({"Ясень", "", "", "", "", ""});
        shared.first();
        form.clickInsert();
        QCOMPARE(shared.row(), shared.recordCount() - 1);
        QCOMPARE(own.text("fmaterial_name"), QStringLiteral("Ясень"));
    }
};

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
