// lumora-artgen: paints every picture of the game into a folder (assets/ by default).
// Everything is drawn from fixed seeds and fixed geometry, so running it again writes the
// same files byte for byte (with the same Qt and fonts installed).
#include <QDir>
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
    bool ok = true;
    const auto check = [&](bool written, const char* name) {
        if (!written) {
            std::fprintf(stderr, "lumora-artgen: cannot write %s\n", name);
            ok = false;
        }
    };
    using namespace artgen;
    check(WriteJpeg(PaintBoard(Look::Wood), out.filePath("board.jpg"), 94), "board.jpg");
    check(WriteBmp24(PaintBoard(Look::Wood), out.filePath("Picture1.bmp")), "Picture1.bmp");
    check(WriteBmp24(PaintBoard(Look::Marble), out.filePath("Picture2.bmp")), "Picture2.bmp");
    check(WriteBmp24(PaintBoard(Look::Crystal), out.filePath("Picture3.bmp")), "Picture3.bmp");
    check(WritePng(PaintStone(0), out.filePath("stone_white.png")), "stone_white.png");
    check(WritePng(PaintStone(1), out.filePath("stone_black.png")), "stone_black.png");
    check(WritePng(PaintDisc(), out.filePath("disc.png")), "disc.png");
    check(WriteBmp24(PaintGlyph(Glyph::Save), out.filePath("glyph_save.bmp")), "glyph_save.bmp");
    check(WriteBmp24(PaintGlyph(Glyph::New), out.filePath("glyph_new.bmp")), "glyph_new.bmp");
    check(WriteBmp24(PaintGlyph(Glyph::Open), out.filePath("glyph_open.bmp")), "glyph_open.bmp");
    check(WriteBmp24(PaintGlyph(Glyph::Undo), out.filePath("glyph_undo.bmp")), "glyph_undo.bmp");
    check(WritePng(PaintIcon(), out.filePath("icon.png")), "icon.png");
    check(WritePng(PaintAboutPicture(), out.filePath("about.png")), "about.png");
    return ok ? 0 : 1;
}
