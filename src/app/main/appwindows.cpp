#include "main/appwindows.h"

#include "catalogues/cataloguemenu.h"
#include "exchange/cataloguetransferbutton.h"
#include "exchange/databasecopybutton.h"
#include "db/maindata.h"
#include "printing/designer/reportdesignercommand.h"
#include "specification/specificationpanel.h"

#include <QPushButton>

AppWindows::AppWindows(MainData &data, Dialogs &dialogs, const QString &dataFolder, const QString &role)
    : context(data, dialogs, dataFolder),
      aMainForm(context, role),
      f_new_card(context),
      f_materials(context),
      f_products(context),
      f_paints(context),
      F_sel_mat(context),
      f_sel_paint(context),
      Packetdel(context),
      orderPrinter(data, dialogs, dataFolder, &aMainForm)
{
    QObject::connect(aMainForm.fields->btn4, &QPushButton::clicked, &orderPrinter, &OrderPrinter::btn4Click);

    // The pickers and the materials window come after the main window, which
    // learns of them here.
    SpecificationPanel *specification = aMainForm.specification;
    QObject::connect(specification, &SpecificationPanel::materialPickerRequested, &F_sel_mat, &PickerForm::openForRow);
    QObject::connect(specification, &SpecificationPanel::paintPickerRequested, &f_sel_paint, &PickerForm::openForRow);
    QObject::connect(specification, &SpecificationPanel::batchDeletionRequested, &Packetdel, &PacketDelForm::fill);

    // "Открыть подбор" shows the selection window, whose "Справочник" buttons show
    // the catalogue windows.
    QObject::connect(&aMainForm, &MainForm::selectionRequested, &f_new_card, &NewCardForm::openSelection);
    QObject::connect(&context, &AppContext::projectStored, &f_new_card, &NewCardForm::clearAddedProducts);
    f_new_card.setCatalogueWindows(&f_products, &f_materials, &f_paints);

    // The material picker's menu acts on the material chosen in the picker's grid:
    // a delete reopens the picker's list, the shared materials list and the
    // materials window's own list; "Просмотр" shows it in the materials window.
    CatalogueMenu *pm2 = F_sel_mat.pm2;
    pm2->setReopenedAfterDelete({&F_sel_mat.list(), &data.materials, &f_materials.ZQ_type_materials});
    QObject::connect(pm2, &CatalogueMenu::viewRequested, &f_materials,
                     [this] { f_materials.viewRecord(F_sel_mat.list()); });

    // The catalogues' export and import and the database's copies, each a small
    // menu button beside the windows' own controls.
    new CatalogueTransferButton(context, Catalogue::Materials, f_materials.grpMaterials);
    new CatalogueTransferButton(context, Catalogue::Paints, f_paints.grpPaints);
    new CatalogueTransferButton(context, Catalogue::Products, f_products.grpProducts);
    new DatabaseCopyButton(context, aMainForm.btn_stop);
    // "Редактор печати" opens the template beside the database in the designer; the
    // preview offers it too where the role allows the designer.
    QObject::connect(aMainForm.fields->btn5, &QPushButton::clicked, &aMainForm,
                     [this] { openReportDesigner(context, &aMainForm); });
    if (aMainForm.fields->btn5->isEnabled())
        orderPrinter.setEditor([this] { return openReportDesigner(context, &aMainForm); });
}
