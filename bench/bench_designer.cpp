// The template designer while a selection is dragged: each mouse step moves the
// selected objects of the delivered template and repaints the canvas at 100 %,
// as the user sees it. Opening the template and selecting are outside the timing.

#include "benchmain.h"
#include "printing/designer/designercanvas.h"
#include "templatefile.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Drags the first `count` objects of the template (the title's texts and the
// column headings come first) by whole millimetres back and forth.
void BM_DesignerDragStep(benchmark::State &state)
{
    const int count = int(state.range(0));
    DesignerScene scene;
    scene.reset(TemplateFile::load(QStringLiteral(C_TAMRIK_TEMPLATE)));
    QList<DesignerScene::Ref> refs = scene.allObjects().mid(0, count);
    scene.select(refs);
    DesignerCanvas canvas(scene);
    canvas.show();
    QApplication::processEvents();

    const DesignerScene::Ref grabbed = refs.last();
    const QPointF from = canvas.toWidget(scene.objectRect(grabbed).normalized().center());
    sendMouse(&canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPointF to = from + QPointF((step % 20) * canvas.scale(), (step % 7) * canvas.scale());
        sendMouse(&canvas, QEvent::MouseMove, to, Qt::LeftButton);
        canvas.repaint();
        ++step;
    }
    if (scene.selection().size() != count)
        state.SkipWithError("the selection was lost");
    sendMouse(&canvas, QEvent::MouseButtonRelease, from, Qt::NoButton);
    state.counters["objects"] = double(count);
}

}  // namespace

BENCHMARK(BM_DesignerDragStep)->Arg(1)->Arg(20)->Arg(48)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
