#include "appwindows.h"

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
    // "Открыть подбор" shows the selection window, whose "Справочник" buttons show
    // the catalogue windows.
    aMainForm.setSelectionWindow(&f_new_card);
    f_new_card.setCatalogueWindows(&f_products, &f_materials, &f_paints);
}
