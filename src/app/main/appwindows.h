#pragma once

#include "main/appcontext.h"
#include "main/mainform.h"
#include "catalogues/materialsform.h"
#include "selection/newcardform.h"
#include "main/orderfieldspanel.h"
#include "printing/orderprinter.h"
#include "main/orderspanel.h"
#include "specification/packetdelform.h"
#include "catalogues/paintsform.h"
#include "catalogues/productsform.h"
#include "selection/selmatform.h"
#include "selection/selpaintform.h"
#include "specification/specificationpanel.h"

// The program's eight windows over one application context, created in this
// order and living to the end; all but the main window start hidden.
class AppWindows
{
public:
    AppWindows(MainData &data, Dialogs &dialogs, const QString &dataFolder, const QString &role);

    AppContext context;
    MainForm aMainForm;
    NewCardForm f_new_card;
    MaterialsForm f_materials;
    ProductsForm f_products;
    PaintsForm f_paints;
    SelMatForm F_sel_mat;
    SelPaintForm f_sel_paint;
    PacketDelForm Packetdel;

    // "Печать документа" of the main window.
    OrderPrinter orderPrinter;
};
