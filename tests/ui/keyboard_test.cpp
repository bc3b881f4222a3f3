// Playing by keyboard: the frame the arrow keys move over the board, Enter and Space placing the
// stone, Tab through the buttons with their focus shown, and a mouse player seeing none of it.
// The keys go where the person's would: to the widget that has the focus.
#include <QApplication>

#include "ui/widgets/board_cursor.h"
#include "ui/widgets/flat_button.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

class KeyboardTest : public WindowTest {
  protected:
    void SetUp() override {
        start(/*scripted=*/true);
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // A key as the keyboard sends it: to the focus widget, from where Qt passes it on.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, modifiers);
    }
    void keys(Qt::Key k, int times) {
        for (int i = 0; i < times; ++i) key(k);
    }
    ui::BoardCursor* frame() { return named<ui::BoardCursor>("boardCursor"); }
    // The cell the frame is centred on; nothing while it is hidden.
    std::optional<CellRef> framed() {
        if (!frame()->isVisible()) return std::nullopt;
        const QPoint centre = frame()->geometry().center() + QPoint(1, 1);
        for (int c = 1; c <= PlaySide; ++c)
            for (int r = 1; r <= PlaySide; ++r)
                if (intersection(c, r) == centre) return CellRef{c, r};
        ADD_FAILURE() << "the frame lies between cells";
        return std::nullopt;
    }
};

TEST_F(KeyboardTest, ArrowsMoveTheFrameAndEnterOrSpacePlaceTheStone) {
    EXPECT_EQ(QApplication::focusWidget(), board());
    EXPECT_EQ(framed(), std::nullopt);  // nothing until a key is used

    // The first key shows the frame where it starts, the centre of the empty board.
    key(Qt::Key_Right);
    EXPECT_EQ(framed(), (CellRef{8, 8}));
    EXPECT_EQ(state().moveCount, 0);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    EXPECT_EQ(framed(), (CellRef{9, 7}));
    // It stops at the edges.
    keys(Qt::Key_Left, 12);
    keys(Qt::Key_Up, 9);
    EXPECT_EQ(framed(), (CellRef{1, 1}));

    chooser_.replies = {{5, 5}, {6, 6}};
    key(Qt::Key_Return);
    EXPECT_EQ(state().board[1][1], CellHuman);
    EXPECT_EQ(state().board[5][5], CellComputer);
    // The frame stays, above the new stone.
    EXPECT_EQ(framed(), (CellRef{1, 1}));
    EXPECT_GT(window().clientArea()->children().indexOf(frame()),
              window().clientArea()->children().indexOf(sprite(2)));
    key(Qt::Key_Return);  // a taken cell: nothing, as for a click
    EXPECT_EQ(state().moveCount, 2);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(state().board[1][2], CellHuman);
    EXPECT_EQ(state().board[6][6], CellComputer);

    // Esc hides it; the next key shows it on the newest stone, the computer's.
    key(Qt::Key_Escape);
    EXPECT_EQ(framed(), std::nullopt);
    key(Qt::Key_Space);  // shows, places nothing
    EXPECT_EQ(framed(), (CellRef{6, 6}));
    EXPECT_EQ(state().moveCount, 4);

    // The shortcuts pass the board by: Ctrl+Z takes the two stones back.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state().moveCount, 2);
}

// The pointer moved over the board, or a click on it, takes the frame away: a mouse player never
// sees it. The keys bring it back at the newest stone.
TEST_F(KeyboardTest, TheMouseHidesTheFrame) {
    chooser_.replies = {{9, 9}};
    key(Qt::Key_Down);
    ASSERT_TRUE(framed().has_value());
    QTest::mouseMove(board(), intersection(3, 3));
    EXPECT_EQ(framed(), std::nullopt);

    key(Qt::Key_Down);
    ASSERT_TRUE(framed().has_value());
    clickCell(8, 8);
    EXPECT_EQ(framed(), std::nullopt);
    EXPECT_EQ(state().board[8][8], CellHuman);
    key(Qt::Key_Left);
    EXPECT_EQ(framed(), (CellRef{9, 9}));
    // A click leaves the keyboard with the board.
    EXPECT_EQ(QApplication::focusWidget(), board());
}

// Tab goes from the board through the enabled buttons as they stand (打开, 重新, 保存, 悔棋) and
// back; the board's frame goes and comes with the focus, and Space or Enter press a button.
TEST_F(KeyboardTest, TabReachesTheButtonsAndTheyTakeSpaceAndEnter) {
    chooser_.replies = {{9, 9}};
    clickCell(8, 8);  // 悔棋 can be used now
    const char* const order[] = {"SpeedButton3", "SpeedButton2", "SpeedButton1", "SpeedButton5"};
    key(Qt::Key_Tab);
    for (const char* name : order) {
        EXPECT_EQ(QApplication::focusWidget(), named(name)) << name;
        EXPECT_EQ(framed(), std::nullopt) << name;
        key(Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), board());
    EXPECT_EQ(framed(), (CellRef{9, 9}));  // Tab back shows it, on the newest stone
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), named("SpeedButton5"));

    // 悔棋 by Space: it greys itself, and the focus goes on to the board.
    key(Qt::Key_Space);
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), board());

    // 重新 by Enter; with 悔棋 greyed, Tab passes it by.
    chooser_.replies = {{9, 9}};
    clickCell(8, 8);
    keys(Qt::Key_Tab, 2);
    ASSERT_EQ(QApplication::focusWidget(), named("SpeedButton2"));
    key(Qt::Key_Return);
    EXPECT_EQ(state().moveCount, 0);
    keys(Qt::Key_Tab, 2);
    EXPECT_EQ(QApplication::focusWidget(), board());
}

// A button reached by Tab shows the focus (a dotted frame just inside its edge); given the focus
// otherwise, as a lone button gets it with its window, it looks as it always has.
TEST_F(KeyboardTest, OnlyTheKeyboardsFocusIsShownOnAButton) {
    QWidget* open = named("SpeedButton3");
    const QImage unfocused = open->grab().toImage();
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), open);
    const QImage focused = open->grab().toImage();
    EXPECT_NE(focused, unfocused);
    // The frame is yellow, in the button's edge, clear of the caption.
    int yellowInEdge = 0;
    for (int x = 0; x < focused.width(); ++x)
        for (int y = 0; y < focused.height(); ++y) {
            const QRgb p = focused.pixel(x, y);
            if (p == unfocused.pixel(x, y)) continue;
            EXPECT_TRUE(y < 6 * focused.devicePixelRatio() ||
                        y >= focused.height() - 6 * focused.devicePixelRatio() ||
                        x < 6 * focused.devicePixelRatio() ||
                        x >= focused.width() - 6 * focused.devicePixelRatio())
                << x << ", " << y;
            yellowInEdge += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
        }
    EXPECT_GT(yellowInEdge, 20);

    key(Qt::Key_Backtab);
    open->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(open->hasFocus());
    EXPECT_EQ(open->grab().toImage(), unfocused);
}

}  // namespace
}  // namespace lumora::testing
