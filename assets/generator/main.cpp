// lumora-artgen: paints every picture of the game into a folder; the build runs it (see
// CMakeLists.txt). Everything is drawn from fixed seeds and fixed geometry, in integer or
// exactly rounded steps where Qt's own would depend on the processor, so running it again
// writes the same files byte for byte (with the same Qt and fonts installed):
// assets/artwork.sha256 lists them.
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

#include "board_art.h"
#include "image_files.h"
#include "small_art.h"

int main(int argc, char** argv) {
    // Painting needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1].startsWith('-')) {
        std::fprintf(stderr, "usage: lumora-artgen OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "lumora-artgen: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const artgen::TitleFont& font : {artgen::LatinTitleFont, artgen::ChineseTitleFont}) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(font.family))) {
            std::fprintf(stderr,
                         "lumora-artgen: the font \"%s\" is not installed (Debian package %s); "
                         "the board pictures are painted with it\n",
                         font.family, font.package);
            return 1;
        }
    }
    bool ok = true;
    const auto check = [&](bool written, const char* name) {
        if (!written) {
            std::fprintf(stderr, "lumora-artgen: cannot write %s\n", name);
            ok = false;
        }
    };
    using namespace artgen;
    // Every picture at its own size and, named with Qt's "@2x" convention, the same drawing at
    // twice the pixels for high-density screens.
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const auto path = [&](const char* stem, const char* extension) {
            return out.filePath(QString::fromLatin1(stem) + suffix + '.' +
                                QString::fromLatin1(extension));
        };
        const auto write = [&](bool (*writer)(const QImage&, const QString&), const QImage& image,
                               const char* stem, const char* extension) {
            const QString file = path(stem, extension);
            check(writer(image, file), qPrintable(QFileInfo(file).fileName()));
        };
        const auto writeBoardJpeg = [](const QImage& image, const QString& file) {
            return writeJpeg(image, file, 94);
        };
        write(writeBoardJpeg, paintBoard(Look::Wood, scale), "board", "jpg");
        write(writeBmp24, paintBoard(Look::Wood, scale), "Picture1", "bmp");
        write(writeBmp24, paintBoard(Look::Marble, scale), "Picture2", "bmp");
        write(writeBmp24, paintBoard(Look::Crystal, scale), "Picture3", "bmp");
        write(writePng, paintStone(0, scale), "stone_white", "png");
        write(writePng, paintStone(1, scale), "stone_black", "png");
        write(writePng, paintDisc(scale), "disc", "png");
        write(writeBmp24, paintGlyph(Glyph::Save, scale), "glyph_save", "bmp");
        write(writeBmp24, paintGlyph(Glyph::New, scale), "glyph_new", "bmp");
        write(writeBmp24, paintGlyph(Glyph::Open, scale), "glyph_open", "bmp");
        write(writeBmp24, paintGlyph(Glyph::Undo, scale), "glyph_undo", "bmp");
        write(writePng, paintIcon(32 * scale), "icon", "png");
        write(writePng, paintAboutPicture(scale), "about", "png");
    }
    // The application icon for the desktop's icon theme, laid out as installed under
    // share/icons/.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/lumora.png"));
        check(out.mkpath(folder) && writePng(paintIcon(size), file), qPrintable(file));
    }
    return ok ? 0 : 1;
}
