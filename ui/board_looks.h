// The board's looks: the picture carried inside the program, shown at start-up, and the three
// looks of the menu, read from Picture1.bmp .. Picture3.bmp when they are chosen.
#pragma once

#include <QImage>
#include <QString>
#include <variant>

namespace lumora::ui {

// A look's picture and its version twice as fine (null when there is none).
struct BoardPictures {
    QImage plain;
    QImage twice;
};

class BoardLooks {
  public:
    // lookFolder: where the looks are read first; empty means the program's own folder.
    explicit BoardLooks(const QString& lookFolder = {});

    // The folder the looks are read from, with its trailing separator.
    const QString& lookFolder() const { return lookFolder_; }
    // Where a look is read when the look folder lacks it (the installed data folder); empty for
    // nowhere.
    void setDataFolder(const QString& folder);

    // The look of PictureN.bmp, N = `number`: beside the program first, then in the data folder.
    // When neither can be read as a BMP picture, the error's message, which names the file beside
    // the program: "Cannot open file <path>".
    std::variant<BoardPictures, QString> read(int number) const;

    // The picture carried inside the program.
    static BoardPictures builtIn();
    // The program file's folder with its trailing separator, cut after the last one.
    static QString folderOf(const QString& programPath);

  private:
    QString lookFolder_;
    QString dataFolder_;
};

}  // namespace lumora::ui
