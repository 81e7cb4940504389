// Writes a program picture as the PNG files of an icon theme: one square
// image per size, named <folder>/<size>x<size>/<name>.png. Whole multiples
// keep the picture's pixels sharp; other sizes are smoothed.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: icon_sizes PICTURE FOLDER NAME SIZE...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const bool multiple = size % picture.width() == 0 || picture.width() % size == 0;
        const QImage icon =
            picture.scaled(size, size, Qt::KeepAspectRatio,
                           multiple ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString dir = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !icon.save(dir + QLatin1Char('/') + name + ".png")) {
            std::fprintf(stderr, "icon_sizes: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
