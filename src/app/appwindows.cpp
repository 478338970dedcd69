#include "appwindows.h"

#include "cataloguemenu.h"
#include "db/maindata.h"

#include <QAction>

AppWindows::AppWindows(MainData &data, Dialogs &dialogs, const QString &programFolder, const QString &role)
    : aMainForm(data, dialogs, programFolder, role),
      f_new_card(aMainForm),
      f_materials(aMainForm),
      f_products(aMainForm),
      f_paints(aMainForm),
      F_sel_mat(aMainForm),
      f_sel_paint(aMainForm),
      Packetdel(aMainForm)
{
    // The pickers and the materials window come after the main window, which
    // learns of them here.
    QObject::connect(&aMainForm, &MainForm::materialPickerRequested, &F_sel_mat, &PickerForm::openForRow);
    QObject::connect(&aMainForm, &MainForm::paintPickerRequested, &f_sel_paint, &PickerForm::openForRow);

    // "Открыть подбор" shows the selection window, whose "Справочник" buttons show
    // the catalogue windows.
    aMainForm.setSelectionWindow(&f_new_card);
    f_new_card.setCatalogueWindows(&f_products, &f_materials, &f_paints);

    // pm2 deletes the material current in the shared list and refreshes the
    // materials window too; its "Просмотр" is that window's own view of its own
    // current material, whatever the shared list holds.
    CatalogueMenu *pm2 = aMainForm.pm2;
    pm2->setReopenedAfterDelete({&data.ZQ_type_materials, &f_materials.ZQ_type_materials});
    QObject::disconnect(pm2->viewAction, &QAction::triggered, pm2, &CatalogueMenu::viewClick);
    QObject::connect(pm2->viewAction, &QAction::triggered, &f_materials, &MaterialsForm::viewClick);
}
