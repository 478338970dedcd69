#pragma once

class AppContext;
class QWidget;
class ReportDesigner;

// "Редактор печати": the designer on the order document's template beside the
// program, shown modal over the parent and deleted when closed. Its preview shows
// the current order with the template as it stands. Null when the template is
// damaged (the designer has said why).
ReportDesigner *openReportDesigner(AppContext &context, QWidget *parent);
