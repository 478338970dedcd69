#pragma once

#include "materialsform.h"
#include "mainform.h"
#include "newcardform.h"
#include "packetdelform.h"
#include "paintsform.h"
#include "productsform.h"
#include "selmatform.h"
#include "selpaintform.h"

// The program's eight windows, created in this order and living to the end;
// all but the main window start hidden.
class AppWindows
{
public:
    AppWindows(MainData &data, Dialogs &dialogs, const QString &programFolder, const QString &role);

    MainForm aMainForm;
    NewCardForm f_new_card;
    MaterialsForm f_materials;
    ProductsForm f_products;
    PaintsForm f_paints;
    SelMatForm F_sel_mat;
    SelPaintForm f_sel_paint;
    PacketDelForm Packetdel;
};
