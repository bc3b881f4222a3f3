// The main window: the board picture, the four buttons, the gauge, the menu, the stone sprites and
// the blink of the newest stone. It shows what the turn flow asks for and binds the flow's handlers
// to its controls.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "ai/search.h"
#include "game/presentation.h"
#include "game/turnflow.h"
#include "ui/platform.h"

class QDialog;

namespace lumora::ui {

class TForm2;

// One stone's sprite: a 22 x 22 picture whose pure white pixels are see-through.
class TPiece : public PictureControl {
    Q_OBJECT
  public:
    explicit TPiece(QWidget* parent) : PictureControl(parent) {}

    int ColourIndex = 0;  // 0 white stone, 1 black stone
    bool NeedsPicture = true;
};

class TForm1 : public QMainWindow, public Presentation, public SearchDisplay {
    Q_OBJECT
  public:
    // Makes the turn flow the window binds; tests hand in one with scripted computer replies.
    using FlowFactory =
        std::function<std::unique_ptr<TurnFlow>(Presentation& view, ComputerPlayer& player)>;

    // exeDir: the folder the board looks are read from; empty means the program's own folder.
    TForm1(Dialogs& dialogs, Random& random, const QString& exeDir = {},
           const FlowFactory& makeFlow = {});
    ~TForm1() override;

    // Controls, named as their object names.
    PictureControl* qipanPicture = nullptr;
    SpeedButton* SpeedButton1 = nullptr;  // 保存
    SpeedButton* SpeedButton2 = nullptr;  // 重新
    SpeedButton* SpeedButton3 = nullptr;  // 打开
    Gauge* guge1 = nullptr;
    SpeedButton* SpeedButton5 = nullptr;  // 悔棋
    TTimer* Timer1 = nullptr;

    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr,
            *N6 = nullptr;
    QAction *O1 = nullptr, *check1 = nullptr, *check2 = nullptr, *check3 = nullptr, *N12 = nullptr,
            *N11 = nullptr, *N21 = nullptr, *N31 = nullptr, *N10 = nullptr, *S1 = nullptr;
    QAction *N7 = nullptr, *N8 = nullptr, *N9 = nullptr, *A1 = nullptr;

    // The client area: every control and sprite lies on it.
    QWidget* client() const { return client_; }
    static constexpr int ClientWidth = 605;
    static constexpr int ClientHeight = 425;

    QString ExeDir;
    QImage StoneMask;
    // 0 white stone, 1 black stone, 2 the disc whose mask cuts the stones out.
    std::array<QImage, 3> ImagesList;
    std::array<TPiece*, MaxMoves + 1> Pieces{};

    ComputerPlayer& player() { return player_; }
    TurnFlow& flow() { return *flow_; }
    const GameState& state() const { return flow_->state(); }

    // The settings dialog and the About box, made after this window at start-up.
    TForm2* Form2 = nullptr;
    QDialog* AboutBox = nullptr;
    // The help window, made at the first request for help and kept.
    QWidget* HelpWindow = nullptr;

    // Handlers of this window.
    void FormCreate();
    void Timer1Timer();
    void N6Click();
    void N8Click();
    void A1Click();
    void changeback(QAction* sender);
    void check3Click(QAction* sender);
    void S1Click();
    void BuildStonePicture(TPiece& piece);

    // Presentation
    void createPiece(int k, int column, int row, int colourIndex) override;
    void showPiece(int k) override;
    void raisePiece(int k) override;
    void freePiece(int k) override;
    void setBlinkTimerEnabled(bool enabled) override;
    void setUndoEnabled(bool enabled) override;
    bool messageBox(const std::string& text, MessageButtons buttons) override;
    void errorBox(const std::string& message) override;
    void updateWindow() override;
    std::optional<std::string> saveDialog() override;
    std::optional<std::string> openDialog() override;

    // SearchDisplay
    void setProgress(int value) override;
    int progress() const override;

    // The program file's folder with its trailing separator, cut after the last one.
    static QString FolderOf(const QString& programPath);
    // The board picture carried inside the program.
    static QImage BuiltInBoard();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void buildMenu();
    void loadImages();
    TPiece* piece(int k) const;

    Dialogs& dialogs_;
    QWidget* client_ = nullptr;
    ComputerPlayer player_;
    std::unique_ptr<TurnFlow> flow_;
    QString exeDirOverride_;
};

// Draws an image of the stone list onto a bitmap as the form library's image list does: a bitmap
// of another size becomes a white 22 x 22 one first; then the image's opaque pixels are copied.
void DrawListImage(QImage& bitmap, const QImage& image);

}  // namespace lumora::ui
