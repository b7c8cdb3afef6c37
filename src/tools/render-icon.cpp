// render-icon: draws the application's SVG icon at the pixel sizes of the desktop's icon theme.
//
//   render-icon ICON.svg OUTPUT-FOLDER SIZE...    writes OUTPUT-FOLDER/SIZExSIZE.png for each size
//
// Run by the build, so the PNG icons always show what the SVG shows. Exits 0 when every picture was
// written, 1 otherwise.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing needs no display; the offscreen platform keeps the build from asking for one. Its
    // notes about the session (no runtime folder under a build service) are not the build's concern;
    // our own errors go to standard error directly.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("Usage: render-icon ICON.svg OUTPUT-FOLDER SIZE...\n", stderr);
        return 1;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-icon: %s is not an SVG picture that can be drawn\n",
                     qPrintable(args.at(1)));
        return 1;
    }
    const QDir output(args.at(2));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render-icon: cannot create %s\n", qPrintable(args.at(2)));
        return 1;
    }
    for (const QString &text : args.mid(3)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "render-icon: %s is not a size in pixels\n", qPrintable(text));
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString path = output.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
