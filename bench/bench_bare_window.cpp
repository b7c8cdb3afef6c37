// The start-up benchmark's peer: a bare Qt widgets window with an empty table, as big as
// Tidewick's main window. With TIDEWICK_STARTUP_REPORT=FILE it writes the time of its first frame
// to FILE and ends, as Tidewick does (bench/README.md); without, it stays open like any program.

#include "FirstFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("On"), QStringLiteral("Folder")});
    auto *table = new QTableView(&window);
    table->setModel(&model);
    table->horizontalHeader()->setStretchLastSection(true);
    window.setCentralWidget(table);
    window.resize(780, 520);

    const QString report = qEnvironmentVariable(FirstFrame::ReportVariable);
    FirstFrame frame(&window);
    if (!report.isEmpty()) {
        frame.onShown([&report] {
            if (!FirstFrame::writeReport(report))
                std::fprintf(stderr, "bench_bare_window: cannot write %s\n", qPrintable(report));
            QCoreApplication::exit(0);
        });
        frame.arm();
    }
    window.show();
    return app.exec();
}
